// screen_demo: shows the text screen toolkit in a real terminal.
//
//   screen_demo         the five box styles, code page 437 and sample colours; a key shows an
//                       error box, and a key on the box ends the program
//   screen_demo --keys  echoes each key as its scan code and character, and the mouse; F10 ends
//
// The layout is fixed so that the terminal tests can find things: the glyph of code c stands
// at row 8 + c / 16, column 2 + 2 * (c % 16); the colour samples stand at column 46 of rows
// 8 to 12; the key echo is on row 2 and the mouse on row 4.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/keys.h"
#include "platform/terminal_console.h"
#include "platform/video_cells.h"
#include "screen/toolkit.h"

namespace {

constexpr std::uint8_t kTitleAttr = 0x1F;  // bright white on blue
constexpr std::uint8_t kTextAttr = 0x07;
constexpr int kTableRow = 8;
constexpr int kTableCol = 2;
constexpr int kSampleCol = 46;
constexpr std::uint8_t kSampleAttrs[] = {79, 30, 113, 126, 0x9E};

void put_line(int row, const std::string& text, std::uint8_t attribute) {
  screen::clear_rect(row, 0, row, platform::kScreenCols - 1, kTextAttr);
  screen::put_text(text.c_str(), attribute, row, 0);
}

void draw_pictures() {
  screen::clear_rect(0, 0, platform::kScreenRows - 1, platform::kScreenCols - 1, kTextAttr);
  put_line(0, " screen_demo: box styles, code page 437, colours. Press a key. ", kTitleAttr);
  for (int style = 0; style < 5; ++style) {
    const int left = 1 + style * 13;
    screen::draw_box(2, left, 6, left + 11, ' ', kTextAttr, style, 0x0B);
    const std::string label = "style " + std::to_string(style);
    screen::put_text(label.c_str(), kTextAttr, 4, left + 2);
  }
  for (int code = 0; code < 256; ++code) {
    screen::put_cell(static_cast<std::uint8_t>(code), kTextAttr, kTableRow + code / 16,
                     kTableCol + 2 * (code % 16));
  }
  for (int row = 0; row < 16; ++row) {
    const char digit = "0123456789ABCDEF"[row];
    screen::put_cell(static_cast<std::uint8_t>(digit), 0x08, kTableRow + row, 0);
  }
  int row = kTableRow;
  for (std::uint8_t attribute : kSampleAttrs) {
    const std::string label = "attr " + std::to_string(attribute);
    screen::put_text(label.c_str(), kTextAttr, row, 38);
    screen::put_text(" Sample text ", attribute, row, kSampleCol);
    ++row;
  }
  platform::video_memory().set_cursor(platform::Cursor{});
}

int show_pictures() {
  draw_pictures();
  std::uint8_t character = 0;
  screen::read_key(&character);
  screen::message_box("ERROR: Invalid characters in filename", screen::kErrorAttr, true);
  return 0;
}

int echo_keys() {
  screen::clear_rect(0, 0, platform::kScreenRows - 1, platform::kScreenCols - 1, kTextAttr);
  put_line(0, " screen_demo --keys: each key shows its scan code and character. F10 ends. ",
           kTitleAttr);
  put_line(2, "key #0", kTextAttr);
  put_line(4, "mouse none yet", kTextAttr);
  platform::video_memory().set_cursor(platform::Cursor{6, 0, true});
  int count = 0;
  for (;;) {
    const platform::InputEvent event = platform::console().wait_event();
    if (event.kind == platform::InputEvent::Kind::mouse) {
      put_line(4,
               "mouse x=" + std::to_string(event.mouse.x) + " y=" + std::to_string(event.mouse.y) +
                   " buttons=" + std::to_string(event.mouse.buttons),
               kTextAttr);
      continue;
    }
    ++count;
    put_line(2,
             "key #" + std::to_string(count) + " scan=" + std::to_string(event.key.scan) +
                 " char=" + std::to_string(event.key.character),
             kTextAttr);
    if (event.key == platform::keys::function_key(10)) return 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool keys_mode = argc > 1 && std::strcmp(argv[1], "--keys") == 0;
  if (argc > 1 && !keys_mode) {
    std::fprintf(stderr, "usage: screen_demo [--keys]\n");
    return 2;
  }
  std::string reason;
  std::unique_ptr<platform::Console> terminal = platform::make_terminal_console(&reason);
  if (terminal == nullptr) {
    std::fprintf(stderr, "screen_demo: %s\n", reason.c_str());
    return 2;
  }
  platform::install_console(terminal.get());
  screen::detect_video_mode();
  const int status = keys_mode ? echo_keys() : show_pictures();
  platform::install_console(nullptr);
  return status;
}
