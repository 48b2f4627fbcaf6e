#include "kit/text_edit.h"

#include <algorithm>

namespace kit {

void TextEdit::start(std::string initial, int field_capacity, bool number) {
  capacity = field_capacity;
  if (static_cast<int>(initial.size()) > capacity)
    initial.resize(static_cast<std::size_t>(capacity));
  text = std::move(initial);
  original = text;
  cursor = 0;
  fresh = true;
  digits_only = number;
}

bool TextEdit::handle(platform::Key key) {
  namespace scan = platform::scan;
  const int length = static_cast<int>(text.size());
  switch (key.scan) {
    case scan::kHome:
      fresh = false;
      cursor = 0;
      return true;
    case scan::kEnd:
      fresh = false;
      cursor = length;
      return true;
    case scan::kLeft:
      fresh = false;
      cursor = std::max(0, cursor - 1);
      return true;
    case scan::kRight:
      fresh = false;
      cursor = std::min(length, cursor + 1);
      return true;
    case scan::kIns:
      fresh = false;
      insert = !insert;
      return true;
    case scan::kDel:
      fresh = false;
      if (cursor < length) text.erase(static_cast<std::size_t>(cursor), 1);
      return true;
    case scan::kBackspace:
      fresh = false;
      if (cursor > 0) text.erase(static_cast<std::size_t>(--cursor), 1);
      return true;
    default:
      break;
  }
  const unsigned char c = key.character;
  if (c < 0x20 || c == 0x7F) return false;
  if (digits_only && !(c >= '0' && c <= '9') && c != '-') return true;  // swallowed
  if (fresh) {
    text.clear();
    cursor = 0;
    fresh = false;
  }
  const std::size_t at = static_cast<std::size_t>(cursor);
  if (insert || cursor >= static_cast<int>(text.size())) {
    if (static_cast<int>(text.size()) >= capacity) return true;  // full: the key is dropped
    text.insert(at, 1, static_cast<char>(c));
  } else {
    text[at] = static_cast<char>(c);
  }
  cursor = std::min(cursor + 1, capacity);
  return true;
}

}  // namespace kit
