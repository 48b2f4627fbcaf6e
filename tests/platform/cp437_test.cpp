#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace platform {
namespace {

std::u32string glyphs(int first, int last) {
  std::u32string text;
  for (int c = first; c <= last; ++c) text += cp437_to_unicode(static_cast<std::uint8_t>(c));
  return text;
}

TEST(Cp437, ControlRangeShowsThePcPictures) {
  EXPECT_EQ(glyphs(1, 31), U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼");
  EXPECT_EQ(cp437_to_unicode(127), U'⌂');
}

TEST(Cp437, ZeroAndTwoFiftyFiveAreBlanks) {
  EXPECT_EQ(cp437_to_unicode(0), U' ');
  EXPECT_EQ(cp437_to_unicode(255), U' ');
}

TEST(Cp437, AsciiIsItself) {
  for (int c = 32; c <= 126; ++c) {
    EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(c)), static_cast<char32_t>(c)) << c;
  }
}

TEST(Cp437, UpperHalfRows) {
  struct Row {
    int first;
    std::u32string glyphs;
  };
  const Row rows[] = {
      {0x80, U"ÇüéâäàåçêëèïîìÄÅ"}, {0x90, U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"}, {0xA0, U"áíóúñÑªº¿⌐¬½¼¡«»"},
      {0xB0, U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"}, {0xC0, U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"}, {0xD0, U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"},
      {0xE0, U"αßΓπΣσµτΦΘΩδ∞φε∩"}, {0xF0, U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ "},
  };
  for (const Row& row : rows) EXPECT_EQ(glyphs(row.first, row.first + 15), row.glyphs) << row.first;
}

TEST(Cp437, BoxStyleCharacters) {
  struct Case {
    int code;
    char32_t glyph;
  };
  const Case cases[] = {
      {196, U'─'}, {179, U'│'}, {218, U'┌'}, {191, U'┐'}, {192, U'└'}, {217, U'┘'}, {186, U'║'},
      {214, U'╓'}, {183, U'╖'}, {211, U'╙'}, {189, U'╜'}, {205, U'═'}, {213, U'╒'}, {184, U'╕'},
      {212, U'╘'}, {190, U'╛'}, {201, U'╔'}, {187, U'╗'}, {200, U'╚'}, {188, U'╝'}, {176, U'░'},
      {177, U'▒'}, {178, U'▓'}, {219, U'█'}, {24, U'↑'},  {25, U'↓'}};
  for (const Case& c : cases) {
    EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(c.code)), c.glyph) << c.code;
  }
}

TEST(Cp437, EveryVisibleGlyphIsDistinctAndMapsBack) {
  std::set<char32_t> seen;
  for (int c = 1; c <= 254; ++c) {
    const char32_t glyph = cp437_to_unicode(static_cast<std::uint8_t>(c));
    if (c != 32) {
      EXPECT_TRUE(seen.insert(glyph).second) << "code " << c << " repeats a glyph";
    }
    EXPECT_EQ(unicode_to_cp437(glyph), std::optional<std::uint8_t>(c)) << c;
  }
}

TEST(Cp437, CharactersOutsideThePage) {
  EXPECT_EQ(unicode_to_cp437(U'\u00A0'), std::optional<std::uint8_t>(255));
  EXPECT_EQ(unicode_to_cp437(U'€'), std::nullopt);
  EXPECT_EQ(unicode_to_cp437(U'\n'), std::nullopt);
  EXPECT_EQ(unicode_to_cp437(0), std::nullopt);
}

}  // namespace
}  // namespace platform
