#include "kit/choice_popup.h"

#include <algorithm>
#include <cctype>

#include "kit/panel.h"
#include "platform/console.h"
#include "platform/video_cells.h"
#include "screen/toolkit.h"

namespace kit {

int choose_from_list(const std::vector<ChoiceItem>& items, int selected, Position field,
                     std::uint8_t attribute, std::uint8_t current_attribute) {
  if (items.empty()) return -1;
  const int count = static_cast<int>(items.size());
  int widest = 1;
  for (const ChoiceItem& item : items)
    widest = std::max(widest, static_cast<int>(item.shown.size()));
  widest = std::min(widest, platform::kScreenCols - 4);
  const int shown_rows = std::min(count, platform::kScreenRows - 3);
  int top = field.row + 1;
  if (top + shown_rows + 2 > platform::kScreenRows) top = std::max(0, field.row - shown_rows - 2);
  const int left = std::clamp(field.col - 1, 0, platform::kScreenCols - widest - 3);
  const int bottom = top + shown_rows + 1;
  const int right = left + widest + 1;

  SavedScreen saved(Extent{top, left, bottom, right});
  if (!saved.ok()) return -1;
  hide_cursor();
  selected = std::clamp(selected, 0, count - 1);
  int first = 0;
  for (;;) {
    first = std::clamp(first, std::max(0, selected - shown_rows + 1), selected);
    screen::draw_box(top, left, bottom, right, ' ', attribute, 0, attribute);
    for (int row = 0; row < shown_rows; ++row) {
      const int index = first + row;
      const std::uint8_t attr = index == selected ? current_attribute : attribute;
      screen::fill_rect(top + 1 + row, left + 1, top + 1 + row, right - 1, ' ', attr);
      std::string shown = items[static_cast<std::size_t>(index)].shown;
      if (static_cast<int>(shown.size()) > widest) shown.resize(static_cast<std::size_t>(widest));
      screen::put_text(shown.c_str(), attr, top + 1 + row, left + 1);
    }

    platform::InputEvent event = platform::console().wait_event();
    if (event.kind == platform::InputEvent::Kind::mouse) {
      const Position at = mouse_cell(event.mouse);
      const int index = first + at.row - top - 1;
      const bool on_item =
          at.col > left && at.col < right && index >= first && index < first + shown_rows;
      if (on_item) selected = index;
      if (on_item && (event.mouse.buttons & platform::kMouseLeft) != 0) return selected;
      continue;
    }
    namespace scan = platform::scan;
    switch (event.key.scan) {
      case scan::kEsc:
      case scan::kBackquote:
        return -1;
      case scan::kEnter:
        return selected;
      case scan::kUp:
        selected = std::max(0, selected - 1);
        continue;
      case scan::kDown:
        selected = std::min(count - 1, selected + 1);
        continue;
      case scan::kHome:
        selected = 0;
        continue;
      case scan::kEnd:
        selected = count - 1;
        continue;
      default:
        break;
    }
    const char letter = static_cast<char>(std::toupper(event.key.character));
    if (letter == '\0') continue;
    const int index = next_item_with_letter(items, selected, letter);
    if (index >= 0) selected = index;
  }
}

}  // namespace kit
