#pragma once

// Giving the terminal back when the program ends by a signal, is stopped (Ctrl+Z) or ends
// through exit(), and the wake-ups that tell the console of a resize or a continue. Used only by
// the terminal console; at most one console arms it at a time.

#include <termios.h>

#include <string_view>
#include <utility>
#include <vector>

#include <csignal>

namespace platform::terminal_signals {

// What the console's wake-up pipe receives from the handlers.
constexpr char kWokenByResize = 'w';
constexpr char kWokenByContinue = 'c';

struct RestoreSetup {
  int input_fd = -1;
  int output_fd = -1;
  const termios* original = nullptr;  // the terminal's own modes; nullptr when unknown
  std::string_view text;              // sent first: mouse off, attributes off, cursor shown...
  int wake_fd = -1;                   // the write end of the console's wake-up pipe
};

// From now on the signals, a stop and exit() give the terminal back as the setup says.
void arm(const RestoreSetup& setup);
// The console gives the terminal back itself from now on.
void disarm();

// Sends the restore text and puts the terminal's own modes back, if armed. Async-signal-safe.
void give_terminal_back();

// The terminal is gone (its input ended): gives it back as far as can be done and ends the
// program as a hang-up does, whatever SIGHUP's disposition was.
[[noreturn]] void end_as_hang_up();

// The handlers of the ending signals, the crash signals, SIGWINCH and SIGTSTP, and the
// dispositions they replaced. A signal the caller ignores (nohup) stays ignored.
class Handlers {
 public:
  Handlers() = default;
  ~Handlers() { remove(); }
  Handlers(const Handlers&) = delete;
  Handlers& operator=(const Handlers&) = delete;

  void install();
  void remove();

 private:
  std::vector<std::pair<int, struct sigaction>> previous_;
};

}  // namespace platform::terminal_signals
