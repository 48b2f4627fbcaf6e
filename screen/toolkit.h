#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace screen {

// 1 when the BIOS video mode is 7 (monochrome); set by detect_video_mode.
extern std::uint8_t mono_display;

// Attributes that callers use.
constexpr std::uint8_t kErrorAttr = 79;   // bright white on red
constexpr std::uint8_t kNoticeAttr = 30;  // yellow on blue, " Routine complete"
constexpr std::uint8_t kShadowAttr = 7;   // grey on black
constexpr std::uint8_t kWindowAttr = 0x1F;  // bright white on blue, as the forms' windows

// Asks the console for the video mode and sets mono_display.
void detect_video_mode();

// Cells. Coordinates are (row, col) from 0; rectangles inclusive. Cells outside the screen are
// left alone.
void put_cell(std::uint8_t character, std::uint8_t attribute, int row, int col);
void put_text(const char* text, std::uint8_t attribute, int row, int col);
void set_attr(std::uint8_t attribute, int row, int col);
void attr_run(int row, int col1, int col2, std::uint8_t attribute);
// The cell as a word: character in the low byte, attribute in the high byte.
std::uint16_t read_cell(int row, int col);
void fill_rect(int row1, int col1, int row2, int col2, std::uint8_t character,
               std::uint8_t attribute);
void clear_rect(int row1, int col1, int row2, int col2, std::uint8_t attribute);
void draw_frame(int row1, int col1, int row2, int col2, std::uint8_t horizontal,
                std::uint8_t vertical, std::uint8_t top_left, std::uint8_t top_right,
                std::uint8_t bottom_left, std::uint8_t bottom_right, std::uint8_t attribute);
// Style 0 single, 1 double sides, 2 double top and bottom, 3 double, 4 blank border; any other
// style draws no frame. A fill character of 0 leaves the inside alone.
void draw_box(int row1, int col1, int row2, int col2, std::uint8_t fill_character,
              std::uint8_t fill_attribute, int style, std::uint8_t frame_attribute);
void draw_shadow(std::uint8_t attribute, int row1, int col1, int row2, int col2);

// Saved rectangles: (rows x cols) words in row-major order, character low, attribute high.
void save_rect(std::uint16_t* buffer, int row1, int col1, int row2, int col2);
void restore_rect(const std::uint16_t* buffer, int row1, int col1, int row2, int col2);

// Memory for a screen save area, or nullptr when it cannot be had (callers then give up as
// their screens say).
std::unique_ptr<std::uint16_t[]> allocate_save_area(std::size_t cells);

// Keyboard and mouse.
// Waits for a key; stores its character and returns its scan code.
int read_key(std::uint8_t* character);
bool key_ready();
// The mouse position in 8 units per cell; returns the button bits.
unsigned mouse_state(int* x, int* y);

// The centred boxed message; "@" separates lines. With wait set it shows "PRESS A KEY", waits
// for a key and restores the screen under it.
void message_box(const char* text, std::uint8_t attribute, bool wait);

// For tests: while one of these lives, allocate_save_area fails.
class ScopedSaveAreaFailure {
 public:
  ScopedSaveAreaFailure();
  ~ScopedSaveAreaFailure();
  ScopedSaveAreaFailure(const ScopedSaveAreaFailure&) = delete;
  ScopedSaveAreaFailure& operator=(const ScopedSaveAreaFailure&) = delete;
};

}  // namespace screen
