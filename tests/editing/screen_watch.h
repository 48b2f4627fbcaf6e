#pragma once

// The headless console seen as the editing tests look at it: the screen at every wait for a key
// (a message box is gone again once its key is read) and the error boxes among them.

#include <string>
#include <vector>

#include "platform/headless_console.h"

namespace editing_test {

using Snapshot = platform::ScreenShot;

// A message box in the error colours: its prompt in attribute 79.
inline bool shows_error_box(const Snapshot& s) {
  for (int row = 0; row < platform::kScreenRows; ++row) {
    const std::size_t at = s.rows[static_cast<std::size_t>(row)].find("PRESS A KEY");
    if (at != std::string::npos && s.attribute(row, static_cast<int>(at)) == 79) return true;
  }
  return false;
}

class ScreenWatch {
 public:
  platform::HeadlessConsole& keys() { return console_; }
  const std::vector<Snapshot>& waits() const { return console_.screens_at_waits(); }
  void forget() { console_.forget_screens(); }

  int error_boxes() const {
    int count = 0;
    for (const Snapshot& s : waits()) count += shows_error_box(s) ? 1 : 0;
    return count;
  }
  bool saw(const std::string& text) const { return console_.showed(text); }

 private:
  platform::HeadlessConsole console_;
};

}  // namespace editing_test
