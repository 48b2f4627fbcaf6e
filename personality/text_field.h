#pragma once

// Fixed-width text fields of the personality: NUL-terminated within their width, a field of
// width w holding at most w - 1 characters. Nothing here reads or writes past a field, even
// when a file put no NUL into it.

#include <cstddef>
#include <cstring>
#include <string_view>

namespace personality {

// The text of a field: up to its first NUL, or the whole width when it holds none.
template <std::size_t N>
std::string_view field_text(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}

// Puts `text` into the field, cut to N - 1 characters, and zero-fills the rest.
template <std::size_t N>
void set_field(char (&field)[N], std::string_view text) {
  const std::size_t length = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), length);
  std::memset(field + length, 0, N - length);
}

// A text without the blanks at its end: a field as the editor shows it.
constexpr std::string_view without_trailing_blanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// A text without the blanks at either end: a number as a field right-aligns it, a name as the
// setup pads it.
constexpr std::string_view without_blanks_around(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Formats as snprintf does into a field of `width` bytes, cut to width - 1 characters, the rest
// zero-filled.
void format_field(char* field, std::size_t width, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The number a decimal text holds, as the C library's atof reads it (leading blanks, a sign,
// digits, a fraction, an exponent; whatever follows is ignored), but independent of the locale.
// An empty or non-numeric text, and anything not finite, give 0.
double number_of(std::string_view text);

// The integer a text holds, as atoi reads it (leading blanks, a sign, digits), saturating at the
// range of int instead of overflowing. Non-numeric text gives 0.
int integer_of(std::string_view text);

template <std::size_t N>
double number_of(const char (&field)[N]) {
  return number_of(field_text(field));
}

template <std::size_t N>
int integer_of(const char (&field)[N]) {
  return integer_of(field_text(field));
}

}  // namespace personality
