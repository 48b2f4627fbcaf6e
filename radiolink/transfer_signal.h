#pragma once

// SIGINT, SIGTERM or SIGHUP (Ctrl+C, a shutdown, a closed terminal) while the radio is being read
// or programmed: the transfer stops at its next bit instead of the program at once, its line
// goes into varnholt.log as abandoned, and only then does the program end, by the signal.

#include <string>

#include "platform/terminal_signals.h"

namespace radiolink {

// The ending signals wait for the transfer while this lives (around every read and write of a
// radio image).
using SignalHold = platform::terminal_signals::EndingSignalsHeld;

// True once an ending signal came during a transfer: the transfer loops stop at it.
inline bool stopped_by_signal() {
  return platform::terminal_signals::noted_ending_signal() != 0;
}

// After the record of a transfer stopped by a signal: ends the program by that signal. With
// `warning` ("ERROR: ..."), says it first in a message box and, once the terminal is given back,
// on standard error. Returns at once when no signal came.
void end_if_signalled(const std::string& warning = {});

}  // namespace radiolink
