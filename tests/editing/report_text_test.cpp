#include "editing/report_text.h"

#include <gtest/gtest.h>

#include "editing/report.h"

namespace editing {
namespace {

TEST(ReportText, ResolvesTheOverstrikesAndTheCodePage) {
  // A backspace puts the next character in the column before; CR goes back to the start of the
  // line; CP437 176 is the light shade; the form feed and trailing blanks are gone.
  EXPECT_EQ(report_text("\xB0\xB0\xB0\xB0\b\b\bAB\r\nC  \r\n\r\nx\b\b\b_\f"),
            "\xE2\x96\x91"
            "AB"
            "\xE2\x96\x91\n"
            "C\n"
            "\n"
            "_\n");
  EXPECT_EQ(report_text("ab\rX"), "Xb\n");
}

TEST(ReportText, PutsTheMakersNameInTheShadedBar) {
  personality::Personality p{};
  personality::personality_reset(p, "TEST.vhx", personality::kBandSplitVhf);
  const std::string text = report_text(personality_report(p));
  std::string shade;
  for (int i = 0; i < 31; ++i) shade += "\xE2\x96\x91";
  std::string rest;
  for (int i = 0; i < 36; ++i) rest += "\xE2\x96\x91";
  EXPECT_EQ(text.substr(0, text.find('\n')), shade + "Brennick Inc." + rest);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.find('\f'), std::string::npos);
  EXPECT_NE(text.find("\n                1   CHAN 1              NONE               NONE    X\n"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace editing
