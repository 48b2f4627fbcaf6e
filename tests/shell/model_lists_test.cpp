// The lists of radio models that are written by hand beside the model table (the chooser's list
// in varnholt.txt, its help topic, the man page, the help file, the README) name every row of
// the table and nothing else, so that a new row fails here, named, until each list holds it.
// The lists the program writes itself come from the table (personality/model_names.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "kit/memory_file.h"
#include "kit/program_handles.h"
#include "personality/model_names.h"
#include "personality/radio_model.h"
#include "platform/headless_console.h"
#include "platform/keys.h"
#include "radiolink/link_port.h"
#include "radiolink/radio_commands.h"
#include "shell/command_files.h"
#include "tests/support/shipped_program.h"

namespace {

using personality::RadioModel;

kit::MemoryFile file_of(const std::string& path) {
  kit::MemoryFile file;
  const std::optional<std::string> bytes = kit::read_file_bytes(path.c_str());
  EXPECT_TRUE(bytes) << path;
  if (bytes) file.lines = kit::split_dos_lines(*bytes);
  return file;
}

std::string source_file(const char* name) {
  return std::string(TEST_SOURCE_DATA_DIR) + "/" + name;
}

std::vector<kit::ChoiceItem> model_items() {
  const std::optional<std::vector<std::string>> lines =
      kit::section_lines(file_of(source_file("varnholt.txt")), "models");
  EXPECT_TRUE(lines) << "varnholt.txt has no [models] list";
  return lines ? kit::parse_choice_items(*lines) : std::vector<kit::ChoiceItem>{};
}

// "Radio model" chosen in "mob_port" by each item's letter gives the item's row; the list holds
// one item for each row, in the table's order, and no other.
TEST(ModelLists, TheModelChooserOffersEveryRowByItsOwnLetter) {
  const std::vector<kit::ChoiceItem> items = model_items();
  for (const kit::ChoiceItem& item : items) {
    EXPECT_TRUE(shell::model_named(item.value))
        << "varnholt.txt [models] offers " << item.value << ", which no row of the model table "
        << "names";
  }
  test_support::ShippedProgramKit program_kit;
  ASSERT_NE(kit::program_handles().form_library, nullptr) << kit::last_error();
  std::size_t place = 0;
  for (const RadioModel& row : personality::kRadioModels) {
    const auto item = std::ranges::find(items, std::string(row.name), &kit::ChoiceItem::value);
    if (item == items.end()) {
      ADD_FAILURE() << "model " << row.name << ": no line in the [models] list of varnholt.txt";
      continue;
    }
    EXPECT_EQ(item - items.begin(), static_cast<std::ptrdiff_t>(place++))
        << "model " << row.name << ": [models] of varnholt.txt in the table's order";
    const char letter = kit::selecting_letter(*item);
    EXPECT_EQ(std::ranges::count(items, letter, kit::selecting_letter), 1)
        << "model " << row.name << ": the letter " << letter << " selects more than one model";
    platform::HeadlessConsole console;
    console.push_keys({*platform::key_for_character(static_cast<char>(std::tolower(letter))),
                       platform::keys::kEnter});
    EXPECT_EQ(radiolink::choose_model("STANDARD LPT1"), &row)
        << "model " << row.name << ": chosen in \"mob_port\" by " << letter << "\n"
        << console.last_screen();
  }
}

// The README's table of keys names each letter of the model chooser.
TEST(ModelLists, TheReadmesKeysOfTheModelChooserAreEveryLetter) {
  const kit::MemoryFile readme = file_of(source_file("../README.md"));
  const auto row = std::ranges::find_if(
      readme.lines, [](const std::string& line) { return line.starts_with("| radio model |"); });
  ASSERT_NE(row, readme.lines.end()) << "README.md has no \"| radio model |\" row of keys";
  std::string keys = row->substr(std::string("| radio model |").size());
  keys = keys.substr(0, keys.find_first_of(";("));  // "M, P, S, or W", before "(S with W)"
  const std::vector<kit::ChoiceItem> items = model_items();
  for (const RadioModel& model : personality::kRadioModels) {
    const auto item = std::ranges::find(items, std::string(model.name), &kit::ChoiceItem::value);
    if (item == items.end()) continue;  // said by the chooser's test
    const char letter = kit::selecting_letter(*item);
    const bool named = std::ranges::any_of(keys, [&](char c) { return c == letter; });
    EXPECT_TRUE(named) << "model " << model.name << ": README.md's keys of the model chooser ("
                       << keys << ") do not name " << letter;
  }
}

// The help topic of "mob_port" says what each letter of the list chooses.
TEST(ModelLists, TheModelChoosersHelpSaysEveryLetter) {
  const std::optional<std::vector<std::string>> topic =
      kit::section_lines(file_of(source_file("varnholt.hlp")), "mob_port");
  ASSERT_TRUE(topic) << "varnholt.hlp has no [mob_port] topic";
  std::string text;
  for (const std::string& line : *topic) text += line + " ";
  const std::vector<kit::ChoiceItem> items = model_items();
  for (const RadioModel& row : personality::kRadioModels) {
    const auto item = std::ranges::find(items, std::string(row.name), &kit::ChoiceItem::value);
    if (item == items.end()) continue;  // said by the test above
    const std::string says = std::string(1, kit::selecting_letter(*item)) + " for the ";
    EXPECT_NE(text.find(says), std::string::npos)
        << "model " << row.name << ": the [mob_port] help topic has no \"" << says << "...\"";
  }
}

// The text with the man page's font changes and quotes taken out and its "\-" as "-".
std::string plain_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\\f") == 0 && i + 2 < text.size()) {
      i += 2;
    } else if (text.compare(i, 2, "\\-") == 0) {
      plain += '-';
      ++i;
    } else if (text[i] != '"') {
      plain += text[i];
    }
  }
  return plain;
}

// What stands after each "--model " in the text: the models it lists ("M|P|S|SW", "M, P, S or
// SW", "P"), blanks trimmed.
std::vector<std::string> lists_after_model_option(const std::string& text) {
  std::vector<std::string> lists;
  const std::string option = "--model";
  for (std::size_t at = text.find(option); at != std::string::npos;
       at = text.find(option, at + 1)) {
    std::size_t start = at + option.size();
    if (text.compare(start, 7, "` takes") == 0) start += 7;    // "`--model` takes M, P, ..."
    if (start >= text.size() || text[start] != ' ') continue;  // "`compare --model` say so"
    while (start < text.size() && text[start] == ' ') ++start;
    std::size_t end = start;
    // Letters, bars, commas and single blanks: two blanks end the list, as in a usage table.
    while (end < text.size() &&
           (std::isalpha(static_cast<unsigned char>(text[end])) || text[end] == '|' ||
            text[end] == ',' || (text[end] == ' ' && text.compare(end, 2, "  ") != 0))) {
      ++end;
    }
    std::string list = text.substr(start, end - start);
    while (!list.empty() && list.back() == ' ') list.pop_back();
    lists.push_back(list);
  }
  return lists;
}

// Every "--model" of the man page, the help file and the README lists every model of the table
// (as "M|P|S|SW" or "M, P, S or SW"), or names one that the table has.
TEST(ModelLists, EveryListAfterTheModelOptionIsTheWholeTable) {
  const std::string choices(personality::kModelChoices.view());
  const std::string words(personality::kModelWords.view());
  for (const char* name : {"../man/varnholt.1", "varnholt.hlp", "../README.md"}) {
    const std::vector<std::string> lists =
        lists_after_model_option(plain_text(file_of(source_file(name)).lines));
    EXPECT_FALSE(lists.empty()) << name << " names no --model";
    for (const std::string& list : lists) {
      if (list.find('|') != std::string::npos) {
        std::string joined = list;
        std::erase(joined, ' ');
        EXPECT_EQ(joined, choices) << name << ": --model " << list;
      } else if (list.find(',') != std::string::npos) {
        EXPECT_EQ(list.substr(0, words.size()), words) << name << ": --model " << list;
      } else {
        const std::string first = list.substr(0, list.find(' '));
        EXPECT_TRUE(shell::model_named(first)) << name << ": --model " << list;
      }
    }
  }
}

}  // namespace

// The Setup screen's port names in varnholt.txt are the port table's rows, in its order (the
// adapter's FT232H among them), and the help topic names each.
namespace {

TEST(PortListsTest, TheSetupsPortListIsThePortTable) {
  const kit::MemoryFile text = file_of(source_file("varnholt.txt"));
  const std::optional<std::vector<std::string>> lines = kit::section_lines(text, "ports");
  ASSERT_TRUE(lines) << "varnholt.txt has no [ports] list";
  std::vector<std::string> table;
  for (const radiolink::PortAddresses& row : radiolink::kPortAddresses) table.push_back(row.name);
  EXPECT_EQ(*lines, table);
  const std::optional<std::string> help = kit::read_file_bytes(source_file("varnholt.hlp").c_str());
  ASSERT_TRUE(help);
  const std::size_t topic = help->find("[setup_port_name]");
  ASSERT_NE(topic, std::string::npos);
  const std::string text_of_topic = help->substr(topic, help->find("\n[", topic + 1) - topic);
  for (const std::string& name : {std::string("FT232H"), std::string("PARPORT0")}) {
    EXPECT_NE(text_of_topic.find(name), std::string::npos) << name;
  }
}

}  // namespace
