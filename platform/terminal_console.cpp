#include "platform/terminal_console.h"

// The one place that speaks to ncurses.
#define NCURSES_WIDECHAR 1
#include <fcntl.h>
#include <langinfo.h>
#include <ncurses.h>
#include <poll.h>
#include <time.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "files/write_all.h"
#include "platform/cp437.h"
#include "platform/pc_colours.h"
#include "platform/terminal_escape_delay.h"
#include "platform/terminal_input.h"
#include "platform/terminal_signals.h"
#include "platform/terminal_size_request.h"
#include "platform/video_cells.h"

// ncurses defines these as macros; they would rewrite the containers' clear() and erase().
#undef clear
#undef erase
#undef refresh
#undef move

namespace platform {
namespace {

// How long key_ready() waits for a key: short enough for a poll loop to feel instant, long
// enough that the loop does not spin the CPU.
constexpr int kKeyReadyWaitMs = 15;

constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?1006l";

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
  std::optional<InputEvent> noted_signal_key();
  void on_resize();
  void on_continue();
  // Waits up to timeout_ms (-1: no limit) for input or a wake-up; reads what came.
  bool read_input(int timeout_ms);
  // Waits up to timeout_ms for more bytes of a sequence begun; reads what came.
  bool read_rest_of_sequence(int timeout_ms);
  // Reads what the terminal has; false when it is gone.
  bool read_available();
  // Reads and decodes what the terminal sent, waiting up to timeout_ms for the first byte.
  void pump(int timeout_ms);
  void take_program_modes();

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

  int escape_delay_ms_ = kDefaultEscapeDelayMs;
  bool input_gone_ = false;
  terminal_signals::Handlers signal_handlers_;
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
  if (options.handle_signals) signal_handlers_.install();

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
  escape_delay_ms_ = escape_delay_ms(std::getenv("ESCDELAY"));
  const std::string type_name = type != nullptr ? type : std::getenv("TERM");
  screen_ = newterm(type, out_file_, in_file_);
  if (screen_ == nullptr) {
    *reason = "unknown terminal type " + type_name;
    return false;
  }
  set_term(screen_);
  // A terminal that cannot put the cursor on a cell (dumb, hardcopy) would show the whole screen
  // on one line.
  if (!capability_present("cup")) {
    *reason = "terminal type " + type_name + " cannot address the cursor";
    return false;
  }
  take_program_modes();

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
    std::string restore_text(kMouseOff);
    restore_text += capability_text("sgr0");
    restore_text += capability_text("cnorm");
    restore_text += capability_text("rmkx");
    restore_text += capability_text("rmcup");
    terminal_signals::arm(terminal_signals::RestoreSetup{
        options.input_fd, options.output_fd, have_original ? &original : nullptr, restore_text,
        wake_pipe_[1]});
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
    terminal_signals::disarm();
    signal_handlers_.remove();
  }
  if (out_file_ != nullptr) std::fclose(out_file_);
  if (in_file_ != nullptr) std::fclose(in_file_);
  for (int fd : wake_pipe_) {
    if (fd >= 0) ::close(fd);
  }
}

// The program's modes: keys one by one without echo, Ctrl+C still a signal (which ends the
// program after giving the terminal back), and no flow control, so that Ctrl+S cannot freeze the
// screen and Ctrl+S and Ctrl+Q reach the program as keys. The terminal's own modes come back
// when the console ends (endwin) or the program is stopped or ended by a signal.
void TerminalConsole::take_program_modes() {
  cbreak();
  noecho();
  nonl();
  termios modes{};
  if (::tcgetattr(options_.input_fd, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    ::tcsetattr(options_.input_fd, TCSANOW, &modes);
  }
  def_prog_mode();  // what reset_prog_mode() puts back after a stop
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);  // keys are decoded here, not by ncurses
  typeahead(-1);          // never cut an update short because a key came
  idlok(stdscr, FALSE);   // no scrolling regions or line insertion: cells are cells
  idcok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  curs_set(0);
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
  files::write_all(options_.output_fd, text);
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
      resized |= why[static_cast<std::size_t>(i)] == terminal_signals::kWokenByResize;
      continued |= why[static_cast<std::size_t>(i)] == terminal_signals::kWokenByContinue;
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
  return read_available();
}

bool TerminalConsole::read_available() {
  std::array<std::uint8_t, 256> buffer{};
  const ssize_t count = ::read(options_.input_fd, buffer.data(), buffer.size());
  if (count > 0) {
    bytes_.insert(bytes_.end(), buffer.begin(), buffer.begin() + count);
    return true;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  // The terminal is gone (hung up, or its input ended): nobody is left to answer, so the program
  // ends as a hang-up ends it, even where SIGHUP is ignored (a read that gives nothing at once
  // again would otherwise spin for ever).
  if (options_.handle_signals) terminal_signals::end_as_hang_up();
  input_gone_ = true;
  events_.push_back(InputEvent{InputEvent::Kind::key, keys::kEsc, {}});
  return false;
}

bool TerminalConsole::read_rest_of_sequence(int timeout_ms) {
  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long long waited_ms = (now.tv_sec - start.tv_sec) * 1000LL +
                                (now.tv_nsec - start.tv_nsec) / 1'000'000LL;
    if (waited_ms >= timeout_ms) return false;
    // Only the terminal is watched: a resize meanwhile waits in its pipe until the key is read.
    pollfd watched{options_.input_fd, POLLIN, 0};
    const int ready = ::poll(&watched, 1, static_cast<int>(timeout_ms - waited_ms));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    if (read_available()) return true;
    if (input_gone_) return false;
  }
}

void TerminalConsole::pump(int timeout_ms) {
  if (bytes_.empty()) read_input(timeout_ms);
  while (!bytes_.empty()) {
    DecodedInput decoded = decode_input(bytes_, true);
    if (decoded.kind == DecodedInput::Kind::incomplete) {
      // The rest of a sequence may be on its way in pieces; each piece restarts the wait.
      if (read_rest_of_sequence(escape_delay_ms_)) continue;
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

// An ending signal noted during a transfer: while the transfer still holds the signals, an Esc
// that stops the key wait it is in; after it, the program ends here, at its next wait, if the
// transfer's caller has not ended it already.
std::optional<InputEvent> TerminalConsole::noted_signal_key() {
  if (!options_.handle_signals || terminal_signals::noted_ending_signal() == 0) return std::nullopt;
  if (!terminal_signals::ending_signals_held()) terminal_signals::end_by_noted_signal();
  return InputEvent{InputEvent::Kind::key, keys::kEsc, {}};
}

InputEvent TerminalConsole::wait_event() {
  present();
  while (events_.empty()) {
    if (const std::optional<InputEvent> stop = noted_signal_key()) return *stop;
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
