#include "platform/terminal_console.h"

// The one place that speaks to ncurses.
#define NCURSES_WIDECHAR 1
#include <fcntl.h>
#include <langinfo.h>
#include <ncurses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/pc_colours.h"
#include "platform/terminal_input.h"
#include "platform/terminal_size_request.h"
#include "platform/video_cells.h"

// ncurses defines these as macros; they would rewrite the containers' clear() and erase().
#undef clear
#undef erase
#undef refresh
#undef move

namespace platform {
namespace {

// How long the rest of an escape sequence may take to arrive before a lone ESC is the Esc key.
constexpr int kEscapeDelayMs = 25;
// How long key_ready() waits for a key: short enough for a poll loop to feel instant, long
// enough that the loop does not spin the CPU.
constexpr int kKeyReadyWaitMs = 15;

constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?1006l";

// What the signal handlers and exit() need to give the terminal back. Filled while a console
// with signal handling lives; everything in it can be used from a signal handler.
struct TerminalRestore {
  volatile std::sig_atomic_t armed = 0;
  int input_fd = -1;
  int output_fd = -1;
  termios original{};
  bool have_original = false;
  std::array<char, 512> text{};  // mouse off, attributes off, cursor shown, screen left
  std::size_t text_length = 0;
  int wake_fd = -1;  // the write end of the console's wake-up pipe
};
TerminalRestore terminal_restore;

constexpr std::array<int, 3> kEndingSignals{SIGINT, SIGTERM, SIGHUP};
constexpr std::array<int, 6> kCrashSignals{SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};

void write_all(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Async-signal-safe: only write() and tcsetattr().
void give_terminal_back() {
  if (terminal_restore.armed == 0) return;
  write_all(terminal_restore.output_fd, terminal_restore.text.data(), terminal_restore.text_length);
  if (terminal_restore.have_original) {
    ::tcsetattr(terminal_restore.input_fd, TCSANOW, &terminal_restore.original);
  }
}

void on_ending_signal(int signal_number) {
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
  wake('w');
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
  // Continued: take the terminal again in the main loop.
  ::sigaction(SIGTSTP, &ours, nullptr);
  wake('c');
  errno = saved_errno;
}

void restore_at_exit() {
  give_terminal_back();
  terminal_restore.armed = 0;
}

bool utf8_locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The glyphs need a UTF-8 character type; take the user's, or C.UTF-8 when theirs is not.
void choose_utf8_locale() {
  if (std::setlocale(LC_CTYPE, "") != nullptr && utf8_locale()) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && utf8_locale()) return;
  std::setlocale(LC_CTYPE, "C.utf8");
}

bool no_color_requested() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && value[0] != '\0';
}

bool capability_present(const char* name) {
  char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<char*>(-1) && value[0] != '\0';
}

// A terminfo string without its padding ("$<5>"), for writing outside ncurses.
std::string capability_text(const char* name) {
  if (!capability_present(name)) return {};
  std::string text;
  for (const char* p = tigetstr(name); *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    text += *p;
  }
  return text;
}

class TerminalConsole final : public Console {
 public:
  TerminalConsole() = default;
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  bool open(const TerminalConsoleOptions& options, std::string* reason);

  void present() override;
  InputEvent wait_event() override;
  bool key_ready() override;
  MouseState mouse_state() override { return mouse_; }
  bool mouse_present() override { return mouse_present_; }
  void set_mouse_enabled(bool enabled) override;
  int video_mode() override { return video_mode_; }

 private:
  void set_up_colours();
  short colour_pair(int foreground, int background);
  void write_cells(int row, int first_col, int end_col);
  void show_cursor(const Cursor& cursor);
  void send(std::string_view text);
  bool too_small() const { return LINES < kScreenRows || COLS < kScreenCols; }
  void show_size_message();
  void wait_until_large_enough();
  void redraw_all();
  void take_wake_ups();
  void on_resize();
  void on_continue();
  // Waits up to timeout_ms (-1: no limit) for input or a wake-up; reads what came.
  bool read_input(int timeout_ms);
  // Reads and decodes what the terminal sent, waiting up to timeout_ms for the first byte.
  void pump(int timeout_ms);
  void install_signal_handlers();
  void remove_signal_handlers();

  TerminalConsoleOptions options_;
  FILE* out_file_ = nullptr;
  FILE* in_file_ = nullptr;
  SCREEN* screen_ = nullptr;
  int wake_pipe_[2] = {-1, -1};

  TerminalTraits traits_{};
  int video_mode_ = kColourTextMode;
  bool mouse_present_ = false;
  bool mouse_enabled_ = false;
  bool colours_on_ = false;
  bool pair_zero_is_grey_on_black_ = false;
  std::array<std::array<short, 16>, 16> pairs_{};  // [foreground][background], 0 unassigned
  short next_pair_ = 1;

  // What the terminal shows, so that present() sends only what changed.
  std::array<Cell, kScreenRows * kScreenCols> shown_{};
  bool shown_valid_ = false;
  Cursor shown_cursor_{};
  bool shown_cursor_valid_ = false;
  bool showing_size_message_ = false;

  std::vector<std::uint8_t> bytes_;
  std::deque<InputEvent> events_;
  MouseState mouse_{};         // as of the last event taken
  MouseState latest_mouse_{};  // as of the last report decoded

  std::vector<std::pair<int, struct sigaction>> previous_handlers_;
};

bool TerminalConsole::open(const TerminalConsoleOptions& options, std::string* reason) {
  options_ = options;
  if (::isatty(options.input_fd) == 0 || ::isatty(options.output_fd) == 0) {
    *reason = "standard input and output must be a terminal";
    return false;
  }
  choose_utf8_locale();
  if (::pipe(wake_pipe_) != 0) {
    *reason = std::string("no pipe: ") + std::strerror(errno);
    return false;
  }
  for (int fd : wake_pipe_) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  termios original{};
  const bool have_original = ::tcgetattr(options.input_fd, &original) == 0;

  // Our handlers go in first: ncurses installs its own only where none is set, and its own
  // would not switch the mouse off.
  if (options.handle_signals) install_signal_handlers();

  out_file_ = ::fdopen(::dup(options.output_fd), "w");
  in_file_ = ::fdopen(::dup(options.input_fd), "r");
  if (out_file_ == nullptr || in_file_ == nullptr) {
    *reason = std::string("cannot open the terminal: ") + std::strerror(errno);
    return false;
  }
  const char* type = options.terminal_type.empty() ? nullptr : options.terminal_type.c_str();
  if (type == nullptr && std::getenv("TERM") == nullptr) {
    *reason = "TERM is not set";
    return false;
  }
  set_escdelay(kEscapeDelayMs);
  screen_ = newterm(type, out_file_, in_file_);
  if (screen_ == nullptr) {
    *reason =
        std::string("unknown terminal type ") + (type != nullptr ? type : std::getenv("TERM"));
    return false;
  }
  set_term(screen_);
  cbreak();  // Ctrl+C stays a signal, which ends the program after restoring the terminal
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);  // keys are decoded here, not by ncurses
  typeahead(-1);          // never cut an update short because a key came
  idlok(stdscr, FALSE);   // no scrolling regions or line insertion: cells are cells
  idcok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  curs_set(0);

  const int colours = tigetnum("colors");
  traits_.colours = colours > 0 ? colours : 0;
  traits_.can_blink = capability_present("blink");
  video_mode_ = video_mode_for(traits_.colours, no_color_requested());
  traits_.monochrome = video_mode_ == kMonochromeTextMode;
  if (!traits_.monochrome && has_colors()) set_up_colours();

  const char* term_name = termname();
  mouse_present_ = capability_present("kmous") ||
                   (term_name != nullptr && std::string_view(term_name).starts_with("xterm"));

  if (options.handle_signals) {
    terminal_restore.input_fd = options.input_fd;
    terminal_restore.output_fd = options.output_fd;
    terminal_restore.original = original;
    terminal_restore.have_original = have_original;
    terminal_restore.wake_fd = wake_pipe_[1];
    std::string restore_text(kMouseOff);
    restore_text += capability_text("sgr0");
    restore_text += capability_text("cnorm");
    restore_text += capability_text("rmkx");
    restore_text += capability_text("rmcup");
    restore_text.resize(std::min(restore_text.size(), terminal_restore.text.size()));
    std::memcpy(terminal_restore.text.data(), restore_text.data(), restore_text.size());
    terminal_restore.text_length = restore_text.size();
    static const bool registered = std::atexit(restore_at_exit) == 0;
    (void)registered;
    terminal_restore.armed = 1;
  }

  set_mouse_enabled(true);
  // A new terminal window is often 80 x 24: ask it for the screen's size before saying so.
  if (too_small() && request_terminal_size(options.output_fd, kScreenRows, kScreenCols)) {
    on_resize();
  } else {
    redraw_all();
  }
  return true;
}

TerminalConsole::~TerminalConsole() {
  if (screen_ != nullptr) {
    set_term(screen_);
    set_mouse_enabled(false);
    curs_set(1);
    endwin();
    delscreen(screen_);
  }
  if (options_.handle_signals) {
    terminal_restore.armed = 0;
    terminal_restore.wake_fd = -1;
    remove_signal_handlers();
  }
  if (out_file_ != nullptr) std::fclose(out_file_);
  if (in_file_ != nullptr) std::fclose(in_file_);
  for (int fd : wake_pipe_) {
    if (fd >= 0) ::close(fd);
  }
}

void TerminalConsole::install_signal_handlers() {
  auto install = [this](int signal_number, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    struct sigaction previous {};
    ::sigaction(signal_number, &action, &previous);
    previous_handlers_.emplace_back(signal_number, previous);
  };
  for (int signal_number : kEndingSignals) {
    install(signal_number, on_ending_signal, SA_RESETHAND | SA_NODEFER);
    // A signal the caller ignores (nohup) stays ignored.
    if (previous_handlers_.back().second.sa_handler == SIG_IGN) {
      ::sigaction(signal_number, &previous_handlers_.back().second, nullptr);
    }
  }
  for (int signal_number : kCrashSignals) {
    install(signal_number, on_ending_signal, SA_RESETHAND | SA_NODEFER);
  }
  install(SIGWINCH, on_window_change, SA_RESTART);
  install(SIGTSTP, on_stop, SA_RESTART);
}

void TerminalConsole::remove_signal_handlers() {
  for (auto it = previous_handlers_.rbegin(); it != previous_handlers_.rend(); ++it) {
    ::sigaction(it->first, &it->second, nullptr);
  }
  previous_handlers_.clear();
}

void TerminalConsole::set_up_colours() {
  if (start_color() != OK) return;
  colours_on_ = true;
  use_default_colors();  // outside the 80 x 25 cells the terminal keeps its own colours
  // With few pairs (an 8-colour terminal has 64, one short of all combinations) grey on black,
  // the most common attribute, is pair 0.
  if (COLOR_PAIRS <= 16 * 16) {
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    pair_zero_is_grey_on_black_ = true;
  }
}

short TerminalConsole::colour_pair(int foreground, int background) {
  if (!colours_on_ || foreground < 0 || background < 0) return 0;
  if (pair_zero_is_grey_on_black_ && foreground == COLOR_WHITE && background == COLOR_BLACK)
    return 0;
  short& pair =
      pairs_[static_cast<std::size_t>(foreground & 15)][static_cast<std::size_t>(background & 15)];
  if (pair == 0 && next_pair_ < COLOR_PAIRS) {
    if (init_pair(next_pair_, static_cast<short>(foreground), static_cast<short>(background)) ==
        OK) {
      pair = next_pair_++;
    }
  }
  return pair;
}

// ncurses empties its output buffer at the end of every refresh, so between refreshes a
// direct write keeps its place in the stream.
void TerminalConsole::send(std::string_view text) {
  write_all(options_.output_fd, text.data(), text.size());
}

void TerminalConsole::set_mouse_enabled(bool enabled) {
  if (!mouse_present_ || screen_ == nullptr) {
    mouse_enabled_ = false;
    return;
  }
  mouse_enabled_ = enabled;
  send(enabled ? kMouseOn : kMouseOff);
  // Buttons held when reporting stopped are not reported up later.
  if (!enabled) {
    mouse_.buttons = 0;
    latest_mouse_.buttons = 0;
  }
}

void TerminalConsole::write_cells(int row, int first_col, int end_col) {
  std::array<cchar_t, kScreenCols> run{};
  int length = 0;
  for (int col = first_col; col < end_col; ++col) {
    const Cell cell = video_memory().get(row, col);
    const CellStyle style = style_of_attribute(cell.attribute, traits_);
    attr_t attributes = A_NORMAL;
    if (style.bold) attributes |= A_BOLD;
    if (style.blink) attributes |= A_BLINK;
    if (style.underline) attributes |= A_UNDERLINE;
    if (style.reverse) attributes |= A_REVERSE;
    std::array<wchar_t, 2> glyph{
        style.invisible ? L' ' : static_cast<wchar_t>(cp437_to_unicode(cell.character)), L'\0'};
    setcchar(&run[static_cast<std::size_t>(length++)], glyph.data(), attributes,
             colour_pair(style.foreground, style.background), nullptr);
  }
  mvwadd_wchnstr(stdscr, row, first_col, run.data(), length);
}

void TerminalConsole::show_cursor(const Cursor& cursor) {
  if (shown_cursor_valid_ && cursor == shown_cursor_) return;
  if (!shown_cursor_valid_ || cursor.visible != shown_cursor_.visible) {
    curs_set(cursor.visible ? 1 : 0);
  }
  shown_cursor_ = cursor;
  shown_cursor_valid_ = true;
}

void TerminalConsole::present() {
  if (screen_ == nullptr) return;
  take_wake_ups();
  if (too_small()) {
    show_size_message();
    return;
  }
  const VideoCells& cells = video_memory();
  for (int row = 0; row < kScreenRows; ++row) {
    int col = 0;
    while (col < kScreenCols) {
      const auto index = static_cast<std::size_t>(row * kScreenCols + col);
      if (shown_valid_ && shown_[index] == cells.get(row, col)) {
        ++col;
        continue;
      }
      int end = col;
      while (end < kScreenCols) {
        const auto end_index = static_cast<std::size_t>(row * kScreenCols + end);
        const Cell cell = cells.get(row, end);
        if (shown_valid_ && shown_[end_index] == cell) break;
        shown_[end_index] = cell;
        ++end;
      }
      write_cells(row, col, end);
      col = end;
    }
  }
  shown_valid_ = true;
  const Cursor cursor = cells.cursor();
  show_cursor(cursor);
  // A hidden cursor is left wherever the last cell put it, which costs nothing to send.
  leaveok(stdscr, cursor.visible ? FALSE : TRUE);
  if (cursor.visible && VideoCells::inside(cursor.row, cursor.col)) {
    wmove(stdscr, cursor.row, cursor.col);
  }
  wrefresh(stdscr);
}

void TerminalConsole::redraw_all() {
  shown_valid_ = false;
  shown_cursor_valid_ = false;
  werase(stdscr);
  clearok(curscr, TRUE);
  present();
}

void TerminalConsole::show_size_message() {
  if (showing_size_message_) return;
  showing_size_message_ = true;
  shown_valid_ = false;
  shown_cursor_valid_ = false;
  curs_set(0);
  werase(stdscr);
  const std::string size_text = "The screen must be at least 80 x 25; it is now " +
                                std::to_string(COLS) + " x " + std::to_string(LINES) + ".";
  const std::string advice =
      "Make the window 80 x 25: drag its corner or set the size in its settings.";
  const std::string whole = size_text + " " + advice;
  // One line where it fits; otherwise a sentence a line, broken between words.
  int row = 0;
  for (const std::string& text : static_cast<int>(whole.size()) <= COLS
                                     ? std::vector<std::string>{whole}
                                     : std::vector<std::string>{size_text, advice}) {
    std::size_t start = 0;
    while (start < text.size() && row < LINES) {
      std::size_t end = std::min(text.size(), start + static_cast<std::size_t>(std::max(COLS, 1)));
      if (end < text.size()) {
        const std::size_t space = text.rfind(' ', end);
        if (space != std::string::npos && space > start) end = space;
      }
      mvwaddnstr(stdscr, row++, 0, text.c_str() + start, static_cast<int>(end - start));
      start = end;
      while (start < text.size() && text[start] == ' ') ++start;
    }
  }
  wrefresh(stdscr);
}

void TerminalConsole::on_resize() {
  winsize size{};
  if (::ioctl(options_.output_fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  showing_size_message_ = false;
  redraw_all();
}

// Back from Ctrl+Z: the stop handler gave the terminal back, so take it again and draw
// everything (the shell may have changed the window meanwhile).
void TerminalConsole::on_continue() {
  reset_prog_mode();
  send(capability_text("smcup"));
  if (mouse_enabled_) send(kMouseOn);
  // ncurses believes the cursor is still hidden; make it send the change again.
  curs_set(1);
  curs_set(0);
  on_resize();
}

void TerminalConsole::take_wake_ups() {
  bool resized = false;
  bool continued = false;
  std::array<char, 64> why{};
  for (;;) {
    const ssize_t count = ::read(wake_pipe_[0], why.data(), why.size());
    if (count <= 0) break;
    for (ssize_t i = 0; i < count; ++i) {
      resized |= why[static_cast<std::size_t>(i)] == 'w';
      continued |= why[static_cast<std::size_t>(i)] == 'c';
    }
  }
  if (continued) {
    on_continue();
  } else if (resized) {
    on_resize();
  }
}

void TerminalConsole::wait_until_large_enough() {
  while (too_small()) {
    show_size_message();
    read_input(-1);
    bytes_.clear();  // keys typed at a screen too small to show anything are dropped
    take_wake_ups();
  }
}

bool TerminalConsole::read_input(int timeout_ms) {
  std::array<pollfd, 2> watched{{{options_.input_fd, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}}};
  const int ready = ::poll(watched.data(), watched.size(), timeout_ms);
  if (ready <= 0) return false;
  if ((watched[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) return false;
  std::array<std::uint8_t, 256> buffer{};
  const ssize_t count = ::read(options_.input_fd, buffer.data(), buffer.size());
  if (count <= 0) {
    if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal is gone (hung up): nobody is left to answer, so end as a hang-up does.
      if (options_.handle_signals) ::raise(SIGHUP);
      events_.push_back(InputEvent{InputEvent::Kind::key, keys::kEsc, {}});
    }
    return false;
  }
  bytes_.insert(bytes_.end(), buffer.begin(), buffer.begin() + count);
  return true;
}

void TerminalConsole::pump(int timeout_ms) {
  if (bytes_.empty()) read_input(timeout_ms);
  while (!bytes_.empty()) {
    DecodedInput decoded = decode_input(bytes_, true);
    if (decoded.kind == DecodedInput::Kind::incomplete) {
      if (read_input(kEscapeDelayMs)) continue;
      decoded = decode_input(bytes_, false);
    }
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(decoded.length));
    if (decoded.kind == DecodedInput::Kind::key) {
      events_.push_back(InputEvent{InputEvent::Kind::key, decoded.key, {}});
    } else if (decoded.kind == DecodedInput::Kind::mouse && mouse_enabled_) {
      latest_mouse_ = apply_mouse_report(latest_mouse_, decoded.mouse);
      events_.push_back(InputEvent{InputEvent::Kind::mouse, {}, latest_mouse_});
    }
  }
}

InputEvent TerminalConsole::wait_event() {
  present();
  while (events_.empty()) {
    wait_until_large_enough();
    pump(-1);
    take_wake_ups();
  }
  InputEvent event = events_.front();
  events_.pop_front();
  if (event.kind == InputEvent::Kind::mouse) mouse_ = event.mouse;
  return event;
}

bool TerminalConsole::key_ready() {
  present();
  wait_until_large_enough();
  if (events_.empty()) pump(kKeyReadyWaitMs);
  take_wake_ups();
  while (!events_.empty() && events_.front().kind == InputEvent::Kind::mouse) {
    mouse_ = events_.front().mouse;
    events_.pop_front();
  }
  return !events_.empty();
}

}  // namespace

std::unique_ptr<Console> make_terminal_console(const TerminalConsoleOptions& options,
                                               std::string* reason) {
  std::string ignored;
  if (reason == nullptr) reason = &ignored;
  auto console = std::make_unique<TerminalConsole>();
  if (!console->open(options, reason)) return nullptr;
  return console;
}

std::unique_ptr<Console> make_terminal_console(std::string* reason) {
  return make_terminal_console(TerminalConsoleOptions{}, reason);
}

}  // namespace platform
