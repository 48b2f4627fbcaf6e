#pragma once

#include <array>
#include <cstdint>

namespace platform {

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;

// One cell of the text screen: a code page 437 character and a PC text attribute (high nibble
// background, low nibble foreground, bit 7 blink).
struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Where the hardware cursor stands and whether it shows.
struct Cursor {
  int row = 0;
  int col = 0;
  bool visible = false;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

// The 80 x 25 video memory. Everything that draws writes into these cells; the console shows
// them. Writes outside the screen are dropped and reads outside it give a blank cell, so no
// caller can write past the array.
class VideoCells {
 public:
  void put(int row, int col, Cell cell) {
    if (inside(row, col)) cells_[index(row, col)] = cell;
  }
  Cell get(int row, int col) const { return inside(row, col) ? cells_[index(row, col)] : Cell{}; }
  void set_attribute(int row, int col, std::uint8_t attribute) {
    if (inside(row, col)) cells_[index(row, col)].attribute = attribute;
  }
  void clear(std::uint8_t attribute = 7) { cells_.fill(Cell{' ', attribute}); }

  Cursor cursor() const { return cursor_; }
  void set_cursor(Cursor cursor) { cursor_ = cursor; }

  static bool inside(int row, int col) {
    return row >= 0 && row < kScreenRows && col >= 0 && col < kScreenCols;
  }

 private:
  static int index(int row, int col) { return row * kScreenCols + col; }
  std::array<Cell, kScreenRows * kScreenCols> cells_{};
  Cursor cursor_{};
};

// The program's one screen.
VideoCells& video_memory();

}  // namespace platform
