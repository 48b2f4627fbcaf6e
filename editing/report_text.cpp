#include "editing/report_text.h"

#include <cstdint>
#include <vector>

#include "platform/cp437.h"

namespace editing {
namespace {

void append_utf8(std::string& text, char32_t code_point) {
  if (code_point < 0x80) {
    text += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    text += static_cast<char>(0xC0 | (code_point >> 6));
    text += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    text += static_cast<char>(0xE0 | (code_point >> 12));
    text += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code_point >> 18));
    text += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// One line of paper: the character that ended up in each column.
void end_line(std::string& text, std::vector<std::uint8_t>& columns) {
  while (!columns.empty() && columns.back() == ' ') columns.pop_back();
  for (const std::uint8_t character : columns) {
    append_utf8(text, platform::cp437_to_unicode(character));
  }
  text += '\n';
  columns.clear();
}

}  // namespace

std::string report_text(std::string_view printer_bytes) {
  std::string text;
  std::vector<std::uint8_t> columns;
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
        break;
      default:
        if (columns.size() <= head) columns.resize(head + 1, ' ');
        columns[head++] = character;
        line_started = true;
        break;
    }
  }
  if (line_started) end_line(text, columns);
  return text;
}

}  // namespace editing
