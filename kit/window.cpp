/*
 * Shows the window's panel until a key or left click ends it, returning the key's scan code, or 0
 * for a click, null window or failed save.
 */
#include "kit/objects.h"
#include "kit/panel.h"
#include "platform/console.h"

namespace kit {

int wn_proc(Window* window) {
  if (window == nullptr) return 0;
  SavedScreen saved(window->def.panel.extent);
  if (!saved.ok()) return 0;
  hide_cursor();
  draw_panel(window->def.panel);
  for (;;) {
    platform::InputEvent event = platform::console().wait_event();
    if (event.kind == platform::InputEvent::Kind::key) return event.key.scan;
    if ((event.mouse.buttons & platform::kMouseLeft) != 0) return 0;
  }
}

}  // namespace kit
