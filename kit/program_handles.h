#pragma once

#include "kit/kit.h"
#include "screen/toolkit.h"

namespace kit {

// The kit objects that the program holds for its whole run, set up by the main program and used
// by every command that fetches a form: the help file, the text file (varnholt.txt), the open
// form library and the function list through which the library reaches the program's callbacks.
struct ProgramHandles {
  MemoryFile* help_file = nullptr;
  MemoryFile* text_file = nullptr;
  Library* form_library = nullptr;
  const FunctionEntry* function_list = nullptr;
};

// The program's one set of handles.
inline ProgramHandles& program_handles() {
  static ProgramHandles handles;
  return handles;
}

// Fetches a form of the program's library with its data and memory file, runs it and frees it.
// Returns its end code; a form that cannot be had says "ERROR: Cannot open program window" and
// counts as abandoned.
inline int run_program_form(const char* name, DataArea data, MemoryFile* memory_file) {
  const ProgramHandles& handles = program_handles();
  Form* form = dl_fmget(name, data, handles.function_list, memory_file, handles.form_library);
  if (form == nullptr) {
    screen::message_box("ERROR: Cannot open program window", screen::kErrorAttr, true);
    return kAbandoned;
  }
  const int code = fm_proc(0, form);
  fm_free(form);
  return code;
}

}  // namespace kit
