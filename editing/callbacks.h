#pragma once

// The callbacks of personality editing that the function list names, in the forms kit's
// signature. The validators take the field's text from the call; each also exists as a plain
// function of the text (editing/validators.h).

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

// The option screens (forms "scan_opt", "power_opt", "vt_opt"); each returns 1.
int scan_option_scr(kit::CallContext& call);
int power_opt_scr(kit::CallContext& call);
int veil_tone_scr(kit::CallContext& call);

// Field checks: 1 accepts the text, 0 refuses it after its message box.
int name_validate(kit::CallContext& call);
int scan_wait_val(kit::CallContext& call);
int scan_delay_val(kit::CallContext& call);
int look_back_val(kit::CallContext& call);
int ps_delay_val(kit::CallContext& call);
int ps_on_val(kit::CallContext& call);
int ps_off_val(kit::CallContext& call);
int tone_val(kit::CallContext& call);
int tx_validate(kit::CallContext& call);
int rx_validate(kit::CallContext& call);

}  // namespace editing
