#pragma once

// The callbacks of personality editing that the function list names, in the forms kit's
// signature. The field checks are plain functions of the field's text (editing/validators.h);
// the function list hands them to the kit as kit::field_check<...>.

#include <string>
#include <vector>

#include "editing/validators.h"
#include "kit/kit.h"

namespace editing {

// Buttons and keys of the channel editor's form: Done (F10) ends it accepted, Exit (Esc) ends it
// abandoned.
int save_data(kit::CallContext& call);
int cancel_data(kit::CallContext& call);

// The channel editor's row tools (F5, F6, F8): copy the current channel, put the copy into the
// current channel (its number stays), clear it ("CHAN n", no frequencies, tones NONE, flags off).
// Each returns 0 and goes on; a channel that a field check refuses is left as it was.
int copy_channel(kit::CallContext& call);
int put_channel(kit::CallContext& call);
int clear_channel(kit::CallContext& call);

// The channel editor's Import CSV (F7): asks for a CSV file of the working directory and, for a
// CHIRP list, the first location; shows what its rows give (refused rows and changed names with
// their lines) and puts the channels in on Y, through the field checks. `tone_table` holds the
// tone code table's texts (editing::tone_texts). Returns 0 and goes on; Esc changes nothing.
int import_csv(kit::CallContext& call, const std::vector<std::string>& tone_table);
// The area of the form "import_csv_from".
const kit::DataType& import_from_type();

// The option screens (forms "scan_opt", "power_opt", "vt_opt"); each returns 1.
int scan_option_scr(kit::CallContext& call);
int power_opt_scr(kit::CallContext& call);
int veil_tone_scr(kit::CallContext& call);

}  // namespace editing
