// The three ways the program writes a file, against whatever may stand at the file's name: none
// writes through a link or waits on a named pipe, each says whether it wrote, and nothing is left
// beside the name.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/append_file.h"
#include "files/replace_file.h"
#include "tests/files/standing.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using files::NewFile;
using test_support::file_bytes;
using test_support::ScratchDir;
using test_support::write_bytes;

using files_test::kName;
using files_test::kVictim;
using files_test::Standing;

struct Case {
  const char* name;
  Standing standing;
  bool replaced;             // replace_file's answer
  NewFile created;           // create_new_file's answer
  bool appended;             // append_to_file's (and can_append_to_file's) answer
  const char* after_append;  // what the name holds after the append, when it holds a file
};

const Case kCases[] = {
    {"nothing", Standing::nothing, true, NewFile::created, true, "NEW"},
    {"an old file", Standing::old_file, true, NewFile::taken, true, "OLDNEW"},
    {"a link to someone's file", Standing::link_to_victim, true, NewFile::taken, false, nullptr},
    {"a dangling link", Standing::dangling_link, true, NewFile::taken, false, nullptr},
    {"a named pipe", Standing::named_pipe, true, NewFile::taken, false, nullptr},
    {"a directory", Standing::directory, false, NewFile::taken, false, nullptr},
};

std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<std::uint8_t> kNew{'N', 'E', 'W'};

TEST(FileWriters, WhatStandsAtTheNameDecidesAndNothingIsWrittenThroughIt) {
  ::alarm(20);  // a write that waits on the named pipe fails the test instead of hanging it
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (int way = 0; way < 4; ++way) {
      SCOPED_TRACE(way == 0   ? "replace"
                   : way == 1 ? "create new"
                   : way == 2 ? "append"
                              : "could append");
      ScratchDir dir;
      files_test::put(c.standing);
      const std::vector<std::string> before = sorted(dir.entries());
      bool wrote = false;
      if (way == 0) {
        wrote = files::replace_file(kName, kNew);
        EXPECT_EQ(wrote, c.replaced);
      } else if (way == 1) {
        const NewFile made = files::create_new_file(kName, kNew);
        EXPECT_EQ(made, c.created);
        wrote = made == NewFile::created;
      } else if (way == 2) {
        wrote = files::append_to_file(kName, kNew);
        EXPECT_EQ(wrote, c.appended);
      } else {
        // Asked before anything is sent: it answers as the append would, and makes nothing.
        EXPECT_EQ(files::can_append_to_file(kName), c.appended);
      }
      EXPECT_EQ(file_bytes(kVictim), "VICTIM");
      if (wrote) {
        EXPECT_FALSE(fs::is_symlink(kName));
        EXPECT_EQ(file_bytes(kName), way == 2 ? c.after_append : "NEW");
      } else if (c.standing == Standing::old_file) {
        EXPECT_EQ(file_bytes(kName), "OLD");
      }
      // No temporary file is left; only the name itself may have come.
      std::vector<std::string> expected = before;
      if (c.standing == Standing::nothing && wrote) expected = sorted({kName, kVictim});
      EXPECT_EQ(sorted(dir.entries()), expected);
    }
  }
  ::alarm(0);
}

TEST(FileWriters, AReplacedFileKeepsItsPermissions) {
  ScratchDir dir;
  write_bytes(kName, "OLD");
  ASSERT_EQ(::chmod(kName, 0640), 0);
  ASSERT_TRUE(files::replace_file(kName, kNew));
  EXPECT_EQ(fs::status(kName).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
