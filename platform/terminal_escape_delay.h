#pragma once

namespace platform {

// How long the rest of an escape sequence may take to arrive before what came is taken as it
// stands (a lone ESC as the Esc key). Over a slow link (SSH across a radio or mobile network) the
// bytes of one key can arrive 100 ms and more apart; a quarter of a second holds them together
// while Esc still answers without a noticeable wait.
constexpr int kDefaultEscapeDelayMs = 250;

// The wait in milliseconds that ESCDELAY asks for, as ncurses reads it (a whole number of
// milliseconds, 0 to 10000); the default when it is missing or not such a number.
int escape_delay_ms(const char* escdelay);

}  // namespace platform
