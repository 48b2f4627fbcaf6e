#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/video_cells.h"

namespace platform {

// Thrown by the headless console when the program waits for input that the script does not
// hold: the test fails at once instead of hanging.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted()
      : std::runtime_error("the key script ran out while the program waited for input") {}
};

// A console for tests: a scripted queue of keys and mouse events, and the video memory to read.
// Installs itself on construction and restores the null console when destroyed.
class HeadlessConsole final : public Console {
 public:
  HeadlessConsole();
  ~HeadlessConsole() override;
  HeadlessConsole(const HeadlessConsole&) = delete;
  HeadlessConsole& operator=(const HeadlessConsole&) = delete;

  // Script.
  void push_key(Key key) { push_event(InputEvent{InputEvent::Kind::key, key, {}}); }
  void push_keys(std::initializer_list<Key> keys);
  // Types each character with the key that gives it (letters, digits, punctuation, space).
  void type(std::string_view text);
  // A mouse report at a cell (row, col) with the given buttons held.
  void push_mouse_at_cell(int row, int col, unsigned buttons);
  void push_mouse(MouseState state) { push_event(InputEvent{InputEvent::Kind::mouse, {}, state}); }
  // The user waits this long before the next event of the script. The console's clock stands
  // still otherwise.
  void push_pause(std::uint64_t milliseconds) { pause_ns_ += milliseconds * 1'000'000; }
  std::size_t pending() const { return script_.size(); }
  // Called each time the program waits for input, before the next event is taken: a test looks
  // at the screen or the files as they stand then.
  void set_wait_hook(std::function<void()> hook) { wait_hook_ = std::move(hook); }

  void set_mouse_present(bool present) { mouse_present_ = present; }
  void set_video_mode(int mode) { video_mode_ = mode; }

  // What the screen shows.
  static std::string row_text(int row);
  static std::string text_at(int row, int col, int length);
  static Cell cell(int row, int col) { return video_memory().get(row, col); }
  int key_reads() const { return key_reads_; }

  // Console.
  void present() override {}
  InputEvent wait_event() override;
  bool key_ready() override;
  MouseState mouse_state() override { return mouse_; }
  bool mouse_present() override { return mouse_present_; }
  void set_mouse_enabled(bool enabled) override { mouse_enabled_ = enabled; }
  bool mouse_enabled() const { return mouse_enabled_; }
  int video_mode() override { return video_mode_; }
  MonotonicClock& clock() override { return clock_; }

 private:
  struct ScriptClock final : MonotonicClock {
    std::uint64_t now = 0;
    std::uint64_t now_ns() override { return now; }
  };
  struct Step {
    InputEvent event;
    std::uint64_t pause_ns = 0;  // before the event
  };
  void push_event(InputEvent event) {
    script_.push_back(Step{event, pause_ns_});
    pause_ns_ = 0;
  }

  std::deque<Step> script_;
  std::function<void()> wait_hook_;
  std::uint64_t pause_ns_ = 0;
  ScriptClock clock_;
  MouseState mouse_{};
  bool mouse_present_ = false;
  bool mouse_enabled_ = true;
  int video_mode_ = kColourTextMode;
  int key_reads_ = 0;
};

}  // namespace platform
