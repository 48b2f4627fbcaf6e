// The backups in backups/ read back for a restore: names, order, and files that are not images.

#include "radiolink/backup_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace {

using personality::ImageModel;
using radiolink::BackupState;
using radiolink::FolderState;

void write_bytes(const std::filesystem::path& path, std::size_t size, std::uint8_t fill = 0x5A) {
  std::ofstream out(path, std::ios::binary);
  out << std::string(size, static_cast<char>(fill));
}

TEST(BackupName, TellsThePersonalityTheModelAndTheTime) {
  struct Case {
    const char* entry;
    bool named;
    const char* file;
    ImageModel model;
    const char* time;
    int number;
  };
  const Case cases[] = {
      {"COUNTY-P-20261231-091502.img", true, "COUNTY.vhx", ImageModel::P, "2026-12-31 09:15:02", 1},
      {"COUNTY-SW-20261231-091502-2.img", true, "COUNTY.vhx", ImageModel::SW, "2026-12-31 09:15:02",
       2},
      {"A-B-M-20260102-030405-17.img", true, "A-B.vhx", ImageModel::M, "2026-01-02 03:04:05", 17},
      {"X-S-20260102-030405.img", true, "X.vhx", ImageModel::S, "2026-01-02 03:04:05", 1},
      {"COUNTY-Q-20261231-091502.img", false, "", ImageModel::P, "", 0},    // no such model
      {"COUNTY-P-2026123-091502.img", false, "", ImageModel::P, "", 0},     // a digit short
      {"COUNTY-P-20261231-091502-1.img", false, "", ImageModel::P, "", 0},  // -1 is never made
      {"-P-20261231-091502.img", false, "", ImageModel::P, "", 0},          // no name
      {"COUNTY-P-20261231-091502.vhx", false, "", ImageModel::P, "", 0},
      {"COUNTY.img", false, "", ImageModel::P, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::optional<radiolink::BackupName> name = radiolink::backup_name_of(c.entry);
    ASSERT_EQ(name.has_value(), c.named);
    if (!name) continue;
    EXPECT_EQ(name->personality_file, c.file);
    EXPECT_EQ(name->model, c.model);
    EXPECT_EQ(radiolink::local_time_of(*name), c.time);
    EXPECT_EQ(name->number, c.number);
  }
}

TEST(BackupList, NewestFirstBothOfOneSecondAndEachBadEntryWithItsReason) {
  test_support::ScratchDir dir;
  std::filesystem::create_directory("backups");
  write_bytes("backups/OLD-P-20250101-000000.img", 128);
  write_bytes("backups/NEW-S-20261231-235959.img", 160);
  write_bytes("backups/TWIN-P-20260601-120000.img", 128);
  write_bytes("backups/TWIN-P-20260601-120000-2.img", 128);
  write_bytes("backups/SHORT-P-20260301-000000.img", 100);
  write_bytes("backups/LONG-M-20260301-000001.img", 129);
  write_bytes("backups/NEW-S-20261231-235959.vhx", 864);  // not an image
  write_bytes("outside.img", 128);
  std::filesystem::create_symlink("../outside.img", "backups/LINK-P-20260401-000000.img");
  ASSERT_EQ(::mkfifo("backups/PIPE-P-20260402-000000.img", 0600), 0);
  std::filesystem::create_directory("backups/DIR-P-20260403-000000.img");
  write_bytes("backups/stray.img", 128);
  write_bytes("backups/LOCKED-P-20260404-000000.img", 128);
  ::chmod("backups/LOCKED-P-20260404-000000.img", 0);
  const bool root = ::geteuid() == 0;

  const radiolink::BackupListing listing = radiolink::list_backups("backups");
  ASSERT_EQ(listing.folder, FolderState::ok);
  struct Expected {
    const char* entry;
    BackupState state;
  };
  const Expected expected[] = {
      {"NEW-S-20261231-235959.img", BackupState::ok},
      {"TWIN-P-20260601-120000-2.img", BackupState::ok},
      {"TWIN-P-20260601-120000.img", BackupState::ok},
      {"LOCKED-P-20260404-000000.img", root ? BackupState::ok : BackupState::unreadable},
      {"DIR-P-20260403-000000.img", BackupState::not_a_file},
      {"PIPE-P-20260402-000000.img", BackupState::not_a_file},
      {"LINK-P-20260401-000000.img", BackupState::link},
      {"LONG-M-20260301-000001.img", BackupState::wrong_size},
      {"SHORT-P-20260301-000000.img", BackupState::wrong_size},
      {"OLD-P-20250101-000000.img", BackupState::ok},
      {"stray.img", BackupState::not_named},
  };
  ASSERT_EQ(listing.images.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].entry);
    EXPECT_EQ(listing.images[i].entry, expected[i].entry);
    EXPECT_EQ(listing.images[i].state, expected[i].state);
    EXPECT_EQ(listing.images[i].bytes.empty(), expected[i].state != BackupState::ok);
  }
  EXPECT_EQ(listing.images[8].length, 100u) << "a short image tells its size";
  EXPECT_EQ(listing.images[7].length, 129u);
  EXPECT_EQ(listing.images[0].bytes, std::vector<std::uint8_t>(160, 0x5A));
}

TEST(BackupList, AFolderThatIsNotOneIsNeverReadThrough) {
  struct Case {
    const char* what;
    void (*make)();
    FolderState state;
  };
  const Case cases[] = {
      {"missing", [] {}, FolderState::missing},
      {"a link to a folder of backups",
       [] {
         std::filesystem::create_directory("elsewhere");
         write_bytes("elsewhere/COUNTY-P-20260101-000000.img", 128);
         std::filesystem::create_directory_symlink("elsewhere", "backups");
       },
       FolderState::link},
      {"a named pipe", [] { ASSERT_EQ(::mkfifo("backups", 0600), 0); }, FolderState::not_a_folder},
      {"a file", [] { write_bytes("backups", 10); }, FolderState::not_a_folder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::ScratchDir dir;
    c.make();
    const radiolink::BackupListing listing = radiolink::list_backups("backups");
    EXPECT_EQ(listing.folder, c.state);
    EXPECT_TRUE(listing.images.empty());
    FolderState folder = FolderState::ok;
    const radiolink::BackupImage image =
        radiolink::read_backup("backups", "COUNTY-P-20260101-000000.img", &folder);
    EXPECT_EQ(folder, c.state);
    EXPECT_TRUE(image.bytes.empty());
  }
}

TEST(BackupRead, OnlyANameInTheFolderItself) {
  test_support::ScratchDir dir;
  std::filesystem::create_directories("backups/sub");
  write_bytes("backups/sub/COUNTY-P-20260101-000000.img", 128);
  write_bytes("COUNTY-P-20260101-000000.img", 128);
  for (const char* entry :
       {"sub/COUNTY-P-20260101-000000.img", "../COUNTY-P-20260101-000000.img"}) {
    SCOPED_TRACE(entry);
    const radiolink::BackupImage image = radiolink::read_backup("backups", entry);
    EXPECT_NE(image.state, BackupState::ok);
    EXPECT_TRUE(image.bytes.empty());
  }
}

}  // namespace
