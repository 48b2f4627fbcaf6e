// The files that programming leaves: the record's lines, the backup names, the settings area.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "radiolink/backup.h"
#include "radiolink/programming_log.h"
#include "shell/resources.h"
#include "shell/settings_form.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_dir.h"

namespace {

using personality::ImageModel;

// The local time of the tests: a zone an hour east of UTC, without summer time.
class CentralEuropeanTime {
 public:
  CentralEuropeanTime() {
    const char* zone = std::getenv("TZ");
    if (zone != nullptr) old_ = zone;
    had_ = zone != nullptr;
    ::setenv("TZ", "CET-1", 1);
    ::tzset();
  }
  ~CentralEuropeanTime() {
    if (had_) {
      ::setenv("TZ", old_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

// 2026-12-31 08:15:02 UTC.
constexpr std::time_t kMorning = 1798704902;

TEST(ProgrammingRecord, DigestsAreSha256) {
  const std::vector<std::uint8_t> abc{'a', 'b', 'c'};
  EXPECT_EQ(radiolink::sha256_hex(abc),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(radiolink::sha256_hex({}),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(ProgrammingRecord, OneLineOfFieldsWhateverTheNames) {
  CentralEuropeanTime zone;
  const std::vector<std::uint8_t> abc{'a', 'b', 'c'};
  EXPECT_EQ(
      radiolink::log_line({"program", "P", "COUNTY.vhx", abc, "backups/C.img", "ok", 3}, kMorning),
      "2026-12-31T09:15:02+01:00 program model=P file=COUNTY.vhx "
      "sha256=ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad "
      "backup=backups/C.img result=ok radio=3\n");
  EXPECT_EQ(radiolink::log_line({"read", "SW", "A B\nC.vhx", {}, "", "abandoned", 0}, kMorning),
            "2026-12-31T09:15:02+01:00 read model=SW file=A?B?C.vhx sha256=- backup=- "
            "result=abandoned\n");
}

TEST(ProgrammingRecord, LinesAreAppendedNeverRewritten) {
  test_support::ScratchDir dir;
  { std::ofstream("varnholt.log") << "an earlier line\n"; }
  radiolink::ProgrammingLog log;
  log.add({"verify", "M", "ONE.vhx", {}, "", "verified", 0});
  log.add({"verify", "M", "TWO.vhx", {}, "", "differs", 0});
  std::ifstream in("varnholt.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "an earlier line");
  EXPECT_NE(lines[1].find("file=ONE.vhx"), std::string::npos);
  EXPECT_NE(lines[2].find("file=TWO.vhx"), std::string::npos);
}

TEST(ProgrammingRecord, ALinkInTheRecordsPlaceIsNotFollowed) {
  test_support::ScratchDir dir;
  { std::ofstream("elsewhere") << "not the record\n"; }
  std::filesystem::create_symlink("elsewhere", "varnholt.log");
  radiolink::ProgrammingLog log;
  EXPECT_FALSE(log.writable());
  std::ifstream in("elsewhere");
  const std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(text, "not the record\n");
}

TEST(Backups, NamedAfterFileModelAndTimeAndNeverOverwritten) {
  CentralEuropeanTime zone;
  test_support::ScratchDir dir;
  ASSERT_TRUE(radiolink::backup_dir_ready("backups"));
  const personality::ToneTable tones(shell::resource_path("VARNHOLT.COD"));
  const std::vector<std::uint8_t> first(160, 0x11);
  const std::vector<std::uint8_t> second(160, 0x22);
  const auto a =
      radiolink::keep_backup("backups", "COUNTY.vhx", ImageModel::SW, first, tones, kMorning);
  const auto b =
      radiolink::keep_backup("backups", "COUNTY.vhx", ImageModel::SW, second, tones, kMorning);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->string(), "backups/COUNTY-SW-20261231-091502.img");
  EXPECT_EQ(b->string(), "backups/COUNTY-SW-20261231-091502-2.img");
  EXPECT_TRUE(std::filesystem::exists("backups/COUNTY-SW-20261231-091502-2.vhx"));
  std::ifstream in(*a, std::ios::binary);
  EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), first);
}

// The image file made and then its decoded personality not: no half of a pair is left. A name
// whose .vhx is taken goes to the next name; a .vhx that cannot be written (files held to 700
// bytes, as a disk that fills after the 160-byte image) ends the backup with nothing kept.
TEST(Backups, AHalfMadePairLeavesNothing) {
  CentralEuropeanTime zone;
  const personality::ToneTable tones(shell::resource_path("VARNHOLT.COD"));
  const std::vector<std::uint8_t> image(160, 0x11);
  const std::string stem = "backups/COUNTY-SW-20261231-091502";
  {
    SCOPED_TRACE("the .vhx name taken");
    test_support::ScratchDir dir;
    ASSERT_TRUE(radiolink::backup_dir_ready("backups"));
    std::filesystem::create_symlink("nowhere", stem + ".vhx");
    const auto kept =
        radiolink::keep_backup("backups", "COUNTY.vhx", ImageModel::SW, image, tones, kMorning);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->string(), stem + "-2.img");
    EXPECT_FALSE(std::filesystem::exists(stem + ".img"));
    EXPECT_TRUE(std::filesystem::exists(stem + "-2.vhx"));
  }
  {
    SCOPED_TRACE("the .vhx not written");
    test_support::ScratchDir dir;
    ASSERT_TRUE(radiolink::backup_dir_ready("backups"));
    std::optional<std::filesystem::path> kept;
    {
      const test_support::FileSizeLimit full_disk(700);
      kept =
          radiolink::keep_backup("backups", "COUNTY.vhx", ImageModel::SW, image, tones, kMorning);
    }
    EXPECT_FALSE(kept);
    EXPECT_TRUE(std::filesystem::is_empty("backups"));
  }
}

TEST(Backups, ADirectoryThatCannotBeMadeIsSaid) {
  test_support::ScratchDir dir;
  { std::ofstream("backups") << "a file"; }
  EXPECT_FALSE(radiolink::backup_dir_ready("backups"));
  // Nor one planted as a link to someone else's directory.
  std::filesystem::remove("backups");
  std::filesystem::create_directory("elsewhere");
  std::filesystem::create_directory_symlink("elsewhere", "backups");
  EXPECT_FALSE(radiolink::backup_dir_ready("backups"));
}

TEST(SettingsArea, HoldsEverySettingAsTheFormShowsIt) {
  using radiolink::StepPolicy;
  // capture has no field in the form (it stays as varnholt.toml has it), so it is false here.
  for (const shell::Settings& s :
       {shell::Settings{},
        shell::Settings{false, StepPolicy::always, StepPolicy::never, "office", false, "", 'A'},
        shell::Settings{true, StepPolicy::never, StepPolicy::always, "", false, "FT4Q8X2B", 'B'}}) {
    EXPECT_EQ(shell::settings_of(shell::settings_area_of(s)), s);
  }
  shell::SettingsArea area = shell::settings_area_of(shell::Settings{});
  std::strcpy(area.backup, "maybe");
  std::strcpy(area.adapter_interface, "E");
  EXPECT_EQ(shell::settings_of(area).backup, StepPolicy::ask);
  EXPECT_EQ(shell::settings_of(area).adapter_interface, 'A');
}

}  // namespace
