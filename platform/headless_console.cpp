#include "platform/headless_console.h"

namespace platform {

HeadlessConsole::HeadlessConsole() {
  video_memory().clear();
  video_memory().set_cursor(Cursor{});
  install_console(this);
}

HeadlessConsole::~HeadlessConsole() {
  install_console(nullptr);
}

void HeadlessConsole::push_keys(std::initializer_list<Key> keys) {
  for (Key key : keys) push_key(key);
}

void HeadlessConsole::type(std::string_view text) {
  for (char c : text) {
    if (auto key = key_for_character(c)) push_key(*key);
  }
}

void HeadlessConsole::push_mouse_at_cell(int row, int col, unsigned buttons) {
  push_mouse(MouseState{col * kMouseUnitsPerCell, row * kMouseUnitsPerCell, buttons});
}

std::string HeadlessConsole::row_text(int row) {
  return text_at(row, 0, kScreenCols);
}

std::string HeadlessConsole::text_at(int row, int col, int length) {
  std::string text;
  for (int c = col; c < col + length; ++c)
    text += static_cast<char>(video_memory().get(row, c).character);
  return text;
}

std::string ScreenShot::text() const {
  std::string text;
  for (const std::string& row : rows) {
    text += row;
    text += '\n';
  }
  return text;
}

std::vector<std::uint16_t> ScreenShot::words() const {
  std::vector<std::uint16_t> words;
  for (const Cell& cell : cells)
    words.push_back(static_cast<std::uint16_t>(cell.character | cell.attribute << 8));
  return words;
}

bool ScreenShot::shows(std::string_view text) const {
  for (const std::string& row : rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

ScreenShot HeadlessConsole::screen_now() {
  ScreenShot shot;
  for (int row = 0; row < kScreenRows; ++row) {
    shot.rows.push_back(row_text(row));
    for (int col = 0; col < kScreenCols; ++col) shot.cells.push_back(video_memory().get(row, col));
  }
  shot.cursor = video_memory().cursor();
  return shot;
}

int HeadlessConsole::waits_showing(std::string_view text) const {
  int count = 0;
  for (const ScreenShot& shot : screens_) count += shot.shows(text) ? 1 : 0;
  return count;
}

void HeadlessConsole::present() {
  ++presents_;
  if (on_present) on_present();
}

void HeadlessConsole::set_mouse_enabled(bool enabled) {
  mouse_switches.push_back(enabled);
  mouse_enabled_ = enabled;
}

InputEvent HeadlessConsole::wait_event() {
  if (keep_screens_) screens_.push_back(screen_now());
  if (on_wait) on_wait();
  if (script_.empty() && extra_escs_ < esc_limit_) {
    ++extra_escs_;
    return InputEvent{InputEvent::Kind::key, keys::kEsc, {}};
  }
  if (script_.empty()) throw ScriptExhausted();
  const Step step = script_.front();
  script_.pop_front();
  clock_.now += step.pause_ns;
  const InputEvent& event = step.event;
  if (event.kind == InputEvent::Kind::mouse) {
    mouse_ = event.mouse;
  } else {
    ++key_reads_;
  }
  return event;
}

bool HeadlessConsole::key_ready() {
  ++key_polls_;
  if (!script_.empty() && script_.front().event.kind == InputEvent::Kind::mouse) {
    mouse_ = script_.front().event.mouse;
    script_.pop_front();
    return false;  // one mouse report per poll, as a driver read would see it
  }
  // An empty script reports a key so that the next read fails the test instead of polling
  // forever.
  return true;
}

}  // namespace platform
