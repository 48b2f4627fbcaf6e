#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The UTF-8 character at the front of some bytes.
struct Utf8Character {
  enum class Status {
    character,   // `length` bytes make the code point
    incomplete,  // the first `length` bytes start a character that the bytes end too soon for
    broken,      // the first `length` bytes can never start a character: drop them
  };
  Status status = Status::broken;
  std::size_t length = 0;
  char32_t code_point = 0;
};

// Reads one character: a lead byte of 0x00-0x7F or 0xC2-0xF4 and the continuation bytes
// (0x80-0xBF) it calls for. Nothing for no bytes (broken, length 0).
Utf8Character decode_utf8(std::span<const std::uint8_t> bytes);

// A UTF-8 text as code page 437 bytes, character for character.
struct Cp437Text {
  enum class Status {
    ok,
    broken,   // not UTF-8 at `offset`
    no_glyph  // `code_point` (at `offset`) has no code page 437 character
  };
  Status status = Status::ok;
  std::string bytes;  // the text so far
  std::size_t offset = 0;
  char32_t code_point = 0;
};

// ASCII from the space up stays as it is; every other character becomes the code page 437
// character with its glyph. Control characters have none.
Cp437Text utf8_to_cp437(std::string_view utf8);

// Code page 437 bytes as UTF-8 text: each byte as the glyph a PC shows for it, so ASCII from the
// space up stays as it is and 0 and 255 are blanks.
std::string cp437_to_utf8(std::string_view cp437);

}  // namespace platform
