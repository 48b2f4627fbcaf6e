// The terminal console on a pseudo-terminal: what it sends for changes, and what it makes of
// the bytes a terminal sends.
#include "platform/terminal_console.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "ncurses_cells.h"
#include "platform/video_cells.h"

namespace platform {
namespace {

// Owns both ends of a pseudo-terminal. The console under test uses the slave end as its terminal,
// while the test plays the terminal at the master end, reading what was drawn and writing what is
// typed.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    winsize size{};
    size.ws_row = kScreenRows;
    size.ws_col = kScreenCols;
    // On failure both ends are -1, which SetUp reports and the destructor skips.
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) master_ = slave_ = -1;
  }
  ~PseudoTerminal() {
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }
  // A copy would close the same descriptors a second time.
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int slave() const { return slave_; }
  // What the program sent, once it has been quiet for a moment.
  std::string output() {
    std::string text;
    pollfd watched{master_, POLLIN, 0};
    // Each wait lasts up to 50 ms and starts afresh after every chunk, so a long redraw is
    // collected whole. Reading only after poll reports something keeps the read from blocking when
    // the program sent nothing.
    while (::poll(&watched, 1, 50) > 0) {
      char buffer[4096];
      const ssize_t count = ::read(master_, buffer, sizeof buffer);
      if (count <= 0) break;
      text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
  }
  void type(const std::string& bytes) {
    // A failed ASSERT leaves this function but not the test that called it.
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void resize(int cols, int rows) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(master_, TIOCSWINSZ, &size);
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

// Video memory is shared by the whole process, so each test starts by clearing it and resetting
// the cursor. A console made in a test body is destroyed before terminal_, so the descriptors are
// still open while it gives the terminal back.
class TerminalConsoleTest : public testing::Test {
 protected:
  void SetUp() override {
    video_memory().clear();
    video_memory().set_cursor(Cursor{});
    ASSERT_GE(terminal_.slave(), 0) << "no pseudo-terminal";
  }
  std::unique_ptr<Console> open_console(bool handle_signals = false) {
    TerminalConsoleOptions options;
    options.input_fd = terminal_.slave();
    options.output_fd = terminal_.slave();
    options.terminal_type = "xterm-256color";
    options.handle_signals = handle_signals;
    std::string reason;
    auto console = make_terminal_console(options, &reason);
    // EXPECT, because ASSERT cannot be used in a function that returns a value; the tests check
    // for null themselves before they use the console.
    EXPECT_NE(console, nullptr) << reason;
    return console;
  }
  PseudoTerminal terminal_;
};

// A pipe has valid descriptors but is no terminal, so the factory must return null and give a
// reason that mentions a terminal.
TEST_F(TerminalConsoleTest, RefusesWhatIsNotATerminal) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  TerminalConsoleOptions options;
  options.input_fd = pipe_fds[0];
  options.output_fd = pipe_fds[1];
  options.handle_signals = false;
  std::string reason;
  EXPECT_EQ(make_terminal_console(options, &reason), nullptr);
  EXPECT_NE(reason.find("terminal"), std::string::npos) << reason;
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
}

TEST_F(TerminalConsoleTest, SendsOnlyTheCellsThatChanged) {
  auto console = open_console();
  ASSERT_NE(console, nullptr);
  console->present();
  // Takes the first full drawing off the pseudo-terminal, so that the checks below see later
  // output alone.
  const std::string start = terminal_.output();
  EXPECT_NE(start.find("\x1b[?1003h"), std::string::npos) << "any-motion mouse reporting on";

  // ncurses would drop cells the terminal already shows, so what reaches ncurses is counted too.
  long cells = cells_sent_to_ncurses();
  // Returns the cells sent since the previous call and moves the baseline, so each check covers
  // just the present() before it.
  auto cells_sent = [&cells] {
    const long now = cells_sent_to_ncurses();
    const long sent = now - cells;
    cells = now;
    return sent;
  };
  console->present();
  EXPECT_EQ(terminal_.output(), "") << "nothing changed, nothing sent";
  EXPECT_EQ(cells_sent(), 0);

  // Character 219 is the full block of code page 437; 0x4F is bright white on red.
  video_memory().put(10, 40, Cell{219, 0x4F});
  console->present();
  const std::string one_cell = terminal_.output();
  EXPECT_NE(one_cell.find("\u2588"), std::string::npos) << "the full block arrives as U+2588";
  // The bound leaves room for a cursor move, a colour change and the three bytes of the block, but
  // not for a redrawn row of 80 cells.
  EXPECT_LT(one_cell.size(), 64u) << testing::PrintToString(one_cell);
  EXPECT_EQ(cells_sent(), 1);

  video_memory().put(10, 40, Cell{219, 0x4F});
  console->present();
  EXPECT_EQ(terminal_.output(), "") << "writing the same cell again changes nothing";
  EXPECT_EQ(cells_sent(), 0);
}

TEST_F(TerminalConsoleTest, KeysArriveAsScanCodesAndCharacters) {
  auto console = open_console();
  ASSERT_NE(console, nullptr);
  // wait_key() takes no console, so it reads from the installed one. All four keys are typed in
  // one write, and the decoder has to split them.
  install_console(console.get());
  terminal_.type(
      "\x1b[1~"
      "a"
      "\x1bOP"
      "\x7f");
  EXPECT_EQ(wait_key(), keys::kHome);
  EXPECT_EQ(wait_key(), (Key{30, 'a'}));
  EXPECT_EQ(wait_key(), keys::function_key(1));
  EXPECT_EQ(wait_key(), keys::kBackspace);
  // Uninstalled before the unique_ptr destroys the console at the end of the test, so that no
  // pointer to it is left behind.
  install_console(nullptr);
}

// Flow control is off: Ctrl+S does not freeze the screen, and Ctrl+S and Ctrl+Q arrive as keys.
TEST_F(TerminalConsoleTest, CtrlSAndCtrlQAreKeys) {
  auto console = open_console();
  ASSERT_NE(console, nullptr);
  // 0x13 and 0x11 are Ctrl+S and Ctrl+Q, the stop and start characters of terminal flow control.
  terminal_.type("\x13\x11q");
  // A terminal that still did flow control would keep the bytes: ask, never wait for ever.
  bool ready = false;
  for (int polls = 0; polls < 100 && !ready; ++polls) ready = console->key_ready();
  ASSERT_TRUE(ready) << "the terminal kept Ctrl+S and Ctrl+Q";
  // Each read only while the keys typed may still be ahead: a lost key must not leave it waiting.
  ASSERT_EQ(console->wait_event().key.character, 0x13);
  ASSERT_EQ(console->wait_event().key.character, 0x11);
  EXPECT_EQ(console->wait_event().key.character, 'q');
}

// Esc also begins every escape sequence, so the byte can count as the key only once no more bytes
// have followed it for a while.
TEST_F(TerminalConsoleTest, LoneEscapeIsTheEscKey) {
  auto console = open_console();
  ASSERT_NE(console, nullptr);
  terminal_.type("\x1b");
  const InputEvent event = console->wait_event();
  EXPECT_EQ(event.kind, InputEvent::Kind::key);
  EXPECT_EQ(event.key, keys::kEsc);
}

TEST_F(TerminalConsoleTest, KeyReadyTakesMouseReportsAndKeepsTheKey) {
  auto console = open_console();
  ASSERT_NE(console, nullptr);
  EXPECT_FALSE(console->key_ready());
  terminal_.type(
      "\x1b[<0;11;5M"
      "\x1b[<32;21;6M"
      "x");
  EXPECT_TRUE(console->key_ready());
  // The second report, a move with the left button held, wins: column 21 and row 6 count from 1,
  // so x is 20 * 8 = 160 and y is 5 * 8 = 40.
  EXPECT_EQ(console->mouse_state(), (MouseState{160, 40, kMouseLeft}));
  EXPECT_TRUE(console->key_ready()) << "the key stays queued";
  const InputEvent event = console->wait_event();
  EXPECT_EQ(event.key, (Key{45, 'x'}));
  EXPECT_FALSE(console->key_ready());
}

TEST_F(TerminalConsoleTest, MouseReportingStopsAndStarts) {
  auto console = open_console();
  ASSERT_NE(console, nullptr);
  ASSERT_TRUE(console->mouse_present());
  // Drops the output of the start, which already holds the sequence that switches the mouse on.
  terminal_.output();
  console->set_mouse_enabled(false);
  EXPECT_NE(terminal_.output().find("\x1b[?1003l"), std::string::npos);
  // A report can still arrive after the switch-off; it must be swallowed without becoming an event
  // or stray characters.
  terminal_.type(
      "\x1b[<0;11;5M"
      "y");
  EXPECT_EQ(console->wait_event().key, (Key{21, 'y'})) << "no mouse event while switched off";
  console->set_mouse_enabled(true);
  EXPECT_NE(terminal_.output().find("\x1b[?1003h"), std::string::npos);
}

TEST_F(TerminalConsoleTest, GivesTheTerminalBackWhenDestroyed) {
  auto console = open_console();
  ASSERT_NE(console, nullptr);
  terminal_.output();
  console.reset();
  // Still readable because the fixture, not the console, owns the slave end.
  const std::string end = terminal_.output();
  EXPECT_NE(end.find("\x1b[?1003l"), std::string::npos) << "mouse off";
  EXPECT_NE(end.find("\x1b[?1049l"), std::string::npos) << "alternate screen left";
  EXPECT_NE(end.find("\x1b[?25h"), std::string::npos) << "cursor shown";
}

TEST_F(TerminalConsoleTest, TooSmallAWindowIsSaidPlainlyThenRedrawn) {
  // This test needs the console's own SIGWINCH handling, which open_console() otherwise leaves
  // off.
  auto console = open_console(/*handle_signals=*/true);
  ASSERT_NE(console, nullptr);
  video_memory().put(0, 0, Cell{'Z', 7});
  console->present();
  // Removes the first drawing of Z, so that a Z found at the end can only come from a redraw.
  terminal_.output();

  terminal_.resize(60, 20);
  // The pseudo-terminal is not this process's controlling terminal, so resizing it sends no signal
  // here. raise() returns after the handler has run, so the next call already knows of the change.
  std::raise(SIGWINCH);
  console->present();
  const std::string message = terminal_.output();
  // Broken between words to fit the 60 columns.
  EXPECT_NE(message.find("The screen must be at least 80 x 25; it is now 60 x 20."),
            std::string::npos)
      << testing::PrintToString(message);
  EXPECT_NE(message.find("Make the window 80 x 25"), std::string::npos);

  terminal_.resize(100, 30);
  std::raise(SIGWINCH);
  // Gives wait_event() something to return. No present() follows the resize, so the redraw has to
  // happen inside wait_event().
  terminal_.type("k");
  EXPECT_EQ(console->wait_event().key, (Key{37, 'k'}));
  const std::string redrawn = terminal_.output();
  EXPECT_NE(redrawn.find('Z'), std::string::npos) << "everything drawn again";
}

}  // namespace
}  // namespace platform
