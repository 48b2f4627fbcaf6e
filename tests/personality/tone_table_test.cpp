#include "personality/tone_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scratch_dir.h"

namespace personality {
namespace {

using personality_test::ScratchDir;
using personality_test::write_text;

std::string text_of(const ToneTable& table, int code) {
  char dest[kToneTextWidth];
  std::memset(dest, 'x', sizeof dest);
  table.tone_text_of(code, dest);
  EXPECT_EQ(dest[kToneTextWidth - 1], '\0');
  return dest;
}

// Every case holds for every way of reading the table.
class ToneTableTest : public ::testing::TestWithParam<ToneLookup> {
 protected:
  ToneTable table(const std::string& contents) {
    write_text("VARNHOLT.COD", contents);
    return ToneTable("VARNHOLT.COD", GetParam());
  }
  ScratchDir dir_;
};

TEST_P(ToneTableTest, ThreeLineTable) {
  const ToneTable tones = table(" NONE\n 67.0\n 71.9\n");
  EXPECT_EQ(text_of(tones, 0), " NONE");
  EXPECT_EQ(text_of(tones, 1), " 67.0");
  EXPECT_EQ(text_of(tones, 2), " 71.9");
  EXPECT_EQ(text_of(tones, 3), " NONE");
  EXPECT_EQ(text_of(tones, 127), " NONE");
  EXPECT_EQ(text_of(tones, -1), " NONE");
  EXPECT_EQ(tones.tone_code_of(" NONE"), 0);
  EXPECT_EQ(tones.tone_code_of(" 67.0"), 1);
  EXPECT_EQ(tones.tone_code_of(" 71.9"), 2);
  EXPECT_EQ(tones.tone_code_of("71.9"), 0) << "without its leading blank it is not in the table";
  EXPECT_EQ(tones.tone_code_of(""), 0);
}

TEST_P(ToneTableTest, LinesAsDosTextModeReadsThem) {
  const struct {
    const char* name;
    std::string contents;
    const char* text;
    int code;
  } cases[] = {
      {"last line without newline", " NONE\n 67.0\n 71.9", " 71.9", 2},
      {"CR LF ends a line", " NONE\r\n 67.0\r\n 71.9\r\n", " 71.9", 2},
      {"a lone CR stays in the line", " NONE\n 67.0\r\r\n", " 67.0\r", 1},
      {"Ctrl-Z ends the file", " NONE\n\x1a 67.0\n", " 67.0", 0},
      {"a long line counts as two", " NONE\n1234567890123\n 67.0\n", " 67.0", 3},
      {"the piece after nine characters", " NONE\n1234567890123\n", "0123", 2},
      {"nine characters leave their newline as a line", "123456789\n 67.0\n", " 67.0", 2},
      {"an empty line is a line", " NONE\n\n 67.0\n", " 67.0", 2},
      {"the first matching line wins", " NONE\n 67.0\n 67.0\n", " 67.0", 1},
      {"a NUL ends the line's text", std::string(" NONE\n 67.0\0xyz\n", 16), " 67.0", 1},
  };
  for (const auto& c : cases) {
    const ToneTable tones = table(c.contents);
    EXPECT_EQ(tones.tone_code_of(c.text), c.code) << c.name;
  }
}

TEST_P(ToneTableTest, TextsAreCutToFiveCharacters) {
  const ToneTable tones = table(" NONE\n1234567\n 67.0");
  EXPECT_EQ(text_of(tones, 1), "12345");
  EXPECT_EQ(text_of(tones, 2), " 67.0");
  EXPECT_EQ(tones.tone_code_of("12345"), 0) << "the line holds seven characters";
}

TEST_P(ToneTableTest, MissingFileGivesNone) {
  const ToneTable tones("NO_SUCH.COD", GetParam());
  EXPECT_EQ(tones.tone_code_of(" 67.0"), 0);
  EXPECT_EQ(text_of(tones, 1), " NONE");
  EXPECT_EQ(text_of(tones, 0), " NONE");
}

TEST_P(ToneTableTest, FollowsTheFileWhenItChangesBetweenLookups) {
  if (GetParam() == ToneLookup::once) GTEST_SKIP() << "read once, by design";
  const ToneTable tones = table(" NONE\n 67.0\n");
  EXPECT_EQ(text_of(tones, 1), " 67.0");
  write_text("VARNHOLT.COD", " NONE\n 69.3\n");  // same size, written in place
  EXPECT_EQ(text_of(tones, 1), " 69.3");
  EXPECT_EQ(tones.tone_code_of(" 67.0"), 0);
  std::filesystem::remove("VARNHOLT.COD");
  EXPECT_EQ(text_of(tones, 1), " NONE");
  write_text("NEW.COD", " NONE\n 71.9\n");
  std::filesystem::rename("NEW.COD", "VARNHOLT.COD");
  EXPECT_EQ(text_of(tones, 1), " 71.9");
}

INSTANTIATE_TEST_SUITE_P(EveryLookup, ToneTableTest,
                         ::testing::Values(ToneLookup::per_lookup, ToneLookup::cached,
                                           ToneLookup::once),
                         [](const auto& info) {
                           return info.param == ToneLookup::cached ? "cached"
                                  : info.param == ToneLookup::once ? "once"
                                                                   : "per_lookup";
                         });

TEST(ToneTableOnce, KeepsWhatTheFirstLookupReadWhateverTheFileDoesLater) {
  ScratchDir dir;
  write_text("VARNHOLT.COD", " NONE\n 67.0\n");
  const ToneTable tones("VARNHOLT.COD", ToneLookup::once);
  EXPECT_EQ(text_of(tones, 1), " 67.0");
  write_text("VARNHOLT.COD", " NONE\n 69.3\n");
  EXPECT_EQ(text_of(tones, 1), " 67.0");
  std::filesystem::remove("VARNHOLT.COD");
  EXPECT_EQ(tones.tone_code_of(" 67.0"), 1);
}

TEST(SampleToneTable, ListsTheStandardTonesAfterNone) {
  const ToneTable tones(VARNHOLT_SAMPLE_TONE_TABLE);
  EXPECT_EQ(text_of(tones, 0), " NONE");
  EXPECT_EQ(text_of(tones, 1), " 67.0");
  EXPECT_EQ(text_of(tones, 13), "100.0");
  EXPECT_EQ(text_of(tones, 50), "254.1");
  EXPECT_EQ(text_of(tones, 51), " NONE");
  for (int code = 0; code <= 50; ++code) {
    EXPECT_EQ(tones.tone_code_of(text_of(tones, code).c_str()), code) << "each line once";
  }
}

}  // namespace
}  // namespace personality
