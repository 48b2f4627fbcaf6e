#pragma once

#include <memory>
#include <string>

#include "platform/console.h"

namespace platform {

// Where a terminal console runs. The program's own terminal is stdin and stdout; tests and
// benchmarks use a pseudo-terminal.
struct TerminalConsoleOptions {
  int input_fd = 0;
  int output_fd = 1;
  // The terminfo name; empty for $TERM.
  std::string terminal_type;
  // Restore the terminal on SIGINT, SIGTERM, SIGHUP, on a crash and around Ctrl+Z, and redraw
  // on SIGWINCH. Only one console at a time may ask for this.
  bool handle_signals = true;
};

// The console on a real terminal, through ncursesw. It shows video_memory() in the terminal,
// sending only the cells that changed since the last present(), and decodes keys into PC scan
// codes and the xterm mouse into the PC mouse. While it lives the terminal is in the
// program's modes (no echo, no line editing, alternate screen, mouse reporting); its
// destructor, exit(), and the signals above restore the terminal's own modes. Returns nullptr,
// with the reason, when the descriptors are not a terminal or the terminal type is unknown.
std::unique_ptr<Console> make_terminal_console(const TerminalConsoleOptions& options,
                                               std::string* reason);

// The console on the program's own terminal (stdin and stdout).
std::unique_ptr<Console> make_terminal_console(std::string* reason);

}  // namespace platform
