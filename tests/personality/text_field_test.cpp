#include "personality/text_field.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>

namespace personality {
namespace {

TEST(NumberOf, ReadsTextsAsAtofDoes) {
  const struct {
    std::string text;
    double number;
  } cases[] = {
      {"150.0050", 150.005},
      {" 99.8200", 99.82},
      {"  0.0", 0.0},
      {"", 0.0},
      {"abc", 0.0},
      {"-5", -5.0},
      {"+7.5", 7.5},
      {"1.", 1.0},
      {".5", 0.5},
      {"12abc", 12.0},
      {"1e2", 100.0},
      {"1e", 1.0},
      {"\t 3", 3.0},
      {".", 0.0},
      {"-", 0.0},
      {"1e999", 0.0},
      {"nan", 0.0},
      {"inf", 0.0},
      {"450.00625", 450.00625},
  };
  for (const auto& c : cases) EXPECT_EQ(number_of(c.text), c.number) << '"' << c.text << '"';
}

TEST(NumberOf, DoesNotDependOnTheLocale) {
  // The terminal layer sets the user's locale, whose decimal point may be a comma.
  const char* set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(number_of("150.0050"), 150.005);
  if (set != nullptr) std::setlocale(LC_NUMERIC, "C");
}

TEST(IntegerOf, ReadsTextsAsAtoiDoesWithoutOverflow) {
  const struct {
    std::string text;
    int number;
  } cases[] = {
      {"100", 100},
      {" 4", 4},
      {"-12", -12},
      {"+3", 3},
      {"1.0", 1},
      {"", 0},
      {"x1", 0},
      {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(integer_of(c.text), c.number) << '"' << c.text << '"';
}

TEST(Fields, BlanksAtTheEndsAreDroppedAndNothingElse) {
  const struct {
    std::string_view text;
    std::string_view trailing_dropped;
    std::string_view both_dropped;
  } cases[] = {
      {"", "", ""},
      {"   ", "", ""},
      {"CHAN 1  ", "CHAN 1", "CHAN 1"},
      {" 67.0", " 67.0", "67.0"},
      {"  LPT2 ", "  LPT2", "LPT2"},
      {"A B", "A B", "A B"},
      {"\tX\t", "\tX\t", "\tX\t"},  // blanks only, as the fields hold them
  };
  for (const auto& c : cases) {
    EXPECT_EQ(without_trailing_blanks(c.text), c.trailing_dropped) << '"' << c.text << '"';
    EXPECT_EQ(without_blanks_around(c.text), c.both_dropped) << '"' << c.text << '"';
  }
}

TEST(Fields, TextsAreCutToTheWidthAndEndInNul) {
  char field[6];
  std::memset(field, 'x', sizeof field);
  set_field(field, "1234567");
  EXPECT_EQ(std::string(field), "12345");

  set_field(field, "ab");
  EXPECT_EQ(std::string(field, 6), std::string("ab\0\0\0\0", 6));

  format_field(field, sizeof field, "%4d", 123456);
  EXPECT_EQ(std::string(field), "12345");

  const char full[3] = {'a', 'b', 'c'};  // no NUL: the text stops at the field's end
  EXPECT_EQ(field_text(full), "abc");
}

}  // namespace
}  // namespace personality
