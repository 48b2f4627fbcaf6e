/*
 * Checks how the text of an escape delay setting becomes milliseconds, and which texts give the
 * default instead.
 */
#include "platform/terminal_escape_delay.h"

#include <gtest/gtest.h>

namespace {

TEST(EscapeDelay, ReadsEscdelayAsNcursesDoesAndFallsBackOnAnythingElse) {
  struct Case {
    const char* value;
    int ms;
  };
  constexpr int kDefault = platform::kDefaultEscapeDelayMs;
  // Null stands for an unset variable. Plain digits from 0 to 10000 are taken; a sign, a unit, a
  // leading space or a larger number gives the default.
  const Case cases[] = {{nullptr, kDefault},
                        {"", kDefault},
                        {"100", 100},
                        {"0", 0},
                        {"10000", 10000},
                        {"10001", kDefault},
                        {"-5", kDefault},
                        {"25ms", kDefault},
                        {" 50", kDefault},
                        {"abc", kDefault},
                        {"99999999999999", kDefault}};
  for (const Case& c : cases) {
    EXPECT_EQ(platform::escape_delay_ms(c.value), c.ms) << (c.value ? c.value : "unset");
  }
  EXPECT_GE(kDefault, 200) << "too short for the pieces of a key over a slow link";
}

}  // namespace
