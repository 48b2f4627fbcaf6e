/*
 * Checks how text and help files become lines in memory, from raw bytes upwards. Bytes are split
 * into lines by the DOS rules, lines are grouped into sections by their headers, and lines of a
 * list become choice items. Other tests cover the limits: a memory file keeps only the lines and
 * columns it was made for, and a file above the byte limit is not read at all.
 */
#include "kit/memory_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "tests/kit/test_record.h"

namespace {

using kit::ChoiceItem;

struct SplitCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(SplitDosLines, ReadsAsDosTextModeDoes) {
  // Ctrl-Z is byte \x1A. In the case with it inside a line the literal is written in two parts
  // because e is a hex digit and would be read as part of the escape.
  const SplitCase cases[] = {
      {"CR LF ends a line", "one\r\ntwo\r\n", {"one", "two"}},
      {"LF alone ends a line", "one\ntwo\n", {"one", "two"}},
      {"a last line without an end counts", "one\r\ntwo", {"one", "two"}},
      {"a lone CR stays in the line", "a\rb\r\n", {"a\rb"}},
      {"Ctrl-Z ends the file", "one\r\n\x1Atwo\r\n", {"one"}},
      {"Ctrl-Z inside a line",
       "on\x1A"
       "e\r\n",
       {"on"}},
      {"empty lines are kept", "\r\n\r\nx", {"", "", "x"}},
      {"an empty file has no lines", "", {}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(kit::split_dos_lines(c.bytes), c.lines) << c.what;
  }
}

TEST(ChoiceItems, StoreEitherWhatTheyShowOrTheirValue) {
  const std::vector<std::string> lines = {
      "STANDARD LPT1", " NONE", "", "M  | M  EEPROM radio", "SW | W  S radio, W variant",
  };
  // The stored value comes first, the shown text second. A bar separates them, and the blanks
  // before it are dropped: "M  | M  EEPROM radio" stores M. A line without a bar serves as both
  // and keeps its leading blank.
  const std::vector<ChoiceItem> expected = {
      {"STANDARD LPT1", "STANDARD LPT1"},
      {" NONE", " NONE"},
      {"M", "M  EEPROM radio"},
      {"SW", "W  S radio, W variant"},
  };
  EXPECT_EQ(kit::parse_choice_items(lines), expected);
  // The letter is the first that is not blank in the shown text. The item storing SW is therefore
  // selected by W, not S.
  EXPECT_EQ(kit::selecting_letter(expected[1]), 'N');
  EXPECT_EQ(kit::selecting_letter(expected[3]), 'W');
}

TEST(Sections, AreFoundByHeaderLine) {
  kit::MemoryFile file;
  // A header is a line that holds nothing but the bracketed name, with blanks allowed around it.
  // The blank line that closes section one is not part of its lines.
  kit::mf_rd_text("[one]\nfirst\n[F10] is no header\n\n[two]\n  [three]  \nlast\n", &file);
  EXPECT_EQ(kit::section_lines(file, "one"),
            (std::vector<std::string>{"first", "[F10] is no header"}));
  // A section that is there but empty gives an empty list, while a missing one gives no value, as
  // "four" does below.
  EXPECT_EQ(kit::section_lines(file, "two"), std::vector<std::string>{});
  EXPECT_EQ(kit::section_lines(file, "three"), std::vector<std::string>{"last"});
  EXPECT_FALSE(kit::section_lines(file, "four"));
}

TEST(MemoryFiles, HoldWhatFitsTheirSize) {
  kit_test::KitFixture kit_up;
  int lines = 0;
  int width = 0;
  const std::string path = kit_test::data_path("test.txt");
  ASSERT_TRUE(kit::mf_size(path.c_str(), &lines, &width));
  EXPECT_EQ(lines, 11);
  EXPECT_EQ(width, 35);  // "P  | P  clocked radio, short frames"

  // Room for 2 lines of 4 characters: further lines and the rest of each line are dropped without
  // an error.
  kit::MemoryFile* small = kit::mf_def(2, 4);
  ASSERT_NE(small, nullptr);
  ASSERT_TRUE(kit::mf_rd(path.c_str(), small));
  EXPECT_EQ(small->lines, (std::vector<std::string>{"[por", "STAN"}));
  kit::mf_free(small);

  EXPECT_EQ(kit::mf_def(0, 10), nullptr);
  EXPECT_FALSE(kit::mf_size("/nonexistent/varnholt.txt", &lines, &width));
  EXPECT_EQ(kit::help_mf("/nonexistent/varnholt.hlp", 10), nullptr);
}

TEST(MemoryFiles, HelpStopsAtCtrlZ) {
  kit_test::KitFixture kit_up;
  ASSERT_NE(kit_up.help, nullptr);
  EXPECT_TRUE(kit::section_lines(*kit_up.help, "long"));
  EXPECT_FALSE(kit::section_lines(*kit_up.help, "ignored"));
  EXPECT_EQ(kit::section_lines(*kit_up.help, "record"),
            (std::vector<std::string>{"The record form.", "F10 = Done, Esc = Exit."}));
}

// Up to the limit a file is read whole; one byte more and it is refused, as a huge file put in
// a resource's place must be, before any of it fills memory.
TEST(ReadFileBytes, StopsAtTheSizeLimit) {
  // The process id keeps test runs going on at the same time from writing to each other's file.
  const std::string path = ::testing::TempDir() + "varnholt-limit-" + std::to_string(::getpid());
  for (const std::size_t size :
       {std::size_t{0}, kit::kResourceFileLimit, kit::kResourceFileLimit + 1}) {
    SCOPED_TRACE(size);
    // The stream is a temporary and closes at the end of this statement, so all bytes are in the
    // file before it is read back.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size, 'h');
    const std::optional<std::string> bytes = kit::read_file_bytes(path.c_str());
    // An empty file is read and gives an empty string, which differs from the missing value of a
    // refused one.
    EXPECT_EQ(bytes.has_value(), size <= kit::kResourceFileLimit);
    if (bytes) {
      EXPECT_EQ(bytes->size(), size);
    }
  }
  EXPECT_FALSE(kit::read_file_bytes(path.c_str(), 10)) << "the caller's own limit";
  std::remove(path.c_str());
}

}  // namespace
