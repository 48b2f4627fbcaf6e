#pragma once

// Names and words from outside (file names, arguments) as they may be shown on a terminal or
// a screen: a control character in a name must show as itself, never act (ESC ] 2 ; ... BEL
// would set the terminal's title, ESC [ 2 J clear it).

#include <string>
#include <string_view>

namespace platform {

// `text` with every control character written as a backslash and three octal digits, as git
// shows such names: the C0 controls, DEL, the C1 controls (U+0080 to U+009F as UTF-8), and
// every byte that is not part of a well-formed UTF-8 character (a lone 0x9B is CSI to an
// 8-bit terminal). Everything else, letters of any script among them, stands as it is.
// "\033]2;X\007.vhx" is shown as the 17 characters \033]2;X\007.vhx.
std::string shown_text(std::string_view text);

// The same for text drawn in the screen's cells, which hold code page 437 bytes: each control
// (0 to 31, and 127) as a backslash and three octal digits, every other byte as it is (a glyph).
// The terminal console draws each cell as the glyph a PC shows for its byte, so no cell reaches
// the terminal as a control; but the PC's glyphs for the controls (a small arrow for Esc, a note
// for 14) read as part of the name, and a name must read the same on the screen and on the
// command line.
std::string shown_cells(std::string_view text);

}  // namespace platform
