/*
 * Loads text files into lines in memory and picks named sections and choice lists out of them.
 * Bytes are read whole, split by the DOS line rules and then cut to the limits held in the
 * MemoryFile; sections are found by scanning the lines at each request. The help file is also
 * remembered in the shared kit state, so loading a new one frees the old, and pointers to the old
 * one must not be used afterwards. Memory files are handed out as raw pointers and released with
 * mf_free.
 */
#include "kit/memory_file.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "files/read_file.h"
#include "kit/kit_state.h"

namespace kit {

std::vector<std::string> split_dos_lines(std::string_view bytes) {
  const std::size_t end_of_file = bytes.find('\x1A');
  if (end_of_file != std::string_view::npos) bytes = bytes.substr(0, end_of_file);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Bytes that end in a newline leave `start` at the size, so no extra empty line is added.
  while (start < bytes.size()) {
    std::size_t newline = bytes.find('\n', start);
    if (newline == std::string_view::npos) {
      lines.emplace_back(bytes.substr(start));
      break;
    }
    std::size_t line_end = newline;
    // Only the one CR directly before the LF is dropped. The test against `start` keeps an empty
    // line from looking at the byte before it.
    if (line_end > start && bytes[line_end - 1] == '\r') --line_end;
    lines.emplace_back(bytes.substr(start, line_end - start));
    start = newline + 1;
  }
  return lines;
}

std::optional<std::string> read_file_bytes(const char* path, std::size_t limit) {
  return files::read_whole_file(path, limit);
}

// The name returned is a view into `line`, so the line's text must outlive it. Blanks around the
// brackets are ignored.
std::optional<std::string_view> section_name(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  // Three characters is the least a header can have, so "[]" is ordinary text.
  if (line.size() < 3 || line.front() != '[' || line.back() != ']') return std::nullopt;
  std::string_view name = line.substr(1, line.size() - 2);
  for (char c : name) {
    const bool name_character =
        std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.';
    // One other character makes the line ordinary text: "[see below]" stays in a section's body
    // because of its blank.
    if (!name_character) return std::nullopt;
  }
  return name;
}

std::optional<std::vector<std::string>> section_lines(const MemoryFile& file,
                                                      std::string_view name) {
  auto line = file.lines.begin();
  for (; line != file.lines.end(); ++line) {
    // A line that is no header yields an empty optional, which equals no name. When two sections
    // share a name, the first is taken.
    if (section_name(*line) == name) break;
  }
  if (line == file.lines.end()) return std::nullopt;
  std::vector<std::string> body;
  // The body runs to the next valid header, whatever its name, or to the end of the file.
  for (++line; line != file.lines.end() && !section_name(*line); ++line) body.push_back(*line);
  while (!body.empty() && body.back().find_first_not_of(" \t") == std::string::npos) {
    body.pop_back();
  }
  return body;
}

std::vector<ChoiceItem> parse_choice_items(const std::vector<std::string>& lines) {
  std::vector<ChoiceItem> items;
  for (const std::string& line : lines) {
    // A line holding only blanks is not empty and does become an item.
    if (line.empty()) continue;
    const std::size_t bar = line.find('|');
    if (bar == std::string::npos) {
      items.push_back(ChoiceItem{line, line});
      continue;
    }
    // The first bar splits the line and later ones belong to the shown text: "A |  Port A" stores
    // "A" and shows "Port A".
    std::string value = line.substr(0, bar);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    std::string shown = line.substr(bar + 1);
    // When the text is all blanks the search gives npos, which min() cuts to the size, so the
    // whole text is erased.
    shown.erase(0, std::min(shown.find_first_not_of(' '), shown.size()));
    items.push_back(ChoiceItem{value, shown});
  }
  return items;
}

// Gives '\0' when the item shows nothing but blanks.
char selecting_letter(const ChoiceItem& item) {
  for (char c : item.shown) {
    if (c != ' ') return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return '\0';
}

int next_item_with_letter(const std::vector<ChoiceItem>& items, int after, char letter) {
  const int count = static_cast<int>(items.size());
  // With 5 items and `after` at 3 the order is 4, 0, 1, 2, 3. An empty list skips the loop, so the
  // remainder by zero is never taken.
  for (int step = 1; step <= count; ++step) {
    const int index = (after + step) % count;
    if (selecting_letter(items[static_cast<std::size_t>(index)]) == letter) return index;
  }
  return -1;
}

// Either result pointer may be null, and both targets stay untouched when the file can't be read.
bool mf_size(const char* file, int* lines, int* width) {
  std::optional<std::string> bytes = read_file_bytes(file);
  if (!bytes) return false;
  std::vector<std::string> text = split_dos_lines(*bytes);
  std::size_t widest = 0;
  for (const std::string& line : text) widest = std::max(widest, line.size());
  if (lines != nullptr) *lines = static_cast<int>(text.size());
  if (width != nullptr) *width = static_cast<int>(widest);
  return true;
}

MemoryFile* mf_def(int lines, int width) {
  // Zero is refused here because a limit of 0 in a MemoryFile means no limit.
  if (lines <= 0 || width <= 0) return nullptr;
  MemoryFile* file = new (std::nothrow) MemoryFile;
  if (file == nullptr) return nullptr;
  file->line_limit = lines;
  file->width = width;
  return file;
}

// Replaces the earlier lines. Surplus lines and characters are dropped silently, and the result is
// still true.
bool mf_rd_text(std::string_view text, MemoryFile* memory_file) {
  if (memory_file == nullptr) return false;
  std::vector<std::string> lines = split_dos_lines(text);
  if (memory_file->line_limit > 0 &&
      lines.size() > static_cast<std::size_t>(memory_file->line_limit)) {
    lines.resize(static_cast<std::size_t>(memory_file->line_limit));
  }
  if (memory_file->width > 0) {
    for (std::string& line : lines) {
      if (line.size() > static_cast<std::size_t>(memory_file->width)) {
        line.resize(static_cast<std::size_t>(memory_file->width));
      }
    }
  }
  memory_file->lines = std::move(lines);
  return true;
}

bool mf_rd(const char* file, MemoryFile* memory_file) {
  std::optional<std::string> bytes = read_file_bytes(file);
  if (!bytes) return false;
  return mf_rd_text(*bytes, memory_file);
}

// The new file is complete before the old one is freed, so a failed allocation leaves the earlier
// help in place.
MemoryFile* help_mf_text(std::string_view text) {
  MemoryFile* file = new (std::nothrow) MemoryFile;
  if (file == nullptr) return nullptr;
  mf_rd_text(text, file);
  KitState& state = kit_state();
  // mf_free also clears state.help_file, so the new pointer must be stored after this call.
  if (state.help_file != nullptr) mf_free(state.help_file);
  state.help_file = file;
  return file;
}

MemoryFile* help_mf(const char* file, int lines) {
  // An unreadable file returns before the current help file is touched.
  std::optional<std::string> bytes = read_file_bytes(file);
  if (!bytes) return nullptr;
  MemoryFile* help = help_mf_text(*bytes);
  // The line count is what mf_size gave; a file that grew since keeps its first lines.
  if (help != nullptr && lines > 0 && help->lines.size() > static_cast<std::size_t>(lines)) {
    help->lines.resize(static_cast<std::size_t>(lines));
  }
  return help;
}

void mf_free(MemoryFile* memory_file) {
  if (memory_file == nullptr) return;
  // Clearing the shared pointer first keeps the kit state from pointing at a deleted file.
  if (kit_state().help_file == memory_file) kit_state().help_file = nullptr;
  delete memory_file;
}

}  // namespace kit
