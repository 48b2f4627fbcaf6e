#pragma once

// The steps that every transfer takes around its bit loop, in the clocked and the EEPROM
// transfers alike: the window with its instructions, the port, and the closing messages.

#include <initializer_list>
#include <string>

#include "radiolink/port_session.h"

namespace radiolink {

inline constexpr char kNoTempFile[] = "ERROR: Cannot open temp file";

// A message box in the error colours that waits for a key.
void show_error(const std::string& text);
// " Routine complete", which waits for a key.
void show_complete();

// Opens the transfer window, names `title` in its top frame (when not empty) and draws the
// instructions and the empty bar. False, after "ERROR: Cannot open program window", when the
// window cannot be had.
bool open_transfer_window(const std::string& title,
                          std::initializer_list<const char*> instructions);

// True when the session has its port; otherwise closes the window, says why and is false.
bool port_ready(const PortSession& session);

// Closes the window and releases the port. False, after the port's fault is shown, when the
// port failed on the way.
bool close_transfer(PortSession& session);

}  // namespace radiolink
