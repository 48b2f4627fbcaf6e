/*
 * Reads a terminal's size from its descriptor and asks the terminal for a larger one with an
 * escape sequence. No answer is read back; the size itself is polled until it is large enough or
 * the wait runs out.
 */
#include "platform/terminal_size_request.h"

#include <sys/ioctl.h>

#include <chrono>
#include <string>
#include <thread>

#include "files/write_all.h"

namespace platform {

bool terminal_size(int fd, int* rows, int* cols) {
  winsize size{};
  // A size of 0 rows or columns counts as unknown, and the outputs stay untouched.
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
  *rows = size.ws_row;
  *cols = size.ws_col;
  return true;
}

bool request_terminal_size(int fd, int rows, int cols, int wait_ms) {
  const auto large_enough = [&] {
    int now_rows = 0;
    int now_cols = 0;
    return terminal_size(fd, &now_rows, &now_cols) && now_rows >= rows && now_cols >= cols;
  };
  if (large_enough()) return true;
  const std::string request = "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t";
  if (!files::write_all(fd, request)) return false;
  // The window manager may take a moment; the terminal then sets the new size on its pty.
  constexpr auto kStep = std::chrono::milliseconds(10);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    if (large_enough()) return true;
    std::this_thread::sleep_for(kStep);
  }
  // A last look, since the size may have changed during the final sleep.
  return large_enough();
}

}  // namespace platform
