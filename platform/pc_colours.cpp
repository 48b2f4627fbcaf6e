#include "platform/pc_colours.h"

#include <array>

#include "platform/console.h"

namespace platform {
namespace {

// PC colour order is blue, green, red in bits 0, 1, 2; the terminal's is red, green, blue.
constexpr std::array<int, 8> kTerminalOfPcColour{0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::uint8_t kBlinkBit = 0x80;
constexpr std::uint8_t kBrightBit = 0x08;

CellStyle monochrome_style(std::uint8_t attribute, bool can_blink) {
  CellStyle style;
  const int foreground = attribute & 0x07;
  const int background = (attribute >> 4) & 0x07;
  style.blink = can_blink && (attribute & kBlinkBit) != 0;
  if (foreground == 0 && background == 0) {
    style.invisible = true;
    return style;
  }
  style.bold = (attribute & kBrightBit) != 0;
  if (foreground == 0 && background == 7) {
    style.reverse = true;
  } else if (foreground == 1) {
    style.underline = true;
  }
  return style;
}

}  // namespace

int terminal_colour_of_pc_colour(int pc_colour) {
  const int bright = (pc_colour & 0x08) != 0 ? 8 : 0;
  return kTerminalOfPcColour[static_cast<std::size_t>(pc_colour & 0x07)] + bright;
}

CellStyle style_of_attribute(std::uint8_t attribute, const TerminalTraits& traits) {
  if (traits.monochrome || traits.colours < 8) return monochrome_style(attribute, traits.can_blink);
  CellStyle style;
  const int foreground = attribute & 0x0F;
  int background = (attribute >> 4) & 0x07;
  if ((attribute & kBlinkBit) != 0) {
    if (traits.can_blink) {
      style.blink = true;
    } else {
      background |= kBrightBit;
    }
  }
  if (traits.colours >= 16) {
    style.foreground = terminal_colour_of_pc_colour(foreground);
    style.background = terminal_colour_of_pc_colour(background);
  } else {
    style.foreground = terminal_colour_of_pc_colour(foreground & 0x07);
    style.background = terminal_colour_of_pc_colour(background & 0x07);
    style.bold = (foreground & kBrightBit) != 0;
  }
  return style;
}

int video_mode_for(int colours, bool no_color) {
  return colours < 8 || no_color ? kMonochromeTextMode : kColourTextMode;
}

}  // namespace platform
