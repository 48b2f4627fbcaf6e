#pragma once

#include <string>

#include "kit/kit.h"

namespace shell {

// The name typed into the form "filename": 8 characters and the NUL, with room behind it for
// ".vhx".
struct NewFileName {
  char name[13];
};

const kit::DataType& new_file_name_type();

// Menu entries: the channel editor on a chosen or a new personality file, and deleting one.
// Deleting moves the file into deleted/ (see move_to_deleted), so a wrong choice loses nothing.
int open_filename();
int new_filename();
int delete_filename();

// The folder of the working directory that deleted personality files are moved into.
inline constexpr char kDeletedFolder[] = "deleted";

// What a delete did: the file moved into deleted/, or why it stays where it is.
struct DeleteOutcome {
  bool moved = false;
  std::string why_kept;  // "deleted/ is not a folder", "deleted/ is a link", ...
};

// Moves the file of the working directory into deleted/, made when missing; an older file of
// that name there is replaced. Not moved, with the file left where it was and the reason said,
// when deleted/ is not a folder of the working directory (a link to one included: the file
// would land wherever it points), cannot be made or written, or the file cannot be moved.
DeleteOutcome move_to_deleted(const char* name);

// 1 when every character of the name is 'A' to 'Z', '0' to '9' or '_' (an empty name too);
// otherwise the message box "ERROR: Invalid characters in filename" and 0.
int validate_file(const char* text);
// The same rule without the box: its message, or nullptr when the name passes.
const char* file_name_refusal(const char* text);

}  // namespace shell
