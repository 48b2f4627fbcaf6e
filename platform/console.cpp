#include "platform/console.h"

#include "platform/video_cells.h"

namespace platform {
namespace {

class NullConsole final : public Console {
 public:
  void present() override {}
  InputEvent wait_event() override { return InputEvent{InputEvent::Kind::key, keys::kEsc, {}}; }
  bool key_ready() override { return true; }
  MouseState mouse_state() override { return {}; }
  bool mouse_present() override { return false; }
  void set_mouse_enabled(bool) override {}
  int video_mode() override { return kColourTextMode; }
};

NullConsole null_console;
Console* installed_console = &null_console;

}  // namespace

VideoCells& video_memory() {
  static VideoCells cells;
  return cells;
}

Console& console() {
  return *installed_console;
}

void install_console(Console* console) {
  installed_console = console != nullptr ? console : &null_console;
}

Key wait_key() {
  for (;;) {
    InputEvent event = console().wait_event();
    if (event.kind == InputEvent::Kind::key) return event.key;
  }
}

}  // namespace platform
