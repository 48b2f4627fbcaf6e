#include "editing/chirp_columns.h"

#include <cstdio>

namespace editing::chirp {

std::optional<Scaled> scaled(std::string_view text, int decimals) {
  Scaled result;
  int whole_digits = 0;
  int fraction_digits = 0;
  bool point = false;
  bool digit = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
      if (!point) {
        if (result.value == 0 && c == '0') continue;  // leading zeros
        if (++whole_digits > 9) return std::nullopt;
        result.value = result.value * 10 + (c - '0');
      } else if (fraction_digits < decimals) {
        result.value = result.value * 10 + (c - '0');
        ++fraction_digits;
      } else if (c != '0') {
        result.exact = false;
      }
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  for (; fraction_digits < decimals; ++fraction_digits) result.value *= 10;
  return result;
}

std::string text_of_hertz(std::int64_t hz, int decimals) {
  char text[32];
  std::int64_t divisor = 1;
  for (int i = decimals; i < 6; ++i) divisor *= 10;
  std::snprintf(text, sizeof text, "%lld.%0*lld", static_cast<long long>(hz / kHzPerMHz), decimals,
                static_cast<long long>((hz % kHzPerMHz) / divisor));
  return text;
}

std::string joined(const std::vector<std::string>& parts, std::string_view between) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += between;
    text += part;
  }
  return text;
}

}  // namespace editing::chirp
