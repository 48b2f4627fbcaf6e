// The help file reader on any bytes: the file splits into lines and topics, and every topic it
// holds (and one it lacks) is shown in the help window, against the null console, which closes
// it with Esc. Nothing may crash or read past a line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/help_view.h"
#include "kit/kit.h"
#include "kit/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = [] {
    kit::vv_init();
    return true;
  }();
  (void)started;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kit::MemoryFile* help = kit::help_mf_text(text);
  if (help == nullptr) return 0;
  std::vector<std::string> topics;
  for (const std::string& line : help->lines) {
    if (auto name = kit::section_name(line)) topics.emplace_back(*name);
    if (topics.size() == 8) break;
  }
  topics.emplace_back("no_such_topic");
  for (const std::string& topic : topics) {
    const auto lines = kit::section_lines(*help, topic);
    if (lines && lines->size() > help->lines.size()) __builtin_trap();
    kit::show_help(topic);
  }
  kit::mf_free(help);
  return 0;
}
