#pragma once

#include <string>

#include "kit/kit.h"

namespace kit {

// What the kit holds between calls, from vv_init to vv_exit: the help file that F1 shows, the
// pointer's wanted state and the last error. The kit's one instance.
struct KitState {
  MemoryFile* help_file = nullptr;
  bool pointer_shown = true;
  bool notice_shown = false;  // on the bottom row, until the menu's next key
  std::string last_error;
};

KitState& kit_state();

// Blanks the bottom row when a notice is on it.
void clear_notice();

// Records a load or fetch error; always returns nullptr so that a failing loader can
// `return fail(...)`.
std::nullptr_t fail(std::string message);

}  // namespace kit
