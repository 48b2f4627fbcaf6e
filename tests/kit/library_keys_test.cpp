// The keys the loader knows are the keys kit/README.md lists, with the same values.

#include "kit/library_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kit {

// Names the row a failing comparison shows.
std::ostream& operator<<(std::ostream& out, const kit::KeyRow& row) {
  // Stands in namespace kit because gtest looks the operator up through the namespace of the row's
  // type; without it a failure would print the row as raw bytes.
  return out << row.object << " " << row.key << ": " << row.value;
}

}  // namespace kit

namespace {

// Gives an empty string when KIT_README cannot be opened, which the first test asserts against
// before it parses anything.
std::string readme() {
  std::ifstream in(KIT_README);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The rows of the table under "### Every key": | object | `key` | value |.
std::vector<kit::KeyRow> readme_key_rows(const std::string& text) {
  std::vector<kit::KeyRow> rows;
  // The heading must be in the text: without it find gives npos and substr throws.
  std::istringstream lines(text.substr(text.find("### Every key")));
  std::string line;
  bool in_table = false;
  while (std::getline(lines, line)) {
    // The dashes under the column titles open the table, so the title row itself is passed over.
    // After that the first line without a leading bar ends it.
    if (line.rfind("| ---", 0) == 0) {
      in_table = true;
      continue;
    }
    if (!in_table) continue;
    if (line.rfind("|", 0) != 0) break;
    std::vector<std::string> cells;
    // Dropping the leading bar avoids an empty first cell. The closing bar adds none, as getline
    // finds nothing after it.
    std::istringstream cell_stream(line.substr(1));
    std::string cell;
    while (std::getline(cell_stream, cell, '|')) cells.push_back(trimmed(cell));
    if (cells.size() != 3 || cells[1].size() < 2) {
      ADD_FAILURE() << "not a row: " << line;
      continue;
    }
    // Takes the backticks off the key: nine characters lose the first and the last and leave
    // seven. The size check above keeps this subtraction from wrapping round.
    rows.push_back(kit::KeyRow{cells[0], cells[1].substr(1, cells[1].size() - 2), cells[2]});
  }
  return rows;
}

// The names in "run a callback for a key: `Esc`, `Enter`, ... `F1`-`F10`, ..., or one printable
// character".
std::vector<std::string> readme_binding_names(std::string text) {
  // Both phrases searched for below may be broken over two lines in the README, so line ends
  // become blanks first.
  std::replace(text.begin(), text.end(), '\n', ' ');
  const std::size_t start = text.find("run a callback for a key:");
  const std::size_t end = text.find("or one printable character", start);
  std::vector<std::string> names;
  std::string list = text.substr(start, end - start);
  for (std::size_t open = list.find('`'); open != std::string::npos;
       open = list.find('`', open + 1)) {
    const std::size_t close = list.find('`', open + 1);
    const std::string name = list.substr(open + 1, close - open - 1);
    if (list.compare(close + 1, 2, "-`") == 0) {  // a range F1-F10
      const std::size_t last_close = list.find('`', close + 3);
      const int last = std::stoi(list.substr(close + 4, last_close - close - 4));
      // For `F1`-`F10` the name gives 1 and the text after the second F gives 10, so F1 to F10 are
      // added one by one.
      for (int n = std::stoi(name.substr(1)); n <= last; ++n) {
        std::string key(1, 'F');
        key += std::to_string(n);
        names.push_back(key);
      }
      open = last_close;
    } else {
      names.push_back(name);
      open = close;
    }
  }
  return names;
}

TEST(LibraryKeys, TheReadmeListsEveryKeyTheLoaderKnowsWithItsValue) {
  const std::string text = readme();
  ASSERT_FALSE(text.empty()) << KIT_README;
  EXPECT_EQ(readme_key_rows(text), kit::library_key_rows());
}

TEST(LibraryKeys, TheReadmeNamesEveryKeyABindingMayName) {
  std::vector<std::string> known;
  for (const kit::NamedKey& key : kit::named_keys()) known.emplace_back(key.name);
  // Vectors compare in order, so the README must name the keys in the order of named_keys(), not
  // just the same set.
  EXPECT_EQ(readme_binding_names(readme()), known);
}

}  // namespace
