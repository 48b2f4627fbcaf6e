/*
 * Converts text between UTF-8 and code page 437. decode_utf8 reads one character from the front of
 * the bytes; utf8_to_cp437 steps through the text with it and stops at the first character it
 * cannot convert, reporting its byte offset.
 */
#include "platform/utf8_cp437.h"

#include <optional>

#include "platform/cp437.h"

namespace platform {

Utf8Character decode_utf8(std::span<const std::uint8_t> bytes) {
  using Status = Utf8Character::Status;
  if (bytes.empty()) return Utf8Character{};
  const std::uint8_t lead = bytes[0];
  std::size_t length = 0;
  char32_t code_point = 0;
  if (lead < 0x80) {
    return Utf8Character{Status::character, 1, lead};
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07u;
  } else {
    // 80 to BF only continue a character, C0 and C1 could only begin overlong forms, and F5
    // upwards would pass U+10FFFF.
    return Utf8Character{Status::broken, 1, 0};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) return Utf8Character{Status::incomplete, i, 0};
    // The length leaves out the byte that does not fit, so a caller skipping it reads that byte
    // afresh: E2 41 is broken with length 1, and the A comes next.
    if ((bytes[i] & 0xC0) != 0x80) return Utf8Character{Status::broken, i, 0};
    // Each continuation byte adds six bits: E2 94 80 goes from 2 to 94 to 2500 hex.
    code_point = (code_point << 6) | (bytes[i] & 0x3Fu);
  }
  return Utf8Character{Status::character, length, code_point};
}

Cp437Text utf8_to_cp437(std::string_view utf8) {
  Cp437Text text;
  const std::span<const std::uint8_t> all(reinterpret_cast<const std::uint8_t*>(utf8.data()),
                                          utf8.size());
  std::size_t at = 0;
  while (at < all.size()) {
    const Utf8Character character = decode_utf8(all.subspan(at));
    // A character cut off by the end of the text counts as broken here, as no more bytes will
    // follow. What was converted before it stays in text.bytes.
    if (character.status != Utf8Character::Status::character) {
      text.status = Cp437Text::Status::broken;
      text.offset = at;
      return text;
    }
    const char32_t code = character.code_point;
    std::optional<std::uint8_t> byte;
    if (code >= 0x20 && code < 0x80) {
      byte = static_cast<std::uint8_t>(code);
    } else {
      byte = unicode_to_cp437(code);
    }
    if (!byte) {
      text.status = Cp437Text::Status::no_glyph;
      text.offset = at;
      text.code_point = code;
      return text;
    }
    text.bytes += static_cast<char>(*byte);
    at += character.length;
  }
  return text;
}

std::string cp437_to_utf8(std::string_view cp437) {
  std::string utf8;
  utf8.reserve(cp437.size());
  for (const char byte : cp437) {
    const char32_t code = cp437_to_unicode(static_cast<std::uint8_t>(byte));
    if (code < 0x80) {
      utf8 += static_cast<char>(code);
    } else if (code < 0x800) {
      // U+00E9 becomes C3 A9: the upper bits 3, then the lower six, 29 hex.
      utf8 += static_cast<char>(0xC0 | (code >> 6));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else {  // every glyph of the page lies in the Basic Multilingual Plane
      utf8 += static_cast<char>(0xE0 | (code >> 12));
      utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return utf8;
}

}  // namespace platform
