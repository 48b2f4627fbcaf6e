#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// The screen as it stood at one wait for input.
struct ScreenShot {
  std::vector<std::string> rows;  // the characters of each row
  std::vector<Cell> cells;        // row by row
  Cursor cursor;

  Cell cell(int row, int col) const {
    return cells[static_cast<std::size_t>(row * kScreenCols + col)];
  }
  std::uint8_t attribute(int row, int col) const { return cell(row, col).attribute; }
  std::string text_at(int row, int col, int length) const {
    return rows[static_cast<std::size_t>(row)].substr(static_cast<std::size_t>(col),
                                                      static_cast<std::size_t>(length));
  }
  // Every row, each ended by a newline.
  std::string text() const;
  // Every cell as a word, character low and attribute high, as the screen's saved blocks hold them.
  std::vector<std::uint16_t> words() const;
  // Whether one of the rows shows the text.
  bool shows(std::string_view text) const;
};

// A console for tests: a scripted queue of keys and mouse events, the video memory to read, and
// the screen as it stood at every wait for input (a message box is gone again once its key came,
// so it is seen there). Installs itself on construction and restores the null console when
// destroyed.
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

  void set_mouse_present(bool present) { mouse_present_ = present; }
  void set_video_mode(int mode) { video_mode_ = mode; }

  // What the screen shows.
  static std::string row_text(int row);
  static std::string text_at(int row, int col, int length);
  static Cell cell(int row, int col) { return video_memory().get(row, col); }
  int key_reads() const { return key_reads_; }
  // How often the program asked whether a key is ready instead of waiting for one.
  int key_polls() const { return key_polls_; }

  // The screen at every wait, oldest first. A benchmark or an endless script turns the record off.
  const std::vector<ScreenShot>& screens_at_waits() const { return screens_; }
  void keep_screens(bool keep) { keep_screens_ = keep; }
  void forget_screens() { screens_.clear(); }
  // How many waits showed the text; whether one did; the last wait's screen as text.
  int waits_showing(std::string_view text) const;
  bool showed(std::string_view text) const { return waits_showing(text) > 0; }
  std::string last_screen() const {
    return screens_.empty() ? std::string() : screens_.back().text();
  }
  // The screen as it stands now.
  static ScreenShot screen_now();

  // Once the script is used up, answer up to `limit` more waits with Esc (which leaves every
  // form, window and box) instead of failing, and count them: a script whose input may bring an
  // extra message box still ends.
  void answer_esc_when_done(int limit) { esc_limit_ = limit; }
  int extra_escs() const { return extra_escs_; }

  // Called at every present, and at every wait once its screen is recorded and before the
  // script is read (a hook may push the key to read).
  std::function<void()> on_present;
  std::function<void()> on_wait;
  int presents() const { return presents_; }
  // Every switch of the mouse the program asked for, in order.
  std::vector<bool> mouse_switches;

  // Console.
  void present() override;
  InputEvent wait_event() override;
  bool key_ready() override;
  MouseState mouse_state() override { return mouse_; }
  bool mouse_present() override { return mouse_present_; }
  void set_mouse_enabled(bool enabled) override;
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
  std::uint64_t pause_ns_ = 0;
  ScriptClock clock_;
  MouseState mouse_{};
  bool mouse_present_ = false;
  bool mouse_enabled_ = true;
  int video_mode_ = kColourTextMode;
  int key_reads_ = 0;
  int key_polls_ = 0;
  std::vector<ScreenShot> screens_;
  bool keep_screens_ = true;
  int esc_limit_ = 0;
  int extra_escs_ = 0;
  int presents_ = 0;
};

}  // namespace platform
