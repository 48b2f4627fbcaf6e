// The lists of models the program prints are the rows of the model table, each once, in the
// table's order; an option's help keeps its text in the column after it.

#include "personality/model_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using personality::kRadioModels;

// The names of a list, cut at each of the separators.
std::vector<std::string> names_of(std::string_view list, const std::vector<std::string>& cuts) {
  std::vector<std::string> names;
  std::string name;
  for (std::size_t i = 0; i < list.size();) {
    bool cut = false;
    for (const std::string& separator : cuts) {
      if (list.substr(i).starts_with(separator)) {
        names.push_back(name);
        name.clear();
        i += separator.size();
        cut = true;
        break;
      }
    }
    if (!cut) name += list[i++];
  }
  names.push_back(name);
  return names;
}

TEST(ModelNames, EveryListNamesEveryRowOnceInTheTablesOrder) {
  std::vector<std::string> rows;
  for (const personality::RadioModel& row : kRadioModels) rows.push_back(row.name);
  struct Case {
    std::string_view list;
    std::vector<std::string> cuts;
  };
  for (const Case& c : {Case{personality::kModelChoices.view(), {"|"}},
                        Case{personality::kModelWords.view(), {", ", " or "}}}) {
    EXPECT_EQ(names_of(c.list, c.cuts), rows) << c.list;
  }
  // Words: commas between the names, "or" before the last.
  const std::string words(personality::kModelWords.view());
  const std::string last = rows.back();
  EXPECT_TRUE(words.ends_with(" or " + last)) << words;
  EXPECT_EQ(std::string(personality::kModelOption.view()),
            "--model " + std::string(personality::kModelChoices.view()));
}

TEST(ModelNames, AnOptionsHelpStartsItsTextInColumnTwentyOrTwoAfterALongOption) {
  struct Case {
    std::string_view option, first, rest;
    std::string text;
  };
  const Case cases[] = {
      {"--model M|P|S|SW", "the radio\n", "", "  --model M|P|S|SW  the radio\n"},
      {"--text", "words\n", "more\nand more\n",
       "  --text            words\n                    more\n                    and more\n"},
      {"--model M|P|S|SW|XYZ", "the radio\n", "in either case\n",
       "  --model M|P|S|SW|XYZ  the radio\n                        in either case\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(personality::help_option(c.option, c.first, c.rest).view()), c.text)
        << c.option;
  }
}

TEST(ModelNames, ALongerTextIsCutAtItsRoom) {
  personality::BuiltText text;
  const std::string long_line(3000, 'x');
  text.add(long_line);
  EXPECT_EQ(text.view().size(), text.chars.size() - 1);
  EXPECT_TRUE(text.cut);
  EXPECT_FALSE(personality::kModelWords.cut);
}

}  // namespace

// A message names a model as it is spoken: "an M radio", "a P radio".
TEST(ModelNames, EachModelTakesTheArticleOfItsSpokenFirstLetter) {
  const std::vector<std::string> expected = {"an M", "a P", "an S", "an SW"};
  ASSERT_EQ(std::size(kRadioModels), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(personality::model_with_article(kRadioModels[i]), expected[i]);
  }
}
