#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/console.h"
#include "platform/keys.h"

namespace platform {

// A mouse report as an xterm-style terminal sends it (SGR mode 1006 or the older X10 form);
// cells count from 0.
struct MouseReport {
  enum class Action { press, release, release_all, motion, wheel };
  Action action = Action::motion;
  unsigned button = 0;  // kMouseLeft, kMouseRight or kMouseMiddle; 0 for none
  int row = 0;
  int col = 0;
  friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

// What stands at the front of the bytes a terminal sent.
struct DecodedInput {
  enum class Kind {
    nothing,     // no bytes
    incomplete,  // the start of a sequence that more bytes may finish
    key,
    mouse,
    ignored,  // a sequence that means no key of the PC keyboard (dropped)
  };
  Kind kind = Kind::nothing;
  std::size_t length = 0;  // bytes used
  Key key{};
  MouseReport mouse{};
};

// Decodes the key or mouse report at the front of the bytes into the PC keyboard's scan code
// and character. Knows the sequences of xterm, rxvt, the Linux console, tmux and screen for
// the cursor keys, Home, End, PgUp, PgDn, Ins, Del, F1-F10 and Shift+Tab, whatever the
// terminfo entry says, and UTF-8 characters that code page 437 holds. With more_may_come set
// a lone ESC or an unfinished sequence is incomplete; without it (the terminal fell silent) a
// lone ESC is the Esc key, ESC and a character is Alt with that key, and a longer unfinished
// sequence is dropped.
DecodedInput decode_input(std::span<const std::uint8_t> bytes, bool more_may_come);

// The mouse after a report: the position in 8 units per cell (clamped to the screen), a press
// setting the button's bit and a release clearing it; motion with no button held clears all.
MouseState apply_mouse_report(MouseState state, const MouseReport& report);

}  // namespace platform
