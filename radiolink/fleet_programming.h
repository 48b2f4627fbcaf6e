#pragma once

// One personality into radio after radio: each radio backed up, programmed and verified as the
// settings say, each step in the record with the radio's number.

#include "radiolink/programming_steps.h"

namespace radiolink {

struct FleetCounts {
  int programmed = 0;  // sent, verified or not
  int verified = 0;
  int failed = 0;          // not sent, or read back different
  int not_programmed = 0;  // left with Esc before anything was sent
};

// Runs the job for radio 1, 2, ... until the user ends it with Esc between radios, then shows
// how many were programmed, verified and failed (and left unprogrammed, where any were). The
// check is the caller's, once.
FleetCounts program_fleet(ProgrammingJob job);

}  // namespace radiolink
