// What the terminal console sends to the terminal, and how long present() takes, for a
// one-cell change and for a change of the whole 80 x 25 screen. The console runs on a
// pseudo-terminal whose other side is read and counted by a second thread.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/terminal_console.h"
#include "platform/video_cells.h"

namespace {

using platform::Cell;
using platform::kScreenCols;
using platform::kScreenRows;

// A pseudo-terminal whose output is drained and counted as it comes.
class CountedTerminal {
 public:
  CountedTerminal() {
    winsize size{};
    size.ws_row = kScreenRows;
    size.ws_col = kScreenCols;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
    reader_ = std::thread([this] { drain(); });
  }
  ~CountedTerminal() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }
  int slave() const { return slave_; }
  // Bytes received once the terminal has been quiet for a moment.
  long settled_bytes() {
    long before = -1;
    while (before != bytes_.load()) {
      before = bytes_.load();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return before;
  }

 private:
  void drain() {
    char buffer[65536];
    while (!stop_) {
      pollfd watched{master_, POLLIN, 0};
      if (::poll(&watched, 1, 10) <= 0) continue;
      const ssize_t count = ::read(master_, buffer, sizeof buffer);
      if (count > 0) bytes_ += count;
    }
  }
  int master_ = -1;
  int slave_ = -1;
  std::atomic<long> bytes_{0};
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

std::unique_ptr<platform::Console> console_on(const CountedTerminal& terminal) {
  platform::TerminalConsoleOptions options;
  options.input_fd = terminal.slave();
  options.output_fd = terminal.slave();
  options.terminal_type = "xterm-256color";
  options.handle_signals = false;
  std::string reason;
  return platform::make_terminal_console(options, &reason);
}

void fill_screen(std::uint8_t character, std::uint8_t attribute) {
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      platform::video_memory().put(row, col, Cell{character, attribute});
    }
  }
}

// A form-like screen: frame characters, text and a few attributes.
void draw_busy_screen(int variant) {
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      const auto character = static_cast<std::uint8_t>(
          (row == 0 || row == kScreenRows - 1) ? 205 : 'A' + (row * 7 + col + variant) % 26);
      const auto attribute = static_cast<std::uint8_t>((col / 10 + variant) % 2 == 0 ? 0x1F : 0x70);
      platform::video_memory().put(row, col, Cell{character, attribute});
    }
  }
}

template <typename Change>
void measure(benchmark::State& state, Change change) {
  CountedTerminal terminal;
  auto console = console_on(terminal);
  if (console == nullptr) {
    state.SkipWithError("no pseudo-terminal console");
    return;
  }
  fill_screen(' ', 0x07);
  console->present();
  const long start = terminal.settled_bytes();
  int step = 0;
  for (auto _ : state) {
    change(step++);
    console->present();
  }
  const long sent = terminal.settled_bytes() - start;
  state.counters["bytes_per_present"] =
      benchmark::Counter(static_cast<double>(sent) / static_cast<double>(state.iterations()));
}

void BM_PresentOneCellChange(benchmark::State& state) {
  measure(state, [](int step) {
    platform::video_memory().put(12, 40,
                                 Cell{static_cast<std::uint8_t>(step % 2 ? 219 : 'x'), 0x4F});
  });
}
BENCHMARK(BM_PresentOneCellChange);

void BM_PresentOneCellChangeSameColours(benchmark::State& state) {
  measure(state, [](int step) {
    platform::video_memory().put(12, 40,
                                 Cell{static_cast<std::uint8_t>(step % 2 ? 'y' : 'x'), 0x07});
  });
}
BENCHMARK(BM_PresentOneCellChangeSameColours);

void BM_PresentFullScreenChange(benchmark::State& state) {
  measure(state, [](int step) { draw_busy_screen(step % 2); });
}
BENCHMARK(BM_PresentFullScreenChange);

void BM_PresentNothingChanged(benchmark::State& state) {
  measure(state, [](int) {});
}
BENCHMARK(BM_PresentNothingChanged);

}  // namespace
