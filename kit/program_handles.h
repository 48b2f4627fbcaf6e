#pragma once

#include "kit/kit.h"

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

}  // namespace kit
