// The program on a real (pseudo-)terminal treated as a terminal can be: closed under a program
// that ignores hang-ups, frozen with Ctrl+S, keys that arrive in pieces over a slow link, and a
// terminal that cannot place the cursor. Each row asserts what the user keeps: a program that
// ends or answers within a second, the old file whole, the edit saved.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "acceptance_support.h"
#include "personality/personality.h"
#include "platform/terminal_console.h"
#include "shell/main_program.h"

namespace {

using acceptance::ScratchDir;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr char kF10[] = "\x1b[21~";

// The program (shell::run_program on its own terminal) in a child process whose terminal is a
// pseudo-terminal of 80 x 25, with standard error on a pipe of its own.
class ProgramOnATerminal {
 public:
  // `prepare` runs in the child before the program: signal dispositions, the environment.
  explicit ProgramOnATerminal(const std::function<void()>& prepare = [] {}) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int slave = -1;
    int error_pipe[2];
    if (::openpty(&master_, &slave, nullptr, nullptr, &size) != 0 || ::pipe(error_pipe) != 0) {
      return;
    }
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      ::ioctl(slave, TIOCSCTTY, 0);
      ::dup2(slave, 0);
      ::dup2(slave, 1);
      ::dup2(error_pipe[1], 2);
      ::close(master_);
      ::close(slave);
      ::close(error_pipe[0]);
      ::close(error_pipe[1]);
      ::setenv("TERM", "xterm-256color", 1);
      ::unsetenv("ESCDELAY");
      prepare();
      ::_exit(shell::run_program());
    }
    ::close(slave);
    ::close(error_pipe[1]);
    error_ = error_pipe[0];
  }
  ~ProgramOnATerminal() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (error_ >= 0) ::close(error_);
  }
  ProgramOnATerminal(const ProgramOnATerminal&) = delete;
  ProgramOnATerminal& operator=(const ProgramOnATerminal&) = delete;

  bool started() const { return pid_ > 0; }
  int master() const { return master_; }

  // What the program drew until it was quiet for `quiet` (at most `limit` in all).
  std::string output_until_quiet(std::chrono::milliseconds quiet = 300ms,
                                 std::chrono::milliseconds limit = 5s) {
    std::string text;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      pollfd watched{master_, POLLIN, 0};
      if (::poll(&watched, 1, static_cast<int>(quiet.count())) <= 0) break;
      char buffer[4096];
      const ssize_t count = ::read(master_, buffer, sizeof buffer);
      if (count <= 0) break;
      text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
  }
  // What the program drew until `text` was among it (at most `limit`, then all it drew).
  std::string output_until_shown(const std::string& text, std::chrono::milliseconds limit = 5s) {
    std::string shown;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (shown.find(text) == std::string::npos && std::chrono::steady_clock::now() < end) {
      shown += output_until_quiet(10ms, 50ms);
    }
    return shown;
  }
  // Whether anything arrives from the program within the time.
  bool answers_within(std::chrono::milliseconds time) {
    pollfd watched{master_, POLLIN, 0};
    return ::poll(&watched, 1, static_cast<int>(time.count())) > 0;
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void hang_up() {
    ::close(master_);
    master_ = -1;
  }
  // How the program ended (a waitpid status), or nothing when it still runs after `limit`.
  std::optional<int> wait_for_end(std::chrono::milliseconds limit = 3s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      // Whatever it draws meanwhile is taken, so that it never waits on a full terminal.
      if (master_ >= 0) output_until_quiet(10ms, 20ms);
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return status;
      }
      std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
  }
  std::string said() {
    std::string text;
    char buffer[1024];
    ssize_t count = 0;
    while ((count = ::read(error_, buffer, sizeof buffer)) > 0)
      text.append(buffer, static_cast<std::size_t>(count));
    return text;
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  int error_ = -1;
  bool ended_ = false;
};

class OnATerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    acceptance::copy_kit_resources();
    personality::Personality p{};
    personality::personality_reset(p, "COUNTY.vhx", personality::kBandSplitVhf);
    std::strcpy(p.main.channels[0].label, "OLDLABEL");
    ASSERT_TRUE(personality::personality_save(p, "COUNTY.vhx"));
  }
  std::string first_label() {
    personality::Personality p{};
    personality::personality_load(p, "COUNTY.vhx", personality::LoadPreparation::editor, "");
    return p.main.channels[0].label;
  }
  ScratchDir dir_;
};

// `bash -c "trap '' HUP; exec varnholt"` and the terminal window closed: the program ends (as a
// hang-up ends it) instead of spinning for ever on a terminal that is gone.
TEST_F(OnATerminal, ClosedUnderAnIgnoredHangUpTheProgramEnds) {
  ProgramOnATerminal program([] { std::signal(SIGHUP, SIG_IGN); });
  ASSERT_TRUE(program.started());
  ASSERT_NE(program.output_until_quiet(), "");
  program.hang_up();
  const std::optional<int> status = program.wait_for_end(2s);
  ASSERT_TRUE(status.has_value()) << "the program still runs on a terminal that is gone";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP) << *status;
}

// Ctrl+S is a key, not flow control: the program keeps drawing and answers the next key at once;
// flow control is the terminal's own again once the program has ended.
TEST_F(OnATerminal, CtrlSFreezesNothing) {
  ProgramOnATerminal program;
  ASSERT_TRUE(program.started());
  program.output_until_quiet();
  termios modes{};
  ASSERT_EQ(::tcgetattr(program.master(), &modes), 0);
  EXPECT_EQ(modes.c_iflag & (IXON | IXOFF), 0u) << "flow control left on";
  program.type("\r");  // the version window
  program.output_until_quiet();
  program.type("\x13");  // Ctrl+S
  program.type("v");     // Version: its window is drawn
  EXPECT_TRUE(program.answers_within(1s)) << "the screen froze";
  program.output_until_quiet();
  program.type("\rx");  // closes the window; Exit
  const std::optional<int> status = program.wait_for_end();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  ASSERT_EQ(::tcgetattr(program.master(), &modes), 0);
  EXPECT_NE(modes.c_iflag & IXON, 0u) << "the terminal's flow control was not given back";
}

// F10 arriving in two pieces, as over a slow SSH link. Within the escape delay (ESCDELAY; 250 ms
// when unset) it is F10 and the edit is saved; past it the pieces are Esc and plain keys, and the
// old file stays whole and the program answers. Nothing here races the program's clock: the
// pieces within the delay come 400 ms apart against a delay of ten seconds (the longest ESCDELAY
// takes, longer than the unset 250 ms, so a console that ignored ESCDELAY would fail), and the
// rest of a key past the delay is sent only once the program has shown that it took the Esc.
TEST_F(OnATerminal, AnF10InPiecesIsOneKeyWithinTheEscapeDelay) {
  struct Case {
    const char* escdelay;  // nullptr: unset
    bool within;           // the rest comes within the delay, else once the Esc was taken
  };
  const Case cases[] = {{nullptr, false}, {"100", false}, {"10000", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("ESCDELAY ") + (c.escdelay ? c.escdelay : "unset") +
                 (c.within ? ", the rest within it" : ", the rest past it"));
    ASSERT_EQ(first_label(), "OLDLABEL");
    ProgramOnATerminal program([&c] {
      if (c.escdelay != nullptr) ::setenv("ESCDELAY", c.escdelay, 1);
    });
    ASSERT_TRUE(program.started());
    program.output_until_quiet();
    program.type("\re\r");  // the version window, Edit personality, the first file
    program.output_until_quiet();
    program.type("\x1b[F\x7f");  // End, Backspace: "OLDLABE"
    program.output_until_quiet();
    program.type("\x1b");
    if (c.within) {
      std::this_thread::sleep_for(400ms);
    } else {
      // Esc asks before the change goes.
      const std::string asked = program.output_until_shown("Discard the changes");
      ASSERT_NE(asked.find("Discard the changes"), std::string::npos) << asked;
    }
    program.type(kF10 + 1);
    program.output_until_quiet();
    EXPECT_EQ(first_label(), c.within ? "OLDLABE" : "OLDLABEL");
    if (!c.within) {
      // The pieces went on as plain keys; Esc and Y leave the editor and the old file stays
      // whole.
      program.type("\x1b");
      const std::string asked = program.output_until_shown("Discard the changes");
      ASSERT_NE(asked.find("Discard the changes"), std::string::npos) << asked;
      program.type("y");
      program.output_until_quiet();
      EXPECT_EQ(first_label(), "OLDLABEL");
      EXPECT_EQ(acceptance::file_bytes("COUNTY.vhx").size(), personality::kPersonalityFileSize);
    }
    program.type("x");
    const std::optional<int> status = program.wait_for_end();
    ASSERT_TRUE(status.has_value()) << "the program does not answer";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    // The next row starts from the old file.
    personality::Personality p{};
    personality::personality_reset(p, "COUNTY.vhx", personality::kBandSplitVhf);
    std::strcpy(p.main.channels[0].label, "OLDLABEL");
    ASSERT_TRUE(personality::personality_save(p, "COUNTY.vhx"));
  }
}

// A terminal that cannot address the cursor would show the whole screen on one line: refused at
// start, as an unknown terminal type is, with status 1 and nothing written.
TEST_F(OnATerminal, ATerminalWithoutCursorAddressingIsRefused) {
  for (const char* type : {"dumb", "unknown-terminal-xyz"}) {
    SCOPED_TRACE(type);
    ProgramOnATerminal program([type] { ::setenv("TERM", type, 1); });
    ASSERT_TRUE(program.started());
    const std::optional<int> status = program.wait_for_end();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
    const std::string said = program.said();
    EXPECT_NE(said.find(type), std::string::npos) << said;
    EXPECT_EQ(said.rfind("varnholt: ", 0), 0u) << said;
    EXPECT_FALSE(fs::exists("varnholt.cfg")) << "the setup was written";
  }
}

}  // namespace
