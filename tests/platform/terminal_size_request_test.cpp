// Asking a terminal of 80 x 24 for 80 x 25, on a pseudo-terminal whose other end plays the
// terminal: one that does what the xterm window operation asks, and one that ignores it.
#include "platform/terminal_size_request.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/terminal_console.h"

namespace platform {
namespace {

class SmallTerminal : public testing::Test {
 protected:
  void SetUp() override {
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
  }
  void TearDown() override {
    console_.reset();  // the terminal is given back before the pseudo-terminal goes
    ::close(master_);
    ::close(slave_);
  }
  // Plays the terminal until stop(): collects what the program sends and, when `obliging`,
  // takes the size that a window operation asks for, as an xterm does.
  std::thread terminal(bool obliging) {
    return std::thread([this, obliging] {
      bool resized = false;
      pollfd watched{master_, POLLIN, 0};
      while (!stopping_.load()) {
        if (::poll(&watched, 1, 20) <= 0) continue;
        char buffer[256];
        const ssize_t count = ::read(master_, buffer, sizeof buffer);
        if (count <= 0) break;
        received_.append(buffer, static_cast<std::size_t>(count));
        const std::size_t request = received_.find("\x1b[8;");
        int rows = 0;
        int cols = 0;
        if (obliging && !resized && request != std::string::npos &&
            std::sscanf(received_.c_str() + request, "\x1b[8;%d;%dt", &rows, &cols) == 2) {
          winsize size{};
          size.ws_row = static_cast<unsigned short>(rows);
          size.ws_col = static_cast<unsigned short>(cols);
          ::ioctl(master_, TIOCSWINSZ, &size);
          resized = true;
        }
      }
    });
  }
  // Ends the terminal's thread once what the program sent by now has been read.
  void stop(std::thread& other_end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stopping_.store(true);
    other_end.join();
  }
  // A console on the pseudo-terminal, started and drawn once.
  void start_console() {
    TerminalConsoleOptions options;
    options.input_fd = slave_;
    options.output_fd = slave_;
    options.terminal_type = "xterm-256color";
    options.handle_signals = false;
    std::string reason;
    console_ = make_terminal_console(options, &reason);
    ASSERT_NE(console_, nullptr) << reason;
    console_->present();
  }

  int master_ = -1;
  int slave_ = -1;
  std::unique_ptr<Console> console_;
  std::string received_;
  std::atomic<bool> stopping_{false};
};

TEST_F(SmallTerminal, ATerminalThatObligesIsMadeTheScreensSize) {
  std::thread other_end = terminal(/*obliging=*/true);
  EXPECT_TRUE(request_terminal_size(slave_, 25, 80, 2000));
  stop(other_end);
  EXPECT_EQ(received_, "\x1b[8;25;80t");
  int rows = 0;
  int cols = 0;
  ASSERT_TRUE(terminal_size(slave_, &rows, &cols));
  EXPECT_EQ(rows, 25);
  EXPECT_EQ(cols, 80);
}

TEST_F(SmallTerminal, ATerminalThatIgnoresTheRequestStaysAsItWas) {
  std::thread other_end = terminal(/*obliging=*/false);
  EXPECT_FALSE(request_terminal_size(slave_, 25, 80, 100));
  stop(other_end);
  EXPECT_EQ(received_, "\x1b[8;25;80t");
}

TEST_F(SmallTerminal, ALargeEnoughTerminalIsAskedNothing) {
  winsize size{};
  size.ws_row = 30;
  size.ws_col = 100;
  ::ioctl(master_, TIOCSWINSZ, &size);
  std::thread other_end = terminal(/*obliging=*/false);
  EXPECT_TRUE(request_terminal_size(slave_, 25, 80, 100));
  stop(other_end);
  EXPECT_EQ(received_, "");
}

TEST_F(SmallTerminal, TheConsoleAsksAtStartAndShowsTheScreenWhenTheTerminalObliges) {
  std::thread other_end = terminal(/*obliging=*/true);
  start_console();
  stop(other_end);
  EXPECT_NE(received_.find("\x1b[8;25;80t"), std::string::npos);
  EXPECT_EQ(received_.find("The screen must be at least 80 x 25"), std::string::npos)
      << testing::PrintToString(received_);
}

TEST_F(SmallTerminal, TheConsoleSaysHowToMakeItLargerWhenTheTerminalStaysSmall) {
  std::thread other_end = terminal(/*obliging=*/false);
  start_console();
  stop(other_end);
  EXPECT_NE(received_.find("The screen must be at least 80 x 25; it is now 80 x 24."),
            std::string::npos)
      << testing::PrintToString(received_);
}

}  // namespace
}  // namespace platform
