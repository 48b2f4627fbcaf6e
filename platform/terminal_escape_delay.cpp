/*
 * Turns the text of ESCDELAY into a wait in milliseconds, giving the default for whatever is not a
 * plain whole number in range.
 */
#include "platform/terminal_escape_delay.h"

#include <charconv>
#include <cstring>

namespace platform {
namespace {

constexpr int kLongestEscapeDelayMs = 10000;

}  // namespace

int escape_delay_ms(const char* escdelay) {
  if (escdelay == nullptr || *escdelay == '\0') return kDefaultEscapeDelayMs;
  const char* end = escdelay + std::strlen(escdelay);
  int value = 0;
  const auto [stop, error] = std::from_chars(escdelay, end, value);
  // Trailing text is refused too: "250ms" stops at the m, short of end.
  if (error != std::errc{} || stop != end || value < 0 || value > kLongestEscapeDelayMs) {
    return kDefaultEscapeDelayMs;
  }
  return value;
}

}  // namespace platform
