#include "kit/help_view.h"

#include <string>
#include <vector>

#include "kit/kit_state.h"
#include "kit/list_view.h"
#include "kit/memory_file.h"

namespace kit {

namespace {

constexpr std::uint8_t kHelpAttr = 0x3F;  // bright white on cyan

std::vector<std::string> topic_lines(std::string_view topic) {
  const MemoryFile* help = kit_state().help_file;
  if (help != nullptr && !topic.empty()) {
    if (auto lines = section_lines(*help, topic)) {
      if (!lines->empty()) return *lines;
    }
  }
  return {"No help is available here."};
}

}  // namespace

void show_help(std::string_view topic) {
  ListView view;
  view.title = " HELP ";
  view.lines = topic_lines(topic);
  // Help is read down, never sideways: a line wider than the window is cut.
  const auto most_width = static_cast<std::size_t>(view.most_width);
  for (std::string& line : view.lines) {
    if (line.size() > most_width) line.resize(most_width);
  }
  view.attribute = kHelpAttr;
  show_list(view);
}

}  // namespace kit
