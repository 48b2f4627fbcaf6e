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

InputEvent HeadlessConsole::wait_event() {
  if (wait_hook_) wait_hook_();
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
