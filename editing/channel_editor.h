#pragma once

#include "kit/kit.h"

// The channel editor: the form "scan_edit" on which the technician builds or changes one
// personality file (16 channels and the general options, with the option screens beside it).

namespace editing {

// The help line the editor shows on the bottom row while its form runs.
inline constexpr char kEditorHelpLine[] =
    "   F1 = Help|F10 = Done|ESC = Exit|SPACE = Option ON/OFF|TAB = Go to options   ";

// Edits the personality file at `path`: starts from the defaults of a new personality (its band
// split from `setup_band_split`), reads the file over them when it exists, runs "scan_edit" and
// writes the whole personality back to `path` only when the form ends with Done. A write that
// fails shows "ERROR: Cannot write file" and leaves the old file as it was. The form is fetched
// through kit::program_handles(). Afterwards the bottom row is blank, grey on black, or after a
// save says "NAME.vhx saved" until the menu's next key. Exit with changes asks first
// ("Discard the changes to NAME.vhx (Y/N)?", the form "discard_changes").
void edit_personality(const char* path, const char* setup_band_split);

// The edit under way, for the editor's Program Radio: the file as it was opened (empty when no
// edit runs), whether the editor holds changes that file does not, and a save of them as Done
// makes it (false after "ERROR: Cannot write file"; afterwards the editor holds no changes).
const char* edited_path();
bool edit_has_changes();
bool save_edit();

// The area of the form "discard_changes".
const kit::DataType& discard_question_type();

}  // namespace editing
