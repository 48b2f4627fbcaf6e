/*
 * Checks how a PC attribute byte (foreground in the low four bits, background in the next three,
 * blink in bit 7) turns into the colours and flags a terminal can show. Tables pair an attribute
 * and a terminal's traits with the CellStyle expected, which one helper builds for colour and
 * another for monochrome, and a loop compares each row with what style_of_attribute returns. The
 * other tests pin the order of the sixteen colours and the choice of video mode.
 */
#include "platform/pc_colours.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/console.h"

namespace platform {

// Googletest prints a CellStyle through this when a comparison fails. It stands in the type's own
// namespace, not the unnamed one, so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const CellStyle& s) {
  return out << "{fg " << s.foreground << " bg " << s.background << (s.bold ? " bold" : "")
             << (s.blink ? " blink" : "") << (s.underline ? " underline" : "")
             << (s.reverse ? " reverse" : "") << (s.invisible ? " invisible" : "") << "}";
}

namespace {

// In order: the number of colours, whether the terminal can blink, and whether it counts as
// monochrome whatever its colours, as kMonochrome does with 256.
constexpr TerminalTraits kSixteenBlinking{256, true, false};
constexpr TerminalTraits kSixteenSteady{16, false, false};
constexpr TerminalTraits kEightBlinking{8, true, false};
constexpr TerminalTraits kEightSteady{8, false, false};
constexpr TerminalTraits kMonochrome{256, true, true};
constexpr TerminalTraits kNoColours{2, true, false};

CellStyle colours(int foreground, int background, bool bold = false, bool blink = false) {
  CellStyle style;
  style.foreground = foreground;
  style.background = background;
  style.bold = bold;
  style.blink = blink;
  return style;
}

// The colours stay at CellStyle's defaults: on monochrome the flags alone carry the attribute.
CellStyle mono(bool bold, bool blink, bool underline, bool reverse, bool invisible = false) {
  CellStyle style;
  style.bold = bold;
  style.blink = blink;
  style.underline = underline;
  style.reverse = reverse;
  style.invisible = invisible;
  return style;
}

// The two orders swap the red and blue bits and keep the brightness bit: PC blue 1 (001) is
// terminal 4 (100), so bright blue 9 is 12.
TEST(PcColours, PcColourOrderBecomesTerminalOrder) {
  // black blue green cyan red magenta brown grey, then the bright ones
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(terminal_colour_of_pc_colour(pc), expected[pc]) << pc;
}

struct StyleCase {
  const char* what;
  std::uint8_t attribute;
  TerminalTraits traits;
  CellStyle expected;
};

TEST(PcColours, AttributesOnEachKindOfTerminal) {
  // 0x9E is bit 7, background 1 and foreground 14. With sixteen colours that gives 11 on 4,
  // blinking; without blink, bit 7 makes the background 9, which is terminal 12. With eight
  // colours the foreground loses its bright bit, 14 to 6 (terminal 3), and bold replaces it.
  const StyleCase cases[] = {
      {"error box, 16 colours", 79, kSixteenBlinking, colours(15, 1)},
      {"notice, 16 colours", 30, kSixteenBlinking, colours(11, 4)},
      {"blue on grey", 113, kSixteenBlinking, colours(4, 7)},
      {"yellow on grey", 126, kSixteenBlinking, colours(11, 7)},
      {"blinking yellow on blue", 0x9E, kSixteenBlinking, colours(11, 4, false, true)},
      {"bit 7 brightens where nothing blinks", 0x9E, kSixteenSteady, colours(11, 12)},
      {"error box, 8 colours: bold for bright", 79, kEightBlinking, colours(7, 1, true)},
      {"notice, 8 colours", 30, kEightBlinking, colours(3, 4, true)},
      {"blink on 8 colours", 0x9E, kEightBlinking, colours(3, 4, true, true)},
      {"8 colours, no blink: nearest background", 0x9E, kEightSteady, colours(3, 4, true)},
      {"grey on black", 0x07, kEightSteady, colours(7, 0)},
      {"black on black stays black", 0x00, kSixteenBlinking, colours(0, 0)},
  };
  for (const StyleCase& c : cases) {
    EXPECT_EQ(style_of_attribute(c.attribute, c.traits), c.expected) << c.what;
  }
}

TEST(PcColours, MonochromeShowsWhatTheMonochromeAdapterShowed) {
  // Colours matter here in a few pairs: 0 on 7 is reverse, 0 on 0 is hidden, foreground 1
  // underlines. Others look normal, so 79 (15 on 4) keeps just its intensity.
  const StyleCase cases[] = {
      {"normal", 0x07, kMonochrome, mono(false, false, false, false)},
      {"intense", 0x0F, kMonochrome, mono(true, false, false, false)},
      {"reverse", 0x70, kMonochrome, mono(false, false, false, true)},
      {"intense reverse", 0x78, kMonochrome, mono(true, false, false, true)},
      {"underline", 0x01, kMonochrome, mono(false, false, true, false)},
      {"intense underline", 0x09, kMonochrome, mono(true, false, true, false)},
      {"hidden", 0x00, kMonochrome, mono(false, false, false, false, true)},
      {"hidden even when intense", 0x08, kMonochrome, mono(false, false, false, false, true)},
      {"blinking", 0x87, kMonochrome, mono(false, true, false, false)},
      {"colour attribute on mono: error box", 79, kMonochrome, mono(true, false, false, false)},
      {"blue on grey underlines", 113, kMonochrome, mono(false, false, true, false)},
      {"fewer than 8 colours is monochrome", 0x70, kNoColours, mono(false, false, false, true)},
      {"no blink capability", 0x87, TerminalTraits{2, false, true},
       mono(false, false, false, false)},
  };
  for (const StyleCase& c : cases) {
    EXPECT_EQ(style_of_attribute(c.attribute, c.traits), c.expected) << c.what;
  }
}

TEST(PcColours, VideoMode) {
  // Eight colours are the least that count as colour; the monochrome flag overrides even 256.
  EXPECT_EQ(video_mode_for(256, false), kColourTextMode);
  EXPECT_EQ(video_mode_for(8, false), kColourTextMode);
  EXPECT_EQ(video_mode_for(7, false), kMonochromeTextMode);
  EXPECT_EQ(video_mode_for(0, false), kMonochromeTextMode);
  EXPECT_EQ(video_mode_for(256, true), kMonochromeTextMode);
}

}  // namespace
}  // namespace platform
