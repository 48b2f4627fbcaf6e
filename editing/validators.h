#pragma once

// The field checks of the personality forms. Each takes the field's text as the user typed it,
// accepts it (1) or shows one error message box and refuses it (0). They never change the text
// and keep no state. The frequency checks read the band split of the personality being edited.

namespace editing {

// A channel label: only space, "_", "A" to "Z" and "0" to "9".
int name_validate(const char* text);
// Scan wait, seconds: 0.5 to 10.0 in steps of 0.5.
int scan_wait_val(const char* text);
// Scan speed, milliseconds: 10 to 4000.
int scan_delay_val(const char* text);
// Scan look back, seconds: 0.25 to 4.0 in steps of 0.25.
int look_back_val(const char* text);
// Power save delay, seconds: 1 to 8.
int ps_delay_val(const char* text);
// Power save on time, milliseconds: 100 to 3200.
int ps_on_val(const char* text);
// Power save off time, milliseconds: 50 to 200.
int ps_off_val(const char* text);
// A VT tone, Hz: 0 (no tone) or 55.0 to 260.0 in steps of 0.1.
int tone_val(const char* text);
// A transmit or receive frequency, MHz: empty or 0 (not programmed), or within the band of the
// personality's band split on a 6.25 kHz or 5 kHz raster.
int tx_validate(const char* text);
int rx_validate(const char* text);

// The same rules without the box, for text that comes from elsewhere than a form (a CSV cell):
// the message of the first rule that fails, or nullptr when the text passes. The frequency rule
// checks against the band of `band_split`.
const char* name_refusal(const char* text);
const char* scan_wait_refusal(const char* text);
const char* scan_delay_refusal(const char* text);
const char* look_back_refusal(const char* text);
const char* ps_delay_refusal(const char* text);
const char* ps_on_refusal(const char* text);
const char* ps_off_refusal(const char* text);
const char* tone_refusal(const char* text);
const char* frequency_refusal(const char* text, const char* band_split);

}  // namespace editing
