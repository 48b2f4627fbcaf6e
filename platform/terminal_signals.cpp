#include "platform/terminal_signals.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "files/write_all.h"

namespace platform::terminal_signals {
namespace {

// What the signal handlers and exit() need to give the terminal back. Everything in it can be
// used from a signal handler.
struct TerminalRestore {
  volatile std::sig_atomic_t armed = 0;
  int input_fd = -1;
  int output_fd = -1;
  termios original{};
  bool have_original = false;
  std::array<char, 512> text{};
  std::size_t text_length = 0;
  int wake_fd = -1;
};
TerminalRestore terminal_restore;

// A transfer holds the ending signals back; the first one that comes meanwhile is noted here.
volatile std::sig_atomic_t ending_held = 0;
volatile std::sig_atomic_t ending_noted = 0;

constexpr std::array<int, 3> kEndingSignals{SIGINT, SIGTERM, SIGHUP};
constexpr std::array<int, 6> kCrashSignals{SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};

void wake(char why);
void install_ending_handler(int signal_number);

bool is_ending_signal(int signal_number) {
  return std::find(kEndingSignals.begin(), kEndingSignals.end(), signal_number) !=
         kEndingSignals.end();
}

void on_ending_signal(int signal_number) {
  if (ending_held != 0 && ending_noted == 0 && is_ending_signal(signal_number)) {
    const int saved_errno = errno;
    ending_noted = signal_number;
    install_ending_handler(signal_number);  // SA_RESETHAND put the default action back
    wake(kWokenBySignal);
    errno = saved_errno;
    return;
  }
  give_terminal_back();
  terminal_restore.armed = 0;
  // The handler was installed with SA_RESETHAND and SA_NODEFER: this ends the program with the
  // signal's own action, so the exit status tells what happened.
  ::raise(signal_number);
}

void wake(char why) {
  if (terminal_restore.wake_fd >= 0) {
    const ssize_t ignored = ::write(terminal_restore.wake_fd, &why, 1);
    (void)ignored;
  }
}

void on_window_change(int) {
  const int saved_errno = errno;
  wake(kWokenByResize);
  errno = saved_errno;
}

void on_stop(int) {
  const int saved_errno = errno;
  give_terminal_back();
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &default_action, &ours);
  sigset_t stop_signal;
  sigemptyset(&stop_signal);
  sigaddset(&stop_signal, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop_signal, nullptr);
  ::raise(SIGTSTP);
  // Continued: the console takes the terminal again in its main loop.
  ::sigaction(SIGTSTP, &ours, nullptr);
  wake(kWokenByContinue);
  errno = saved_errno;
}

// Async-signal-safe: only sigaction().
void install_ending_handler(int signal_number) {
  struct sigaction action {};
  action.sa_handler = on_ending_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  ::sigaction(signal_number, &action, nullptr);
}

void restore_at_exit() {
  give_terminal_back();
  terminal_restore.armed = 0;
}

}  // namespace

void arm(const RestoreSetup& setup) {
  terminal_restore.armed = 0;
  terminal_restore.input_fd = setup.input_fd;
  terminal_restore.output_fd = setup.output_fd;
  terminal_restore.have_original = setup.original != nullptr;
  if (setup.original != nullptr) terminal_restore.original = *setup.original;
  terminal_restore.wake_fd = setup.wake_fd;
  terminal_restore.text_length = std::min(setup.text.size(), terminal_restore.text.size());
  std::memcpy(terminal_restore.text.data(), setup.text.data(), terminal_restore.text_length);
  static const bool registered = std::atexit(restore_at_exit) == 0;
  (void)registered;
  terminal_restore.armed = 1;
}

void disarm() {
  terminal_restore.armed = 0;
  terminal_restore.wake_fd = -1;
}

// Async-signal-safe: only write() and tcsetattr().
void give_terminal_back() {
  if (terminal_restore.armed == 0) return;
  files::write_all(terminal_restore.output_fd,
                   std::string_view(terminal_restore.text.data(), terminal_restore.text_length));
  if (terminal_restore.have_original) {
    ::tcsetattr(terminal_restore.input_fd, TCSANOW, &terminal_restore.original);
  }
}

namespace {

// Ends the program by the signal's own default action, so that whoever started it sees which
// signal ended it.
[[noreturn]] void end_by_default_action(int signal_number) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  sigset_t only_this;
  sigemptyset(&only_this);
  sigaddset(&only_this, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &only_this, nullptr);
  ::raise(signal_number);
  ::_exit(128 + signal_number);  // not reached: the signal's own action ends the program
}

}  // namespace

void end_as_hang_up() {
  give_terminal_back();
  terminal_restore.armed = 0;
  end_by_default_action(SIGHUP);
}

EndingSignalsHeld::EndingSignalsHeld() {
  ending_held = 1;
}

EndingSignalsHeld::~EndingSignalsHeld() {
  ending_held = 0;
}

bool ending_signals_held() {
  return ending_held != 0;
}

int noted_ending_signal() {
  return ending_noted;
}

void end_by_noted_signal(std::string_view last_words) {
  const int signal_number = ending_noted != 0 ? static_cast<int>(ending_noted) : SIGTERM;
  give_terminal_back();
  terminal_restore.armed = 0;
  if (!last_words.empty()) {
    files::write_all(STDERR_FILENO, last_words);
    files::write_all(STDERR_FILENO, "\n");
  }
  end_by_default_action(signal_number);
}

void Handlers::install() {
  auto install_one = [this](int signal_number, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    struct sigaction previous {};
    ::sigaction(signal_number, &action, &previous);
    previous_.emplace_back(signal_number, previous);
  };
  for (int signal_number : kEndingSignals) {
    install_one(signal_number, on_ending_signal, SA_RESETHAND | SA_NODEFER);
    // A signal the caller ignores (nohup) stays ignored.
    if (previous_.back().second.sa_handler == SIG_IGN) {
      ::sigaction(signal_number, &previous_.back().second, nullptr);
    }
  }
  for (int signal_number : kCrashSignals) {
    install_one(signal_number, on_ending_signal, SA_RESETHAND | SA_NODEFER);
  }
  install_one(SIGWINCH, on_window_change, SA_RESTART);
  install_one(SIGTSTP, on_stop, SA_RESTART);
}

void Handlers::remove() {
  for (auto it = previous_.rbegin(); it != previous_.rend(); ++it) {
    ::sigaction(it->first, &it->second, nullptr);
  }
  previous_.clear();
}

}  // namespace platform::terminal_signals
