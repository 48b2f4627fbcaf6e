#include "kit/help_view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kit/kit_state.h"
#include "kit/memory_file.h"
#include "kit/panel.h"
#include "platform/console.h"
#include "platform/video_cells.h"
#include "screen/toolkit.h"

namespace kit {

namespace {

constexpr std::uint8_t kHelpAttr = 0x3F;  // bright white on cyan
constexpr int kMostRows = 18;             // text rows shown at once
constexpr int kMostWidth = 74;            // text columns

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
  std::vector<std::string> lines = topic_lines(topic);
  std::size_t widest = 20;
  for (std::string& line : lines) {
    if (line.size() > static_cast<std::size_t>(kMostWidth)) line.resize(kMostWidth);
    widest = std::max(widest, line.size());
  }
  const int width = static_cast<int>(widest);
  const int rows = std::min(static_cast<int>(lines.size()), kMostRows);
  const int top = (platform::kScreenRows - (rows + 2)) / 2;
  const int left = (platform::kScreenCols - (width + 4)) / 2;
  const int bottom = top + rows + 1;
  const int right = left + width + 3;

  SavedScreen saved(Extent{top, left, bottom + 1, right + 1});
  if (!saved.ok()) return;
  hide_cursor();
  const int last_first = static_cast<int>(lines.size()) - rows;
  int first = 0;
  for (;;) {
    screen::draw_box(top, left, bottom, right, ' ', kHelpAttr, 3, kHelpAttr);
    screen::draw_shadow(screen::kShadowAttr, top + 1, left + 1, bottom + 1, right + 1);
    screen::put_text(" HELP ", kHelpAttr, top, left + 2);
    for (int row = 0; row < rows; ++row) {
      screen::put_text(lines[static_cast<std::size_t>(first + row)].c_str(), kHelpAttr,
                       top + 1 + row, left + 2);
    }
    if (first > 0) screen::put_cell(24, kHelpAttr, top + 1, right);
    if (first < last_first) screen::put_cell(25, kHelpAttr, bottom - 1, right);
    const std::string hint = last_first > 0 ? " \x18\x19 PgUp PgDn  Esc " : " Esc ";
    screen::put_text(hint.c_str(), kHelpAttr, bottom, right - static_cast<int>(hint.size()) - 1);

    platform::InputEvent event = platform::console().wait_event();
    if (event.kind == platform::InputEvent::Kind::mouse) {
      if ((event.mouse.buttons & platform::kMouseLeft) != 0) return;
      continue;
    }
    namespace scan = platform::scan;
    switch (event.key.scan) {
      case scan::kEsc:
      case scan::kBackquote:
      case scan::kEnter:
        return;
      case scan::kUp:
        first = std::max(0, first - 1);
        break;
      case scan::kDown:
        first = std::min(last_first, first + 1);
        break;
      case scan::kPgUp:
        first = std::max(0, first - rows);
        break;
      case scan::kPgDn:
        first = std::min(last_first, first + rows);
        break;
      case scan::kHome:
        first = 0;
        break;
      case scan::kEnd:
        first = last_first;
        break;
      default:
        break;
    }
  }
}

}  // namespace kit
