#include "kit/text_edit.h"

#include <algorithm>
#include <string_view>

namespace kit {

namespace {

bool is_digit(unsigned char c) {
  return c >= '0' && c <= '9';
}

// What a typed character becomes in this field at the cursor, or 0 when the field does not take
// it. `rest` is the text the character goes into (empty while the field is fresh).
unsigned char accepted(const TextEdit& edit, unsigned char c, std::string_view rest, int at) {
  const bool overwrites = !edit.insert && at < static_cast<int>(rest.size());
  switch (edit.typing) {
    case Typing::any:
      return c;
    case Typing::capitals:
      return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
    case Typing::decimal: {
      if (is_digit(c)) return c;
      if (c != '.') return 0;
      // One point: another may only take the place of the one there.
      const std::size_t point = rest.find('.');
      const bool replaces_point = overwrites && point == static_cast<std::size_t>(at);
      return point == std::string::npos || replaces_point ? c : 0;
    }
    case Typing::digits:
      if (is_digit(c)) return c;
      // A minus only in front, and only once.
      if (c == '-' && edit.minus && at == 0 && (rest.empty() || rest[0] != '-' || overwrites))
        return c;
      return 0;
  }
  return 0;
}

}  // namespace

void TextEdit::start(std::string initial, int field_capacity, Typing field_typing,
                     bool takes_minus) {
  capacity = field_capacity;
  if (static_cast<int>(initial.size()) > capacity)
    initial.resize(static_cast<std::size_t>(capacity));
  text = std::move(initial);
  original = text;
  cursor = 0;
  fresh = true;
  typing = field_typing;
  minus = takes_minus;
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
  const unsigned char typed = key.character;
  if (typed < 0x20 || typed == 0x7F) return false;
  const unsigned char c =
      accepted(*this, typed, fresh ? std::string_view() : std::string_view(text), fresh ? 0 : cursor);
  if (c == 0) return true;  // swallowed: the field cannot hold it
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
