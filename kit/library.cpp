/*
 * Grows and tests cell rectangles, and matches a pressed key against a binding.
 */
#include "kit/library.h"

#include <algorithm>
#include <cctype>

#include "platform/video_cells.h"

namespace kit {

void Extent::include(int row, int col) {
  if (empty()) {
    // An empty extent holds 0 and -1 as placeholders; taking the minimum with them would pull a
    // first cell at (5, 10) back to top 0, left 0.
    top = bottom = row;
    left = right = col;
    return;
  }
  top = std::min(top, row);
  bottom = std::max(bottom, row);
  left = std::min(left, col);
  right = std::max(right, col);
}

bool Extent::on_screen() const {
  return top >= 0 && left >= 0 && bottom < platform::kScreenRows && right < platform::kScreenCols;
}

bool KeyBinding::matches(platform::Key key) const {
  if (character != '\0') {
    return std::toupper(key.character) == std::toupper(static_cast<unsigned char>(character));
  }
  if (key.scan != scan) return false;
  // Tab and Shift+Tab share a scan code; Shift+Tab has no character.
  if (scan == platform::scan::kTab) return (key.character == 0) == shift_tab;
  return true;
}

}  // namespace kit
