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

}  // namespace platform
