// The one reader of files, against whatever may stand at the name: only a regular file gives
// bytes, a named pipe is never waited on, a link is followed only where the caller lets it, and
// the limits hold.

#include "files/read_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/files/standing.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace {

using files::Links;
using test_support::ScratchDir;
using test_support::write_bytes;

using files_test::kName;
using files_test::Standing;

struct Case {
  const char* name;
  Standing standing;
  Links links;
  const char* bytes;  // what is read, or nullptr for nothing
  int error;          // ReadableFile::error()
  bool not_regular;   // ReadableFile::not_regular()
};

const Case kCases[] = {
    {"nothing", Standing::nothing, Links::follow, nullptr, ENOENT, false},
    {"nothing, links refused", Standing::nothing, Links::refuse, nullptr, ENOENT, false},
    {"a file", Standing::old_file, Links::follow, "OLD", 0, false},
    {"a file, links refused", Standing::old_file, Links::refuse, "OLD", 0, false},
    {"a link to a file", Standing::link_to_victim, Links::follow, "VICTIM", 0, false},
    {"a link to a file, links refused", Standing::link_to_victim, Links::refuse, nullptr, ELOOP,
     false},
    {"a dangling link", Standing::dangling_link, Links::follow, nullptr, ENOENT, false},
    {"a dangling link, links refused", Standing::dangling_link, Links::refuse, nullptr, ELOOP,
     false},
    {"a named pipe", Standing::named_pipe, Links::follow, nullptr, 0, true},
    {"a named pipe, links refused", Standing::named_pipe, Links::refuse, nullptr, 0, true},
    {"a directory", Standing::directory, Links::follow, nullptr, 0, true},
};

TEST(FileReader, WhatStandsAtTheNameDecidesWhatIsRead) {
  ::alarm(20);  // an open that waits on the named pipe fails the test instead of hanging it
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    files_test::put(c.standing);
    const files::ReadableFile file(kName, c.links);
    EXPECT_EQ(file.is_open(), c.bytes != nullptr);
    EXPECT_EQ(file.error(), c.error);
    EXPECT_EQ(file.not_regular(), c.not_regular);
    if (c.not_regular) {
      EXPECT_FALSE(S_ISREG(file.info().st_mode));
    }
    const std::optional<std::string> read = file.read(100);
    EXPECT_EQ(read.has_value(), c.bytes != nullptr);
    if (c.bytes != nullptr && read) {
      EXPECT_EQ(*read, c.bytes);
    }
    // The helpers answer as the open does.
    EXPECT_EQ(files::read_whole_file(kName, 100, c.links).has_value(), c.bytes != nullptr);
    EXPECT_EQ(files::read_file_start(kName, 100, c.links).has_value(), c.bytes != nullptr);
  }
  ::alarm(0);
}

TEST(FileReader, LimitsAndOffsetsHold) {
  ScratchDir dir;
  write_bytes(kName, "0123456789");
  struct Limit {
    std::size_t limit;
    const char* whole;  // read_whole_file, or nullptr for nothing
    const char* start;  // read_file_start's bytes
  };
  for (const Limit& l :
       {Limit{10, "0123456789", "0123456789"}, Limit{11, "0123456789", "0123456789"},
        Limit{9, nullptr, "012345678"}, Limit{0, nullptr, ""}}) {
    SCOPED_TRACE(l.limit);
    const std::optional<std::string> whole = files::read_whole_file(kName, l.limit);
    EXPECT_EQ(whole.has_value(), l.whole != nullptr);
    if (whole && l.whole) {
      EXPECT_EQ(*whole, l.whole);
    }
    const std::optional<files::FileStart> start = files::read_file_start(kName, l.limit);
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(std::string(start->bytes.begin(), start->bytes.end()), l.start);
    EXPECT_EQ(start->length, 10u);
  }
  const files::ReadableFile file(kName);
  EXPECT_EQ(file.read(4, 3), "3456");
  EXPECT_EQ(file.read(100, 8), "89");
  EXPECT_EQ(file.read(4, 20), "");
}

}  // namespace
