// Each of the three ways the program writes a file makes the file durable (fsync, answered 0)
// before it counts as written, and a replacing write before the file takes the name: on the
// disk of the system's temporary directory, where a sync really waits for the disk (the other
// file tests write on a memory file system). This program's own fsync stands in front of the
// C library's and notes every call.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/append_file.h"
#include "files/replace_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace {

struct Sync {
  ino_t inode;           // of the file synced
  bool had_the_name;     // whether that file already stood at kName when it was synced
  int answer;            // what fsync returned
  long file_system;      // statfs's f_type of the file
  bool folder;           // a folder synced (after a rename or a new name in it), not a file
};
std::vector<Sync>* syncs = nullptr;  // noted while a test looks

constexpr char kName[] = "FILE";

ino_t inode_at(const char* path) {
  struct stat info {};
  return ::stat(path, &info) == 0 ? info.st_ino : 0;
}

}  // namespace

extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
  const int answer = real(fd);
  if (syncs != nullptr) {
    struct stat info {};
    struct statfs on {};
    ::fstat(fd, &info);
    ::fstatfs(fd, &on);
    syncs->push_back(
        {info.st_ino, inode_at(kName) == info.st_ino, answer, static_cast<long>(on.f_type),
         S_ISDIR(info.st_mode)});
  }
  return answer;
}

namespace {

using test_support::file_bytes;
using test_support::ScratchDir;
using test_support::write_bytes;

const std::vector<std::uint8_t> kNew{'N', 'E', 'W'};

TEST(DurableWrite, EveryWayOfWritingSyncsTheFileOnTheDiskBeforeItCounts) {
  const struct {
    const char* name;
    const char* old_contents;  // nullptr: nothing at the name before
    bool (*write)();
    const char* after;
    bool synced_before_it_has_the_name;
    bool new_name;  // a name made in the folder: the folder is synced after the file, so that
                    // the name itself lasts a power cut
  } cases[] = {
      {"replace an old file", "OLD", [] { return files::replace_file(kName, kNew); }, "NEW",
       true, true},
      {"replace nothing", nullptr, [] { return files::replace_file(kName, kNew); }, "NEW",
       true, true},
      {"create a new file", nullptr,
       [] { return files::create_new_file(kName, kNew) == files::NewFile::created; },
       "NEW", false, true},
      {"append to an old file", "OLD", [] { return files::append_to_file(kName, kNew); },
       "OLDNEW", false, false},
      {"append to nothing", nullptr, [] { return files::append_to_file(kName, kNew); },
       "NEW", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir(ScratchDir::On::system_temp_dir);
    if (c.old_contents != nullptr) write_bytes(kName, c.old_contents);
    std::vector<Sync> noted;
    syncs = &noted;
    const bool wrote = c.write();
    syncs = nullptr;
    ASSERT_TRUE(wrote);
    EXPECT_EQ(file_bytes(kName), c.after);
    ASSERT_FALSE(noted.empty());
    ASSERT_FALSE(noted[0].folder) << "the file is synced first";
    if (c.new_name) {
      ASSERT_EQ(noted.size(), 2u) << "one sync of the file written, then one of its folder";
      EXPECT_TRUE(noted[1].folder);
      EXPECT_EQ(noted[1].inode, inode_at("."));
      EXPECT_EQ(noted[1].answer, 0);
    } else {
      ASSERT_EQ(noted.size(), 1u) << "one sync, of the file written";
    }
    EXPECT_EQ(noted[0].inode, inode_at(kName)) << "the file that now has the name was synced";
    EXPECT_EQ(noted[0].answer, 0);
    if (c.synced_before_it_has_the_name) {
      EXPECT_FALSE(noted[0].had_the_name) << "synced before the rename, not after";
    }
    if (!test_support::memory_directory(dir.path().c_str())) {
      EXPECT_NE(noted[0].file_system, test_support::kTmpfsMagic) << "synced on the disk";
    }
  }
}

}  // namespace
