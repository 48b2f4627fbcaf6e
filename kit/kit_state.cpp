/*
 * Keeps the one state object that the kit's calls share and the routines that change it. A failing
 * call leaves its message there through fail or fail_on_exception, and last_error reads it back.
 * show_notice and clear_notice pass a flag between them, so the bottom row is blanked only while a
 * notice stands on it. vv_init puts the state at its starting values and vv_exit gives the help
 * file back.
 */
#include "kit/kit_state.h"

#include <new>
#include <string>
#include <utility>

#include "kit/panel.h"
#include "platform/console.h"
#include "platform/video_cells.h"
#include "platform/shown_text.h"
#include "screen/toolkit.h"

namespace kit {

KitState& kit_state() {
  static KitState state;
  return state;
}

std::nullptr_t fail(std::string message) {
  kit_state().last_error = std::move(message);
  return nullptr;
}

std::nullptr_t fail_on_exception(const char* call, const std::exception* error) noexcept {
  std::string& last_error = kit_state().last_error;
  try {
    // A null error stands for an exception not derived from std::exception, which has no text to
    // offer.
    const char* what = error == nullptr                                        ? "failed"
                       : dynamic_cast<const std::bad_alloc*>(error) != nullptr ? "out of memory"
                                                                               : error->what();
    // Joining the strings may itself run out of memory, hence the catch below.
    last_error = std::string(call) + ": " + what;
  } catch (...) {
    // Too short to need memory of its own.
    last_error = "out of memory";
  }
  return nullptr;
}

const std::string& last_error() {
  return kit_state().last_error;
}

namespace {
constexpr int kNoticeRow = platform::kScreenRows - 1;
}  // namespace

void show_notice(const char* text) {
  // The notices name files: their control characters are shown escaped.
  std::string line(1, ' ');
  line += platform::shown_cells(text != nullptr ? text : "");
  // Pads or cuts the line to the full row width, so nothing of a longer earlier notice remains.
  line.resize(static_cast<std::size_t>(platform::kScreenCols), ' ');
  screen::put_text(line.c_str(), screen::kNoticeAttr, kNoticeRow, 0);
  kit_state().notice_shown = true;
}

void clear_notice() {
  KitState& state = kit_state();
  if (!state.notice_shown) return;
  screen::clear_rect(kNoticeRow, 0, kNoticeRow, platform::kScreenCols - 1, screen::kShadowAttr);
  state.notice_shown = false;
}

bool vv_init() {
  KitState& state = kit_state();
  state.help_file = nullptr;
  state.pointer_shown = true;
  state.notice_shown = false;
  state.last_error.clear();
  return true;
}

void vv_exit() {
  KitState& state = kit_state();
  if (state.help_file != nullptr) mf_free(state.help_file);
  state.help_file = nullptr;
  platform::console().set_mouse_enabled(true);
  hide_cursor();
}

void vs_clr() {
  platform::video_memory().clear(7);
  platform::video_memory().set_cursor(platform::Cursor{0, 0, false});
}

}  // namespace kit
