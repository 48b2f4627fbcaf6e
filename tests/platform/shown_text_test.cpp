#include "platform/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShownText, ControlCharactersAreEscapedAndEverythingElseStands) {
  const std::pair<std::string, std::string> cases[] = {
      {"COUNTY.vhx", "COUNTY.vhx"},
      {"", ""},
      {"a b\\c.vhx", "a b\\c.vhx"},
      {"\033]2;X\007.vhx", "\\033]2;X\\007.vhx"},  // would set the terminal's title
      {"\033[2J", "\\033[2J"},
      {std::string("A\0B", 3), "A\\000B"},
      {"tab\there\nnew\rline", "tab\\011here\\012new\\015line"},
      {"\x7F", "\\177"},
      {"Gr\xC3\xBC\xC3\x9F" "e.vhx", "Gr\xC3\xBC\xC3\x9F" "e.vhx"},  // Grüße
      {"\xE2\x9C\x93 \xF0\x9F\x93\xBB", "\xE2\x9C\x93 \xF0\x9F\x93\xBB"},  // ✓ 📻
      {"\xC2\x9B" "2J", "\\302\\2332J"},    // U+009B, CSI
      {"\xC2\x85", "\\302\\205"},           // U+0085, NEL
      {"\xC2\xA0", "\xC2\xA0"},             // U+00A0 is no control
      {"\x9B" "2J", "\\2332J"},             // a lone CSI byte
      {"\xC3", "\\303"},                    // cut short
      {"\xC3(", "\\303("},
      {"\xC0\xAF", "\\300\\257"},           // an overlong '/'
      {"\xED\xA0\x80", "\\355\\240\\200"},  // a surrogate
      {"\xF4\x90\x80\x80", "\\364\\220\\200\\200"},  // beyond U+10FFFF
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(platform::shown_text(text), shown) << shown;
  }
}

TEST(ShownCells, ControlCharactersShowAsOctalEscapesAndCodePage437AsItIs) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"COUNTY", "COUNTY"},
      {"A\x1B[2JB", "A\\033[2JB"},  // an Esc that would clear a terminal
      {"\x01", "\\001"},
      {"TAB\tNL\n", "TAB\\011NL\\012"},
      {"\x1F\x7F", "\\037\\177"},
      {" ~", " ~"},                      // the ends of the printable range
      {"\x80\xB0\xFF", "\x80\xB0\xFF"},  // code page 437 letters and lines
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::shown_cells(c.text), c.shown) << c.shown;
  }
}

}  // namespace
