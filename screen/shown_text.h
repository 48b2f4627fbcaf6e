#pragma once

#include <string>
#include <string_view>

namespace screen {

// Text from outside the program (a file name from the directory, a label read from a file) as
// the screen shows it: each control character (1 to 31, and 127) as a backslash and three octal
// digits, "\033" for Esc, as `ls -b` and git write such names; every other byte as it is.
//
// The terminal console draws each cell as the glyph a PC shows for its byte, so no byte of a
// cell reaches the terminal as a control; but the PC's glyphs for the controls (a small arrow
// for Esc, a note for 14) read as part of the name, and the same name must read the same on
// the screen and on the command line.
std::string shown_text(std::string_view text);

}  // namespace screen
