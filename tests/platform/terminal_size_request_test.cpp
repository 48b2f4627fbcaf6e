// Asking a terminal of 80 x 24 for 80 x 25, on a pseudo-terminal whose other end plays the
// terminal: one that does what the xterm window operation asks, and one that ignores it.
#include "platform/terminal_size_request.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <thread>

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
    ::close(master_);
    ::close(slave_);
  }
  // Plays the terminal for a while: collects what the program sends and, when `obliging`,
  // takes the size that a window operation asks for, as an xterm does.
  std::thread terminal(bool obliging) {
    return std::thread([this, obliging] {
      pollfd watched{master_, POLLIN, 0};
      while (::poll(&watched, 1, 300) > 0) {
        char buffer[256];
        const ssize_t count = ::read(master_, buffer, sizeof buffer);
        if (count <= 0) break;
        received_.append(buffer, static_cast<std::size_t>(count));
        int rows = 0;
        int cols = 0;
        if (obliging && std::sscanf(received_.c_str(), "\x1b[8;%d;%dt", &rows, &cols) == 2) {
          winsize size{};
          size.ws_row = static_cast<unsigned short>(rows);
          size.ws_col = static_cast<unsigned short>(cols);
          ::ioctl(master_, TIOCSWINSZ, &size);
        }
      }
    });
  }
  int master_ = -1;
  int slave_ = -1;
  std::string received_;
};

TEST_F(SmallTerminal, ATerminalThatObligesIsMadeTheScreensSize) {
  std::thread other_end = terminal(/*obliging=*/true);
  EXPECT_TRUE(request_terminal_size(slave_, 25, 80, 2000));
  other_end.join();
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
  other_end.join();
  EXPECT_EQ(received_, "\x1b[8;25;80t");
}

TEST_F(SmallTerminal, ALargeEnoughTerminalIsAskedNothing) {
  winsize size{};
  size.ws_row = 30;
  size.ws_col = 100;
  ::ioctl(master_, TIOCSWINSZ, &size);
  std::thread other_end = terminal(/*obliging=*/false);
  EXPECT_TRUE(request_terminal_size(slave_, 25, 80, 100));
  other_end.join();
  EXPECT_EQ(received_, "");
}

}  // namespace
}  // namespace platform
