#include "personality/tone_table.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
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

std::string lookup_name(const ::testing::TestParamInfo<ToneLookup>& info) {
  return info.param == ToneLookup::cached ? "cached"
         : info.param == ToneLookup::once ? "once"
                                          : "per_lookup";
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

INSTANTIATE_TEST_SUITE_P(EveryLookup, ToneTableTest,
                         ::testing::Values(ToneLookup::per_lookup, ToneLookup::cached,
                                           ToneLookup::once),
                         lookup_name);

// The ways that follow the file on disk (a table read once keeps what it read: ToneTableOnce
// below).
class FollowingToneTableTest : public ToneTableTest {};

TEST_P(FollowingToneTableTest, FollowsTheFileWhenItChangesBetweenLookups) {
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

bool same_stamps(const struct stat& a, const struct stat& b) {
  return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
         a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
         a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// A table rewritten in place with the same size and the same time stamps, as a coarse clock
// stamps two writes within one tick: the stamps cannot tell the versions apart, so contents
// read so soon after the file changed are not kept. A shared mapping rewrites the page already
// written without the kernel stamping the file again.
TEST_P(FollowingToneTableTest, ARewriteTheStampsCannotShowIsSeenWhileTheFileIsFresh) {
  constexpr char kFirst[] = " NONE\n 67.0\n";
  constexpr char kSecond[] = " NONE\n 69.3\n";
  constexpr std::size_t kSize = sizeof kFirst - 1;
  write_text("VARNHOLT.COD", std::string(kSize, ' '));
  const int fd = ::open("VARNHOLT.COD", O_RDWR);
  ASSERT_GE(fd, 0);
  void* mapped = ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  ASSERT_NE(mapped, MAP_FAILED);
  char* bytes = static_cast<char*>(mapped);
  std::memcpy(bytes, kFirst, kSize);  // the write that stamps the file
  const ToneTable tones("VARNHOLT.COD", GetParam());
  EXPECT_EQ(text_of(tones, 1), " 67.0");
  struct stat before {};
  ASSERT_EQ(::stat("VARNHOLT.COD", &before), 0);
  std::memcpy(bytes, kSecond, kSize);
  struct stat after {};
  ASSERT_EQ(::stat("VARNHOLT.COD", &after), 0);
  ::munmap(mapped, kSize);
  if (!same_stamps(before, after)) {
    GTEST_SKIP() << "this file system stamped the second write as well";
  }
  EXPECT_EQ(text_of(tones, 1), " 69.3");
  EXPECT_EQ(tones.tone_code_of(" 67.0"), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryLookup, FollowingToneTableTest,
                         ::testing::Values(ToneLookup::per_lookup, ToneLookup::cached),
                         lookup_name);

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
