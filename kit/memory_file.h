#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"

namespace kit {

// A text file held in memory as lines. The help file and the text file are memory files; both
// are split into named sections by lines of the form "[name]" (see kit/README.md).
struct MemoryFile {
  int line_limit = 0;  // lines it may hold (mf_def), 0 for no limit (help_mf)
  int width = 0;       // characters a line may hold, 0 for no limit
  std::vector<std::string> lines;
};

// The lines of a file as DOS text mode reads them: CR LF or LF ends a line, a lone CR is kept,
// a Ctrl-Z ends the file. A last line without an end counts.
std::vector<std::string> split_dos_lines(std::string_view bytes);

// The largest help file, text file or form library read: a thousand times what the program's own
// files hold, so no real file reaches it, and a huge file put in their place is refused at once
// instead of filling memory.
inline constexpr std::size_t kResourceFileLimit = 1024 * 1024;

// The whole regular file, or nothing when it cannot be read or holds more than `limit` bytes.
std::optional<std::string> read_file_bytes(const char* path,
                                           std::size_t limit = kResourceFileLimit);

// The name of a section header line ("[ports]" gives "ports"), or nothing for any other line.
std::optional<std::string_view> section_name(std::string_view line);

// The lines of a named section, without its header; nothing when the file has no such section.
// Trailing empty lines are left out.
std::optional<std::vector<std::string>> section_lines(const MemoryFile& file,
                                                      std::string_view name);

// One item of a choice list: what is stored in the data area and what the list shows.
struct ChoiceItem {
  std::string value;
  std::string shown;
  friend bool operator==(const ChoiceItem&, const ChoiceItem&) = default;
};

// A list line "value|shown" stores value (trailing blanks cut) and shows shown (leading blanks
// cut); any other line stores exactly what it shows. Empty lines are no items.
std::vector<ChoiceItem> parse_choice_items(const std::vector<std::string>& lines);

// The letter that selects an item: the first non-blank character of what it shows, upper case.
char selecting_letter(const ChoiceItem& item);

// The next item after index `after` (-1: from the first) that the upper-case letter selects,
// round the end of the list and back to `after` itself; -1 when no item has that letter.
int next_item_with_letter(const std::vector<ChoiceItem>& items, int after, char letter);

}  // namespace kit
