#pragma once

// Giving the terminal back when the program ends by a signal, is stopped (Ctrl+Z) or ends
// through exit(), and the wake-ups that tell the console of a resize or a continue. Installed
// and armed only by the terminal console; at most one console arms it at a time. A transfer to
// the radio holds the ending signals back while it runs (EndingSignalsHeld), so that it can stop
// at its next bit and be recorded before the program ends by the signal.

#include <termios.h>

#include <string_view>
#include <utility>
#include <vector>

#include <csignal>

namespace platform::terminal_signals {

// What the console's wake-up pipe receives from the handlers.
constexpr char kWokenByResize = 'w';
constexpr char kWokenByContinue = 'c';
constexpr char kWokenBySignal = 's';  // an ending signal was noted while held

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

// While one of these lives, SIGINT, SIGTERM and SIGHUP end nothing at once: the first is noted
// (noted_ending_signal) and wakes the console, and the program goes on until it ends itself by
// it (end_by_noted_signal). A second ending signal ends the program at once, as ever.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
};

// True while an EndingSignalsHeld lives.
bool ending_signals_held();
// The ending signal noted while held, 0 when none was. It stays noted until the program ends.
int noted_ending_signal();
// Gives the terminal back, writes `last_words` (with a newline) on standard error when there are
// any, and ends the program by the noted signal, so that its status tells which.
[[noreturn]] void end_by_noted_signal(std::string_view last_words = {});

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
