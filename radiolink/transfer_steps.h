#pragma once

// The steps that every transfer takes around its bit loop, in the clocked and the EEPROM
// transfers alike: the window with its instructions, the port, the start key and the closing
// messages.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>

#include "radiolink/port_session.h"
#include "radiolink/transfer_options.h"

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

// The image a write sends, taken from options.write_image (the file is then gone) into
// `report.image`. False, after "ERROR: Cannot open temp file", when there is none of `size`.
bool take_image_to_write(TransferReport& report, const TransferOptions& options, std::size_t size);

// When the port is claimed: the clocked links claim it while the instructions are read, so a
// port that is not there is said before the user readies the radio; the EEPROM link claims it
// once the user has pressed the start key.
enum class PortClaim { before_start_key, after_start_key };

// The opening of every transfer: the window with `options.title` and the instructions, the port
// of `port_choice` for `model` claimed into `session` (in the order `claim` says) and the wait
// for the start key. The port, with the window open and the key pressed; otherwise null, with
// the window closed and no port held: the user was told why the window or the port could not be
// had, or pressed Esc at the start key (`report.end` is then abandoned).
PortSession* start_transfer(std::optional<PortSession>& session, TransferReport& report,
                            int port_choice, char model, const TransferOptions& options,
                            std::initializer_list<const char*> instructions, PortClaim claim);

// Closes the window and releases the port. False, after the port's fault is shown, when the
// port failed on the way.
bool close_transfer(PortSession& session);

}  // namespace radiolink
