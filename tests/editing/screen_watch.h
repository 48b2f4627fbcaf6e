#pragma once

// A console for tests that looks at the screen each time the program waits for a key, so that a
// test can see a message box that is gone again once its key is read. Keys come from the
// headless console's script.

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless_console.h"
#include "platform/video_cells.h"

namespace editing_test {

// The screen as it stood when the program waited for a key.
struct Snapshot {
  std::vector<std::string> rows;
  std::vector<std::vector<std::uint8_t>> attributes;

  bool shows(const std::string& text) const {
    for (const std::string& row : rows)
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
  // A message box in the error colours: its prompt in attribute 79.
  bool shows_error_box() const {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const std::size_t at = rows[r].find("PRESS A KEY");
      if (at != std::string::npos && attributes[r][at] == 79) return true;
    }
    return false;
  }
};

class ScreenWatch final : public platform::Console {
 public:
  ScreenWatch() { platform::install_console(this); }
  ~ScreenWatch() override { platform::install_console(&keys_); }
  ScreenWatch(const ScreenWatch&) = delete;
  ScreenWatch& operator=(const ScreenWatch&) = delete;

  platform::HeadlessConsole& keys() { return keys_; }
  const std::vector<Snapshot>& waits() const { return waits_; }
  void forget() { waits_.clear(); }

  // The error boxes seen, and their texts (the first line inside each box).
  int error_boxes() const {
    int count = 0;
    for (const Snapshot& s : waits_) count += s.shows_error_box() ? 1 : 0;
    return count;
  }
  bool saw(const std::string& text) const {
    for (const Snapshot& s : waits_)
      if (s.shows(text)) return true;
    return false;
  }

  void present() override { keys_.present(); }
  platform::InputEvent wait_event() override {
    waits_.push_back(snapshot());
    return keys_.wait_event();
  }
  bool key_ready() override { return keys_.key_ready(); }
  platform::MouseState mouse_state() override { return keys_.mouse_state(); }
  bool mouse_present() override { return keys_.mouse_present(); }
  void set_mouse_enabled(bool enabled) override { keys_.set_mouse_enabled(enabled); }
  int video_mode() override { return keys_.video_mode(); }
  platform::MonotonicClock& clock() override { return keys_.clock(); }

 private:
  static Snapshot snapshot() {
    Snapshot s;
    for (int row = 0; row < platform::kScreenRows; ++row) {
      std::string text;
      std::vector<std::uint8_t> attributes;
      for (int col = 0; col < platform::kScreenCols; ++col) {
        const platform::Cell cell = platform::video_memory().get(row, col);
        text += static_cast<char>(cell.character);
        attributes.push_back(cell.attribute);
      }
      s.rows.push_back(text);
      s.attributes.push_back(attributes);
    }
    return s;
  }

  platform::HeadlessConsole keys_;  // installs itself first; this console then takes over
  std::vector<Snapshot> waits_;
};

}  // namespace editing_test
