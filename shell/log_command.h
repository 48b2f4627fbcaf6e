#pragma once

#include "radiolink/radio_commands.h"

namespace shell {

// Menu entry L "Log": the programming record, varnholt.log, in a scrollable window that opens
// on its newest lines (at the bottom), each with the time, action, model, file, result and
// radio first. Enter on a `backup` line offers to restore that backup. Returns 0.
int view_log(const radiolink::RadioSetup& setup);

}  // namespace shell
