#pragma once

namespace platform {

// Asks the terminal on `fd` to make its text area rows x cols, by the xterm window operation
// (CSI 8 ; rows ; cols t), and waits up to wait_ms for its size to reach that. True when it
// has. Terminals that do not know the operation ignore it, and some turn it off (xterm's
// allowWindowOps): then the size stays as it was.
bool request_terminal_size(int fd, int rows, int cols, int wait_ms = 500);

// The terminal's size now; false when it does not say.
bool terminal_size(int fd, int* rows, int* cols);

}  // namespace platform
