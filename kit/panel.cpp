/*
 * Draws the fixed parts of a panel and keeps the screen cells that a form, menu or window covers.
 * Boxes are drawn before texts, so texts lie on top, and the shadow comes last. SavedScreen takes
 * the cells and the cursor in its constructor and puts both back in its destructor, so its
 * lifetime must enclose the drawing.
 */
#include "kit/panel.h"

#include <algorithm>

#include "platform/video_cells.h"
#include "screen/toolkit.h"

namespace kit {

void draw_panel(const PanelDef& panel) {
  for (const BoxDef& box : panel.boxes) {
    screen::draw_box(box.from.row, box.from.col, box.to.row, box.to.col, box.fill, box.attribute,
                     box.style, box.attribute);
  }
  for (const TextDef& text : panel.texts) {
    int col = text.at.col;
    for (char c : text.text) {
      // The cast keeps character codes above 127 from turning negative where char is signed.
      screen::put_cell(static_cast<std::uint8_t>(c), text.attribute, text.at.row, col++);
    }
  }
  if (panel.shadow && !panel.extent.empty()) {
    // The extent already holds the shadow's row and column.
    screen::draw_shadow(screen::kShadowAttr, panel.extent.top + 1, panel.extent.left + 1,
                        panel.extent.bottom, panel.extent.right);
  }
}

SavedScreen::SavedScreen(const Extent& extent) : cursor_(platform::video_memory().cursor()) {
  extent_.top = std::max(extent.top, 0);
  extent_.left = std::max(extent.left, 0);
  extent_.bottom = std::min(extent.bottom, platform::kScreenRows - 1);
  extent_.right = std::min(extent.right, platform::kScreenCols - 1);
  if (extent_.empty()) {
    // An extent wholly off the screen becomes the single cell at 0, 0, so the size below is valid.
    extent_ = Extent{0, 0, 0, 0};
  }
  // Both edges are inclusive, hence the + 1: rows 5 to 9 and columns 10 to 31 make 5 * 22 = 110
  // cells.
  const auto cells = static_cast<std::size_t>(extent_.bottom - extent_.top + 1) *
                     static_cast<std::size_t>(extent_.right - extent_.left + 1);
  cells_ = screen::allocate_save_area(cells);
  if (!cells_) {
    screen::message_box("ERROR: Cannot open program window", screen::kErrorAttr, true);
    return;
  }
  screen::save_rect(cells_.get(), extent_.top, extent_.left, extent_.bottom, extent_.right);
}

SavedScreen::~SavedScreen() {
  // Without saved cells there is nothing to put back, and the cursor is left alone too.
  if (!cells_) return;
  screen::restore_rect(cells_.get(), extent_.top, extent_.left, extent_.bottom, extent_.right);
  platform::video_memory().set_cursor(cursor_);
}

void hide_cursor() {
  platform::Cursor cursor = platform::video_memory().cursor();
  cursor.visible = false;
  platform::video_memory().set_cursor(cursor);
}

}  // namespace kit
