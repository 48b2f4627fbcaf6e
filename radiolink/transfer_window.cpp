#include "radiolink/transfer_window.h"

#include <cstdio>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/keys.h"
#include "platform/shown_text.h"
#include "screen/toolkit.h"

namespace radiolink {
namespace {

constexpr int kWindowRows = kWindowBottom - kWindowTop + 1;
constexpr int kWindowCols = kWindowRight - kWindowLeft + 1;
static_assert(kWindowRows * kWindowCols == 476, "14 x 34 cells, 952 bytes");

constexpr std::uint8_t kMediumShade = 0xB1;
constexpr std::uint8_t kFullBlock = 0xDB;
constexpr int kSingleFrame = 0;

// 19 blanks, the words, 15 blanks: 81 characters, of which the row shows 80.
constexpr char kWarning[] =
    "                   WARNING: IF ROUTINE FAILS, REBOOT YOUR COMPUTER               ";
static_assert(sizeof kWarning - 1 == 81);

// The screen under the open window.
std::unique_ptr<std::uint16_t[]> saved_area;

}  // namespace

bool transfer_window_open() {
  saved_area = screen::allocate_save_area(kWindowRows * kWindowCols);
  if (!saved_area) return false;
  screen::save_rect(saved_area.get(), kWindowTop, kWindowLeft, kWindowBottom, kWindowRight);
  screen::draw_box(kWindowTop, kWindowLeft, kWindowBottom, kWindowRight, ' ', kWindowAttr,
                   kSingleFrame, kWindowAttr);
  return true;
}

void transfer_window_title(std::string_view title) {
  constexpr std::size_t kRoom = kWindowCols - 4;  // a corner and a frame cell either side
  // A file name from the directory: its control characters are shown escaped.
  std::string text(1, ' ');
  text += platform::shown_cells(title).substr(0, kRoom - 2);
  text += ' ';
  const int col = kWindowLeft + (kWindowCols - static_cast<int>(text.size())) / 2;
  screen::put_text(text.c_str(), kWindowAttr, kWindowTop, col);
}

void transfer_window_close() {
  if (!saved_area) return;
  screen::restore_rect(saved_area.get(), kWindowTop, kWindowLeft, kWindowBottom, kWindowRight);
  saved_area.reset();
  platform::console().present();
}

void draw_instructions(std::initializer_list<const char*> lines) {
  int row = kInstructionRow;
  for (const char* line : lines) screen::put_text(line, kInstructionAttr, row++, kTextColumn);
}

void draw_progress_bar() {
  for (int cell = 0; cell < kBarCells; ++cell)
    screen::put_cell(kMediumShade, kWindowAttr, kBarRow, kTextColumn + cell);
  screen::put_text("  0% Complete", kInstructionAttr, kPercentRow, kPercentColumn);
  platform::console().present();
}

void progress_show(int n, ProgressScale scale) {
  const int cell = (scale.numerator * n) / scale.denominator;
  screen::put_cell(kFullBlock, kWindowAttr, kBarRow, kTextColumn + cell);
  const int percent = static_cast<int>(static_cast<double>(cell) / kBarCells * 100.0) % 256;
  char text[8];
  std::snprintf(text, sizeof text, "%-3d", percent);
  text[3] = '\0';
  screen::put_text(text, kWindowAttr, kPercentRow, kPercentColumn);
  platform::console().present();
}

bool start_key_wait() {
  return start_key_read().go_on;
}

StartKey start_key_read() {
  std::uint8_t character = 0;
  const int scan = screen::read_key(&character);
  return {scan != platform::scan::kEsc && scan != platform::scan::kBackquote, character};
}

void warning_line_show() {
  char row[81];
  for (int col = 0; col < 80; ++col) row[col] = kWarning[col];
  row[80] = '\0';
  screen::put_text(row, kWarningAttr, kWarningRow, 0);
  platform::console().present();
}

void warning_line_clear() {
  screen::clear_rect(kWarningRow, 0, kWarningRow, 78, kClearedRowAttr);
}

}  // namespace radiolink
