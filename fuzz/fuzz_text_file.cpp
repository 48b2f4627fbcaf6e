// The text file reader on any bytes: read into a memory file of a few line counts and widths,
// every section's choice list parsed, and every letter looked up in it. Lines keep to the
// memory file's limits, and a letter search gives an item of the list or -1.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/kit.h"
#include "kit/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& [lines, width] : {std::pair{4, 8}, std::pair{64, 80}, std::pair{100000, 1000}}) {
    kit::MemoryFile* file = kit::mf_def(lines, width);
    if (file == nullptr) continue;
    kit::mf_rd_text(text, file);
    if (file->lines.size() > static_cast<std::size_t>(lines)) __builtin_trap();
    for (const std::string& line : file->lines) {
      if (line.size() > static_cast<std::size_t>(width)) __builtin_trap();
      const auto name = kit::section_name(line);
      if (!name) continue;
      const auto section = kit::section_lines(*file, *name);
      if (!section) __builtin_trap();  // a header found is a section found
      const auto items = kit::parse_choice_items(*section);
      const int count = static_cast<int>(items.size());
      if (count == 0) continue;
      for (char letter = 'A'; letter <= 'Z'; ++letter) {
        for (int after : {-1, 0, count - 1}) {
          const int found = kit::next_item_with_letter(items, after, letter);
          if (found < -1 || found >= count) __builtin_trap();
          if (found >= 0 && kit::selecting_letter(items[static_cast<std::size_t>(found)]) != letter)
            __builtin_trap();
        }
      }
    }
    kit::mf_free(file);
  }
  return 0;
}
