#include "personality/text_field.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace personality {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Skips leading blanks and a sign; returns true for a minus.
bool skip_blanks_and_sign(std::string_view text, std::size_t& at) {
  while (at < text.size() && is_blank(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  return negative;
}

}  // namespace

void format_field(char* field, std::size_t width, const char* format, ...) {
  if (width == 0) return;
  char text[64];
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::size_t length = written < 0 ? 0 : static_cast<std::size_t>(written);
  if (length > sizeof text - 1) length = sizeof text - 1;
  if (length > width - 1) length = width - 1;
  std::memcpy(field, text, length);
  std::memset(field + length, 0, width - length);
}

double number_of(std::string_view text) {
  std::size_t at = 0;
  const bool negative = skip_blanks_and_sign(text, at);
  const std::size_t start = at;
  std::size_t digits = 0;
  while (at < text.size() && is_digit(text[at])) ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && is_digit(text[at])) ++at, ++digits;
  }
  if (digits == 0) return 0.0;
  // An exponent counts only when digits follow it.
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    if (exponent < text.size() && is_digit(text[exponent])) {
      at = exponent;
      while (at < text.size() && is_digit(text[at])) ++at;
    }
  }
  double value = 0.0;
  const auto result = std::from_chars(text.data() + start, text.data() + at, value);
  if (result.ec != std::errc() || !std::isfinite(value)) return 0.0;
  return negative ? -value : value;
}

int integer_of(std::string_view text) {
  std::size_t at = 0;
  const bool negative = skip_blanks_and_sign(text, at);
  long long value = 0;
  while (at < text.size() && is_digit(text[at])) {
    value = value * 10 + (text[at] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    ++at;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace personality
