#include "screen/toolkit.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless_console.h"

namespace {

using platform::HeadlessConsole;

std::vector<std::uint16_t> whole_screen() {
  std::vector<std::uint16_t> cells(25 * 80);
  screen::save_rect(cells.data(), 0, 0, 24, 79);
  return cells;
}

void fill_with_pattern() {
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      screen::put_cell(static_cast<std::uint8_t>('A' + (row + col) % 26),
                       static_cast<std::uint8_t>(row + col), row, col);
    }
  }
}

TEST(MessageBox, FilenameErrorBoxHasItsPlaceShadowAndPrompt) {
  HeadlessConsole console;
  fill_with_pattern();
  const auto before = whole_screen();
  console.push_key(platform::keys::kEnter);

  screen::message_box("ERROR: Invalid characters in filename", screen::kErrorAttr, true);

  // The screen while the box waited for its key.
  const std::vector<std::uint16_t> seen = console.screens_at_waits().back().words();
  auto at = [&](int row, int col) { return seen[static_cast<std::size_t>(row * 80 + col)]; };
  // 6 rows by 40 columns at (9, 19), double frame.
  EXPECT_EQ(at(9, 19) & 0xFF, 201);
  EXPECT_EQ(at(9, 58) & 0xFF, 187);
  EXPECT_EQ(at(14, 19) & 0xFF, 200);
  EXPECT_EQ(at(14, 58) & 0xFF, 188);
  EXPECT_EQ(at(9, 19) >> 8, 79);
  std::string prompt;
  for (int col = 33; col < 44; ++col) prompt += static_cast<char>(at(13, col) & 0xFF);
  EXPECT_EQ(prompt, "PRESS A KEY");
  std::string text;
  for (int col = 20; col < 57; ++col) text += static_cast<char>(at(10, col) & 0xFF);
  EXPECT_EQ(text, "ERROR: Invalid characters in filename");
  // Shadow: column 59 rows 10..15 and row 15 columns 20..58 in attribute 7, characters kept.
  for (int row = 10; row <= 15; ++row) EXPECT_EQ(at(row, 59) >> 8, 7) << row;
  for (int col = 20; col <= 58; ++col) EXPECT_EQ(at(15, col) >> 8, 7) << col;
  EXPECT_EQ(at(15, 30) & 0xFF, before[15 * 80 + 30] & 0xFF);
  EXPECT_NE(at(9, 59) >> 8, 7);

  EXPECT_EQ(whole_screen(), before);
}

TEST(MessageBox, ShortTextGetsTheMinimumWidth) {
  HeadlessConsole console;
  screen::message_box("Hi", 30, false);  // no wait: the box stays
  // Width 12 -> 15 columns: left = (79 - 15) / 2 = 32, top = (24 - 6) / 2 = 9.
  EXPECT_EQ(screen::read_cell(9, 32) & 0xFF, 201);
  EXPECT_EQ(screen::read_cell(9, 46) & 0xFF, 187);
  EXPECT_EQ(screen::read_cell(9, 47) & 0xFF, ' ');
  EXPECT_EQ(HeadlessConsole::text_at(10, 33, 2), "Hi");
  EXPECT_EQ(HeadlessConsole::text_at(13, 33, 11), std::string(11, ' '));  // no prompt without wait
}

TEST(MessageBox, LinesSplitAtTheSign) {
  HeadlessConsole console;
  screen::message_box("first line@second", 30, false);
  // 2 lines: H = 7, width 10 -> 12, W = 15: top = 8, left = 32.
  EXPECT_EQ(HeadlessConsole::text_at(9, 33, 10), "first line");
  EXPECT_EQ(HeadlessConsole::text_at(10, 33, 6), "second");
}

// A file name in a message may carry control characters: they show escaped, and the box is as
// wide as the text it shows.
TEST(MessageBox, ControlCharactersOfANameShowEscaped) {
  HeadlessConsole console;
  screen::message_box("Saved A\x1B[2J.vhx", 30, false);
  // "Saved A\033[2J.vhx" is 18 wide -> W = 21: top = 9, left = 29.
  EXPECT_EQ(screen::read_cell(9, 29) & 0xFF, 201);
  EXPECT_EQ(screen::read_cell(9, 49) & 0xFF, 187);
  EXPECT_EQ(HeadlessConsole::text_at(10, 30, 18), "Saved A\\033[2J.vhx");
}

TEST(MessageBox, NoSaveAreaDrawsNothingAndReadsNoKey) {
  HeadlessConsole console;
  fill_with_pattern();
  const auto before = whole_screen();
  screen::ScopedSaveAreaFailure failure;
  screen::message_box("ERROR: Cannot write file", screen::kErrorAttr, true);  // script is empty
  EXPECT_EQ(whole_screen(), before);
}

TEST(Toolkit, BoxStylesDrawTheirCorners) {
  HeadlessConsole console;
  struct Case {
    int style;
    std::uint8_t tl, h, v, br;
  };
  const Case cases[] = {{0, 218, 196, 179, 217},
                        {1, 214, 196, 186, 189},
                        {2, 213, 205, 179, 190},
                        {3, 201, 205, 186, 188},
                        {4, 32, 32, 32, 32}};
  for (const Case& c : cases) {
    platform::video_memory().clear();
    screen::draw_box(12, 40, 2, 10, '.', 0x1E, c.style, 0x1F);  // corners in any order
    EXPECT_EQ(screen::read_cell(2, 10), c.tl | 0x1F00) << c.style;
    EXPECT_EQ(screen::read_cell(2, 11) & 0xFF, c.h) << c.style;
    EXPECT_EQ(screen::read_cell(3, 10) & 0xFF, c.v) << c.style;
    EXPECT_EQ(screen::read_cell(12, 40) & 0xFF, c.br) << c.style;
    EXPECT_EQ(screen::read_cell(5, 20), '.' | 0x1E00) << c.style;
  }
  platform::video_memory().clear();
  screen::draw_box(2, 10, 12, 40, 0, 0, 9, 0x1F);  // no fill, no frame
  EXPECT_EQ(screen::read_cell(2, 10), ' ' | 0x0700);
}

TEST(Toolkit, ShadowAttrRunAndSaveRestore) {
  HeadlessConsole console;
  screen::draw_shadow(16, 7, 34, 22, 47);
  EXPECT_EQ(screen::read_cell(7, 47) >> 8, 16);
  EXPECT_EQ(screen::read_cell(22, 34) >> 8, 16);
  EXPECT_EQ(screen::read_cell(22, 47) >> 8, 16);
  EXPECT_EQ(screen::read_cell(21, 46) >> 8, 7);
  EXPECT_EQ(screen::read_cell(22, 33) >> 8, 7);

  screen::attr_run(3, 9, 5, 0x4F);
  EXPECT_EQ(screen::read_cell(3, 5) >> 8, 0x4F);
  EXPECT_EQ(screen::read_cell(3, 9) >> 8, 0x4F);
  EXPECT_EQ(screen::read_cell(3, 10) >> 8, 7);

  std::uint16_t saved[6];
  screen::put_text("abc", 0x1E, 0, 0);
  screen::put_text("def", 0x1F, 1, 0);
  screen::save_rect(saved, 0, 0, 1, 2);
  EXPECT_EQ(saved[0], 'a' | 0x1E00);
  EXPECT_EQ(saved[5], 'f' | 0x1F00);
  screen::clear_rect(0, 0, 1, 2, 0);
  screen::restore_rect(saved, 0, 0, 1, 2);
  EXPECT_EQ(HeadlessConsole::text_at(1, 0, 3), "def");
}

TEST(Toolkit, ReadKeyAndVideoMode) {
  HeadlessConsole console;
  console.push_mouse_at_cell(3, 4, platform::kMouseLeft);
  console.push_key(platform::keys::function_key(10));
  std::uint8_t ch = 99;
  EXPECT_EQ(screen::read_key(&ch), 68);
  EXPECT_EQ(ch, 0);
  int x = 0, y = 0;
  EXPECT_EQ(screen::mouse_state(&x, &y), platform::kMouseLeft);
  EXPECT_EQ(x, 32);
  EXPECT_EQ(y, 24);
  EXPECT_THROW(screen::read_key(&ch), platform::ScriptExhausted);

  console.set_video_mode(platform::kMonochromeTextMode);
  screen::detect_video_mode();
  EXPECT_EQ(screen::mono_display, 1);
  console.set_video_mode(platform::kColourTextMode);
  screen::detect_video_mode();
  EXPECT_EQ(screen::mono_display, 0);
}

}  // namespace
