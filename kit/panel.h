#pragma once

#include <cstdint>
#include <memory>

#include "kit/library.h"
#include "platform/console.h"
#include "platform/video_cells.h"

namespace kit {

// Draws a panel's boxes, screen block and texts, and its shadow.
void draw_panel(const PanelDef& panel);

// The cells under a form, menu or window, saved when it opens and put back when it closes.
class SavedScreen {
 public:
  // Saves the cells of the extent (clipped to the screen). When no memory can be had for them,
  // says so in a message box ("ERROR: Cannot open program window") and ok() is false.
  explicit SavedScreen(const Extent& extent);
  ~SavedScreen();
  SavedScreen(const SavedScreen&) = delete;
  SavedScreen& operator=(const SavedScreen&) = delete;
  bool ok() const { return cells_ != nullptr; }

 private:
  Extent extent_;
  platform::Cursor cursor_;
  std::unique_ptr<std::uint16_t[]> cells_;
};

// The cell a mouse report points at.
inline Position mouse_cell(const platform::MouseState& mouse) {
  return Position{mouse.y / platform::kMouseUnitsPerCell, mouse.x / platform::kMouseUnitsPerCell};
}

// Hides the text cursor.
void hide_cursor();

}  // namespace kit
