#pragma once

#include <optional>
#include <string>

#include "kit/members.h"

namespace kit {

// Reading and writing one member of a data area. Nothing is ever written outside the member's
// width; a text is always NUL-terminated within it and the bytes after it are zero.

// The member as text: a text up to its NUL (or its width), a flag as "1" or "0", an int16 as its
// decimal number.
std::string read_member(const unsigned char* base, const ResolvedMember& member);

// Stores a text into a text member, cut to width - 1 characters.
void write_text(unsigned char* base, const ResolvedMember& member, const std::string& text);
void write_flag(unsigned char* base, const ResolvedMember& member, bool set);
void write_int16(unsigned char* base, const ResolvedMember& member, int value);

// The number a number field's text stands for; nothing when it is not a whole number in range.
// An empty text is 0.
std::optional<int> parse_int16(const std::string& text, int minimum, int maximum);

}  // namespace kit
