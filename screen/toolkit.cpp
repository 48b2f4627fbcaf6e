#include "screen/toolkit.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "platform/console.h"
#include "platform/video_cells.h"
#include "screen/box_styles.h"
#include "platform/shown_text.h"

namespace screen {

std::uint8_t mono_display = 0;

namespace {

bool save_areas_fail = false;

platform::VideoCells& cells() {
  return platform::video_memory();
}

void sort_corners(int& row1, int& col1, int& row2, int& col2) {
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
}

}  // namespace

void detect_video_mode() {
  mono_display = platform::console().video_mode() == platform::kMonochromeTextMode ? 1 : 0;
}

void put_cell(std::uint8_t character, std::uint8_t attribute, int row, int col) {
  cells().put(row, col, platform::Cell{character, attribute});
}

void put_text(const char* text, std::uint8_t attribute, int row, int col) {
  for (const char* p = text; *p != '\0'; ++p, ++col) {
    put_cell(static_cast<std::uint8_t>(*p), attribute, row, col);
  }
}

void set_attr(std::uint8_t attribute, int row, int col) {
  cells().set_attribute(row, col, attribute);
}

void attr_run(int row, int col1, int col2, std::uint8_t attribute) {
  if (col1 > col2) std::swap(col1, col2);
  for (int col = col1; col <= col2; ++col) set_attr(attribute, row, col);
}

std::uint16_t read_cell(int row, int col) {
  platform::Cell cell = cells().get(row, col);
  return static_cast<std::uint16_t>(cell.character | (cell.attribute << 8));
}

void fill_rect(int row1, int col1, int row2, int col2, std::uint8_t character,
               std::uint8_t attribute) {
  sort_corners(row1, col1, row2, col2);
  for (int row = row1; row <= row2; ++row) {
    for (int col = col1; col <= col2; ++col) put_cell(character, attribute, row, col);
  }
}

void clear_rect(int row1, int col1, int row2, int col2, std::uint8_t attribute) {
  fill_rect(row1, col1, row2, col2, ' ', attribute);
}

void draw_frame(int row1, int col1, int row2, int col2, std::uint8_t horizontal,
                std::uint8_t vertical, std::uint8_t top_left, std::uint8_t top_right,
                std::uint8_t bottom_left, std::uint8_t bottom_right, std::uint8_t attribute) {
  sort_corners(row1, col1, row2, col2);
  for (int col = col1 + 1; col < col2; ++col) {
    put_cell(horizontal, attribute, row1, col);
    put_cell(horizontal, attribute, row2, col);
  }
  for (int row = row1 + 1; row < row2; ++row) {
    put_cell(vertical, attribute, row, col1);
    put_cell(vertical, attribute, row, col2);
  }
  put_cell(top_left, attribute, row1, col1);
  put_cell(top_right, attribute, row1, col2);
  put_cell(bottom_left, attribute, row2, col1);
  put_cell(bottom_right, attribute, row2, col2);
}

void draw_box(int row1, int col1, int row2, int col2, std::uint8_t fill_character,
              std::uint8_t fill_attribute, int style, std::uint8_t frame_attribute) {
  if (fill_character != 0) fill_rect(row1, col1, row2, col2, fill_character, fill_attribute);
  if (style < 0 || style >= static_cast<int>(kBoxStyles.size())) return;
  const BoxStyle& s = kBoxStyles[static_cast<std::size_t>(style)];
  draw_frame(row1, col1, row2, col2, s.horizontal, s.vertical, s.top_left, s.top_right,
             s.bottom_left, s.bottom_right, frame_attribute);
}

void draw_shadow(std::uint8_t attribute, int row1, int col1, int row2, int col2) {
  for (int row = row1; row <= row2; ++row) set_attr(attribute, row, col2);
  for (int col = col1; col <= col2 - 1; ++col) set_attr(attribute, row2, col);
}

void save_rect(std::uint16_t* buffer, int row1, int col1, int row2, int col2) {
  for (int row = row1; row <= row2; ++row) {
    for (int col = col1; col <= col2; ++col) *buffer++ = read_cell(row, col);
  }
}

void restore_rect(const std::uint16_t* buffer, int row1, int col1, int row2, int col2) {
  for (int row = row1; row <= row2; ++row) {
    for (int col = col1; col <= col2; ++col) {
      std::uint16_t word = *buffer++;
      put_cell(static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8), row,
               col);
    }
  }
}

std::unique_ptr<std::uint16_t[]> allocate_save_area(std::size_t cells_wanted) {
  if (save_areas_fail) return nullptr;
  return std::unique_ptr<std::uint16_t[]>(new (std::nothrow) std::uint16_t[cells_wanted]);
}

int read_key(std::uint8_t* character) {
  platform::Key key = platform::wait_key();
  if (character != nullptr) *character = key.character;
  return key.scan;
}

bool key_ready() {
  return platform::console().key_ready();
}

unsigned mouse_state(int* x, int* y) {
  platform::MouseState state = platform::console().mouse_state();
  if (x != nullptr) *x = state.x;
  if (y != nullptr) *y = state.y;
  return state.buttons;
}

void message_box(const char* message, std::uint8_t attribute, bool wait) {
  // The messages name files: their control characters are shown escaped.
  const std::string shown = platform::shown_cells(message != nullptr ? message : "");
  const char* text = shown.c_str();
  // Lines are separated by '@'; the box is as wide as the longest line, at least 12.
  int lines = 1;
  int width = 0;
  int line_length = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '@') {
      ++lines;
      width = std::max(width, line_length);
      line_length = 0;
    } else {
      ++line_length;
    }
  }
  width = std::max({width, line_length, 12});

  const int height = lines + 5;
  const int box_width = width + 3;
  const int top = (24 - height) / 2;
  const int left = (79 - box_width) / 2;

  // One row and one column more than the box, for the shadow.
  const std::size_t saved_cells =
      static_cast<std::size_t>(height + 1) * static_cast<std::size_t>(box_width + 1);
  std::unique_ptr<std::uint16_t[]> saved = allocate_save_area(saved_cells);
  if (!saved) return;
  save_rect(saved.get(), top, left, top + height, left + box_width);

  draw_box(top, left, top + height - 1, left + box_width - 1, ' ', attribute, 3, attribute);
  draw_shadow(kShadowAttr, top + 1, left + 1, top + height, left + box_width);
  if (wait) put_text("PRESS A KEY", attribute, top + height - 2, left + box_width / 2 - 6);

  int row = top + 1;
  int col = left + 1;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '@') {
      ++row;
      col = left + 1;
    } else {
      put_cell(static_cast<std::uint8_t>(*p), attribute, row, col++);
    }
  }

  if (wait) {
    read_key(nullptr);
    restore_rect(saved.get(), top, left, top + height, left + box_width);
  }
}

ScopedSaveAreaFailure::ScopedSaveAreaFailure() {
  save_areas_fail = true;
}
ScopedSaveAreaFailure::~ScopedSaveAreaFailure() {
  save_areas_fail = false;
}

}  // namespace screen
