#pragma once

#include <string>
#include <string_view>

namespace editing {

// The printed report as a page of UTF-8 plain text, for a printer that takes text (a spooler
// queue with its own driver) instead of the DOS bytes: each line as the printer head left it,
// the backspaced overstrikes resolved (what was printed last in a cell shows, so the maker's
// name stands in the shaded bar, its blank included), code page 437 characters as their Unicode
// glyphs (the shaded bar as U+2591), lines ended by LF with trailing blanks dropped, and the form
// feed kept.
std::string report_as_text(std::string_view printer_bytes);

}  // namespace editing
