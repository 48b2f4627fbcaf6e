/*
 * Turns text into a form that can be displayed without any control byte taking effect, by copying
 * harmless bytes and spelling the others in octal. One routine walks UTF-8 and checks each
 * non-ASCII character before copying it whole; the other judges each byte alone. Both build a new
 * string and share only the octal writer.
 */
#include "platform/shown_text.h"

#include <cstdint>

namespace platform {
namespace {

void append_octal(std::string& shown, unsigned char byte) {
  shown += '\\';
  // Two bits, then three and three, so the digits are always three: 0x9B gives 2, 3, 3.
  shown += static_cast<char>('0' + (byte >> 6));
  shown += static_cast<char>('0' + ((byte >> 3) & 7));
  shown += static_cast<char>('0' + (byte & 7));
}

bool is_continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character at the start of `text` (no overlong form, no
// surrogate, nothing above U+10FFFF); 0 when it is not one.
std::size_t utf8_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Reads the first byte unchecked, so `text` must not be empty; the caller's loop ensures that.
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  std::uint32_t lowest = 0;
  std::uint32_t code = 0;
  // 0xC0 and 0xC1 could only begin overlong forms, so they are refused here.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, lowest = 0x80, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, lowest = 0x800, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, lowest = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (!is_continuation(byte(i))) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // E0 80 80 decodes to 0, below 0x800, and ED A0 80 to the surrogate 0xD800; both are refused.
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string shown_text(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x20 || lead == 0x7F) {
      append_octal(shown, lead);
      text.remove_prefix(1);
      continue;
    }
    if (lead < 0x80) {
      shown += text.front();
      text.remove_prefix(1);
      continue;
    }
    const std::size_t length = utf8_length(text);
    const bool c1_control = length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0;
    if (length == 0 || c1_control) {
      // Byte by byte: a C1 control as its two bytes, a stray byte alone.
      const std::size_t bytes = c1_control ? 2 : 1;
      for (std::size_t i = 0; i < bytes; ++i) append_octal(shown, static_cast<unsigned char>(text[i]));
      // After a bad lead only one byte goes, so the next is judged afresh: E2 41 becomes \342A.
      text.remove_prefix(bytes);
      continue;
    }
    shown.append(text.substr(0, length));
    text.remove_prefix(length);
  }
  return shown;
}

std::string shown_cells(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      append_octal(shown, byte);
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace platform
