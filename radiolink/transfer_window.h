#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "personality/radio_model.h"

namespace radiolink {

// How a frame number becomes a bar position: the model's own scale.
using personality::ProgressScale;

// The transfer window, rows 5 to 18, columns 23 to 56.
constexpr int kWindowTop = 5;
constexpr int kWindowLeft = 23;
constexpr int kWindowBottom = 18;
constexpr int kWindowRight = 56;
constexpr int kInstructionRow = 6;
constexpr int kTextColumn = 24;
constexpr int kBarRow = 15;
constexpr int kBarCells = 32;
constexpr int kPercentRow = 17;
constexpr int kPercentColumn = 34;
constexpr int kWarningRow = 24;

constexpr std::uint8_t kWindowAttr = 0x1E;
constexpr std::uint8_t kInstructionAttr = 0x1F;
constexpr std::uint8_t kWarningAttr = 0x9E;
constexpr std::uint8_t kClearedRowAttr = 0x17;

// Saves the screen under the window and draws it (blanks and a single frame in 0x1E). False,
// with nothing drawn, when there is no memory for the save area.
bool transfer_window_open();
// Names the file of the transfer in the middle of the window's top frame, cut to fit.
void transfer_window_title(std::string_view title);
// Restores the screen under the window and gives the save area back.
void transfer_window_close();

// Instruction lines from row 6, column 24, one a row, in 0x1F.
void draw_instructions(std::initializer_list<const char*> lines);
// The empty bar (32 cells of the medium shade) and "  0% Complete".
void draw_progress_bar();
// Fills the bar cell of frame n and writes the percentage; the screen is presented.
void progress_show(int n, ProgressScale scale);

// Waits for one key: Esc or the key left of 1 abandons (false), any other key starts (true).
bool start_key_wait();
// The same wait, telling also which key it was (its character, 0 for a key without one).
struct StartKey {
  bool go_on;
  std::uint8_t character;
};
StartKey start_key_read();

// Row 24: the warning of the clocked transfers, and the row cleared again after them.
void warning_line_show();
void warning_line_clear();

}  // namespace radiolink
