#pragma once

#include "kit/kit.h"
#include "personality/personality.h"

namespace editing {

// The edit that the channel editor is running: its form, its file and the personality as it was
// loaded, against which Exit tells whether there are changes to lose. The program's one edit.
struct EditSession {
  kit::Form* form = nullptr;  // "scan_edit" while it runs, else null
  const char* path = nullptr;
  personality::Personality as_loaded{};
};

EditSession& edit_session();

}  // namespace editing
