#pragma once

// The printed report as a person reads it off the paper, for a screen or a text file.

#include <string>
#include <string_view>

namespace editing {

// What becomes of a form feed: gone (a screen or a file), or kept after the line it ends (a
// spooler queue that prints text, so that the page ends where the DOS printer's did).
enum class FormFeed { dropped, kept };

// The printer's bytes as UTF-8 text: every line as the printer leaves it on paper (a backspace
// moves the head back one column and the next character takes that column: the maker's name
// stands in the shaded bar), code page 437 characters as their Unicode glyphs, lines ended by
// LF, trailing blanks dropped, the form feed as `form_feed` says.
std::string report_text(std::string_view printer_bytes, FormFeed form_feed = FormFeed::dropped);

}  // namespace editing
