#pragma once

namespace shell {

// Menu entry L "Log": the programming record, varnholt.log, in a scrollable window that opens
// on its newest lines (at the bottom). Returns 0.
int view_log();

}  // namespace shell
