#include "screen/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShownText, ControlCharactersShowAsOctalEscapesAndTheRestAsItIs) {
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
    EXPECT_EQ(screen::shown_text(c.text), c.shown) << c.shown;
  }
}

}  // namespace
