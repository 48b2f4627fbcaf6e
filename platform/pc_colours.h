#pragma once

#include <cstdint>

namespace platform {

// What the terminal can show, as its terminfo entry and the environment tell it.
struct TerminalTraits {
  int colours = 8;          // terminfo "colors"; below 8 counts as no colour at all
  bool can_blink = false;   // terminfo "blink"
  bool monochrome = false;  // the program runs in video mode 7 (few colours or NO_COLOR)
};

// How one PC text attribute is shown. Colours are terminal colour numbers: 0-7 the ANSI
// colours (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white), 8-15 their
// bright forms; -1 when the terminal's colours are not used (monochrome).
struct CellStyle {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool underline = false;
  bool reverse = false;
  bool invisible = false;  // shown as a blank whatever the character
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// The terminal colour number of a PC colour 0-15 (0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 grey, 8-15 their bright forms).
int terminal_colour_of_pc_colour(int pc_colour);

// The style of an attribute (high nibble background, low nibble foreground, bit 7 blink).
// Bit 7 blinks where the terminal blinks and otherwise brightens the background (the PC with
// blinking switched off).
// With 16 colours bright backgrounds and foregrounds are the bright colours; with 8 a bright
// background becomes its dark form and a bright foreground its dark form in bold. A monochrome
// screen shows the attribute as the monochrome adapter did: 0x00 and 0x08 blank, background 7
// with foreground 0 reversed, foreground 1 underlined, bit 3 bold.
CellStyle style_of_attribute(std::uint8_t attribute, const TerminalTraits& traits);

// The BIOS video mode for the terminal: 7 with fewer than eight colours or NO_COLOR set, else 3.
int video_mode_for(int colours, bool no_color);

}  // namespace platform
