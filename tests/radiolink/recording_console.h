#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless_console.h"
#include "platform/video_cells.h"

namespace radiolink_test {

// A console for the transfer tests: a key script, and the screen as it stood at every wait for
// a key (message boxes restore the screen once their key comes, so the message is seen here).
// Installs itself and restores the null console when destroyed.
class RecordingConsole final : public platform::Console {
 public:
  RecordingConsole() {
    platform::video_memory().clear();
    platform::install_console(this);
  }
  ~RecordingConsole() override { platform::install_console(nullptr); }
  RecordingConsole(const RecordingConsole&) = delete;
  RecordingConsole& operator=(const RecordingConsole&) = delete;

  void push_key(platform::Key key) { keys_.push_back(key); }
  void push_keys(std::initializer_list<platform::Key> keys) {
    for (platform::Key key : keys) push_key(key);
  }

  // The screen text at each wait, one string of 25 x 80 characters each.
  const std::vector<std::string>& screens_at_waits() const { return screens_; }
  // True when some wait showed the text.
  bool showed(const std::string& text) const {
    for (const std::string& screen : screens_) {
      if (screen.find(text) != std::string::npos) return true;
    }
    return false;
  }
  int presents() const { return presents_; }
  // Called at every present, to watch the screen while a transfer runs.
  std::function<void()> on_present;

  void present() override {
    ++presents_;
    if (on_present) on_present();
  }
  platform::InputEvent wait_event() override {
    std::string screen;
    for (int row = 0; row < platform::kScreenRows; ++row)
      screen += platform::HeadlessConsole::row_text(row);
    screens_.push_back(screen);
    if (keys_.empty()) throw platform::ScriptExhausted();
    const platform::Key key = keys_.front();
    keys_.pop_front();
    return {platform::InputEvent::Kind::key, key, {}};
  }
  bool key_ready() override { return true; }
  platform::MouseState mouse_state() override { return {}; }
  bool mouse_present() override { return false; }
  void set_mouse_enabled(bool) override {}
  int video_mode() override { return platform::kColourTextMode; }

 private:
  std::deque<platform::Key> keys_;
  std::vector<std::string> screens_;
  int presents_ = 0;
};

}  // namespace radiolink_test
