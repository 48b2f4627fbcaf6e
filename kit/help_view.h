#pragma once

#include <string_view>

namespace kit {

// Shows a topic of the help file in a scrollable window: Up, Down, PgUp, PgDn, Home and End
// scroll; Esc, Enter or a click closes it, and the screen under it comes back. A topic that the
// help file lacks shows a short note instead.
void show_help(std::string_view topic);

}  // namespace kit
