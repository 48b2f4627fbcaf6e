#pragma once

#include "kit/kit.h"

namespace shell {

// The name typed into the form "filename": 8 characters and the NUL, with room behind it for
// ".vhx".
struct NewFileName {
  char name[13];
};

const kit::DataType& new_file_name_type();

// Menu entries: the channel editor on a chosen or a new personality file, and deleting one.
int open_filename();
int new_filename();
int delete_filename();

// 1 when every character of the name is 'A' to 'Z', '0' to '9' or '_' (an empty name too);
// otherwise the message box "ERROR: Invalid characters in filename" and 0.
int validate_file(const char* text);
// The same rule without the box: its message, or nullptr when the name passes.
const char* file_name_refusal(const char* text);

}  // namespace shell
