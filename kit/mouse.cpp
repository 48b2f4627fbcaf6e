#include "kit/kit.h"
#include "kit/kit_state.h"
#include "platform/console.h"

namespace kit {

// The pointer is the terminal's own; the kit only keeps whether the program wants it shown.
void mouse_hide() {
  kit_state().pointer_shown = false;
}

void mouse_show() {
  kit_state().pointer_shown = true;
}

bool mouse_shown() {
  return kit_state().pointer_shown;
}

void mouse_shutdown() {
  kit_state().pointer_shown = false;
  platform::console().set_mouse_enabled(false);
}

void mouse_restart() {
  platform::console().set_mouse_enabled(true);
  kit_state().pointer_shown = true;
}

}  // namespace kit
