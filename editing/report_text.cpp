/*
 * Replays the printer's bytes on a model of one paper row, where a head position says which column
 * the next character takes, and adds each finished row to the text.
 */
#include "editing/report_text.h"

#include <cstdint>

#include "platform/utf8_cp437.h"

namespace editing {
namespace {

// One line of paper: the character that ended up in each column.
void end_line(std::string& text, std::string& columns) {
  while (!columns.empty() && columns.back() == ' ') columns.pop_back();
  // Converted only now, because the head counts one byte per column and a UTF-8 glyph can take
  // several.
  text += platform::cp437_to_utf8(columns);
  text += '\n';
  columns.clear();
}

}  // namespace

std::string report_text(std::string_view printer_bytes, FormFeed form_feed) {
  std::string text;
  std::string columns;  // code page 437
  std::size_t head = 0;
  bool line_started = false;
  for (const char byte : printer_bytes) {
    const auto character = static_cast<std::uint8_t>(byte);
    switch (character) {
      case '\b':
        if (head > 0) --head;
        break;
      case '\r':
        head = 0;
        break;
      case '\n':
        end_line(text, columns);
        head = 0;
        line_started = false;
        break;
      case '\f':
        if (form_feed == FormFeed::dropped) break;
        if (line_started) end_line(text, columns);
        head = 0;
        line_started = false;
        text += '\f';
        break;
      default:
        if (columns.size() <= head) columns.resize(head + 1, ' ');
        // The last character in a column wins: A, B, backspace, C leaves "AC".
        columns[head++] = byte;
        line_started = true;
        break;
    }
  }
  // A last line without LF still counts.
  if (line_started) end_line(text, columns);
  return text;
}

}  // namespace editing
