#include "radiolink/link_port.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "platform/ppdev_port.h"
#include "radiolink/transfer_signal.h"

namespace radiolink {
namespace {

// The clock is read only every so many polls, so that a poll stays a bare register read.
constexpr unsigned kPollsPerClockCheck = 64;
constexpr std::uint64_t kBitDelayNs = 1'000;
constexpr std::uint64_t kNsPerMs = 1'000'000;
// The calibration counts for a millisecond, looking at the clock every so many turns.
constexpr std::uint64_t kCalibrationNs = 1'000'000;
constexpr std::uint64_t kTurnsPerClockLook = 64;

std::uint32_t calibrated_loops_per_ms = 0;

platform::PortIo& io() {
  return *link_port().io;
}

// The time of a register access for the recorder: the port's clock, or over an adapter (whose
// chip reports no time) the access's place among the chip's commands.
std::uint64_t recorded_ns(LineRecorder& recorder, platform::PortIo& port_io) {
  platform::MpsseDevice* const adapter = port_io.mpsse();
  if (adapter == nullptr) return port_io.clock().now_ns();
  recorder.time_by_commands(adapter->chip().name);
  return recorder.next_command_ns();
}

// A read of the status register, recorded when it changed a line: the clock is read only then.
std::uint8_t read_status(LinkPort& port, platform::PortIo& port_io) {
  const std::uint8_t status = port_io.port_in(port.status_port);
  LineRecorder* const recorder = port.recorder;
  if (recorder != nullptr) {
    if (recorder->status_changes(status)) {
      recorder->status_read(recorded_ns(*recorder, port_io), status);
    } else {
      recorder->status_unchanged();
    }
  }
  return status;
}

// Reads the status register until the masked bit shows the level. False after kClockBoundNs, or
// at once when an ending signal came (the transfer stops there).
// With a clock watch every look is timed (the look that ends a wait for the clock to rise sees
// a rising edge); without one the clock is read only every so many polls.
bool wait_status_level(std::uint8_t mask, bool level) {
  LinkPort& port = link_port();
  platform::PortIo& port_io = *port.io;
  platform::MonotonicClock& clock = port_io.clock();
  ClockWatch* watch = port.watch;
  bool timing = false;
  std::uint64_t start = 0;
  for (unsigned polls = 1;; ++polls) {
    const bool seen = ((read_status(port, port_io) & mask) != 0) == level;
    if (watch == nullptr) {
      if (seen) return true;
      if (polls % kPollsPerClockCheck != 0) continue;
    }
    const std::uint64_t now = clock.now_ns();
    if (watch != nullptr) {
      watch->look(now, seen && level);
      if (seen) return true;
    }
    if (stopped_by_signal()) return false;
    if (!timing) {
      start = now;
      timing = true;
    } else if (now - start >= kClockBoundNs) {
      return false;
    }
  }
}

// The counting loop of the calibration and the delay: counts while the count is not above the
// limit and the watched value still equals its first reading.
template <typename Watched>
std::uint32_t counting_loop(std::uint32_t limit, Watched watched) {
  std::uint32_t count = 1;
  const auto start = watched();
  while (count <= limit && watched() == start) {
    if (count == std::numeric_limits<std::uint32_t>::max()) break;
    ++count;
  }
  return count;
}

// Keeps a value the compiler would otherwise drop with the work that made it.
void keep_work(std::uint32_t value) {
  asm volatile("" : : "r"(value) : "memory");
}

// Turns of the counting loop, each a look at the tick counter, in one millisecond by the monotonic
// clock (read every so many turns). Counting them over a whole tick, after waiting for one to
// begin, took up to 110 ms before the first delay of a run, which the first 'M' write paid.
void calibrate() {
  platform::PortIo& port_io = io();
  platform::MonotonicClock& clock = port_io.clock();
  const std::uint64_t start = clock.now_ns();
  std::uint64_t turns = 0;
  std::uint64_t elapsed = 0;
  // Each turn looks at the tick counter, as the counting loop of the delay did on DOS.
  std::uint32_t tick_sum = 0;
  for (;;) {
    tick_sum += port_io.tick_count();
    if (++turns % kTurnsPerClockLook != 0) continue;
    elapsed = clock.now_ns() - start;
    if (elapsed >= kCalibrationNs) break;
  }
  keep_work(tick_sum);
  const std::uint64_t per_ms = turns * kNsPerMs / elapsed;
  calibrated_loops_per_ms = static_cast<std::uint32_t>(
      std::clamp<std::uint64_t>(per_ms, 1, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

const PortAddresses& port_addresses(int choice) {
  for (const PortAddresses& row : kPortAddresses) {
    if (row.choice == choice) return row;
  }
  return kPortAddresses[0];
}

LinkPort& link_port() {
  static LinkPort port;
  return port;
}

void port_open(int choice) {
  const PortAddresses& row = port_addresses(choice);
  LinkPort& port = link_port();
  port.kernel_port = row.kernel_port;
  port.adapter = row.adapter;
  port.data_port = row.data_port;
  if (row.kernel_port >= 0) port.data_port = platform::ppdev_port_base(row.kernel_port).value_or(0);
  port.status_port = static_cast<std::uint16_t>(port.data_port + 1);
  port.control_port = static_cast<std::uint16_t>(port.data_port + 2);
  port.out_latch = 0;
}

void port_write_latch() {
  LinkPort& port = link_port();
  const auto value = static_cast<std::uint8_t>(port.out_latch & 0xFF);
  port.io->port_out(port.data_port, value);
  if (port.recorder != nullptr) {
    port.recorder->latch_written(recorded_ns(*port.recorder, *port.io), value);
  }
}

void line_set(std::uint8_t mask, int level) {
  LinkPort& port = link_port();
  if (level == 1) {
    port.out_latch = static_cast<std::uint16_t>(port.out_latch | mask);
  } else {
    port.out_latch = static_cast<std::uint16_t>(port.out_latch & ~mask);
  }
  port_write_latch();
}

int line_get(std::uint8_t mask) {
  LinkPort& port = link_port();
  return (read_status(port, *port.io) & mask) != 0 ? 1 : 0;
}

bool wait_clock_edge() {
  return wait_status_level(kStatusError, false) && wait_status_level(kStatusError, true);
}

bool wait_clock_low() {
  return wait_status_level(kStatusError, false);
}

void bit_delay() {
  // The DOS pause: an empty loop of four turns, which the compiler may not drop.
  std::atomic<int> turns{0};
  while (turns.load(std::memory_order_relaxed) < 4) turns.fetch_add(1, std::memory_order_relaxed);
  platform::MonotonicClock& clock = io().clock();
  const std::uint64_t start = clock.now_ns();
  while (clock.now_ns() - start < kBitDelayNs) {
  }
}

std::uint32_t delay_ms(std::uint32_t n) {
  if (calibrated_loops_per_ms == 0 || n == 0) calibrate();
  if (n != 0) {
    platform::MonotonicClock& clock = io().clock();
    const std::uint64_t start = clock.now_ns();
    // The count alone, watching a value that nothing changes, as DOS timed it ...
    const std::uint64_t turns = static_cast<std::uint64_t>(n) * calibrated_loops_per_ms;
    volatile std::uint32_t unchanging = 1;
    counting_loop(static_cast<std::uint32_t>(
                      std::min<std::uint64_t>(turns, std::numeric_limits<std::uint32_t>::max())),
                  [&unchanging] { return unchanging; });
    // ... but a turn here is far cheaper than a turn that reads the tick counter, so the
    // monotonic clock makes sure of the n milliseconds.
    while (clock.now_ns() - start < static_cast<std::uint64_t>(n) * kNsPerMs) {
    }
  }
  return calibrated_loops_per_ms;
}

std::uint32_t loops_per_ms() {
  return calibrated_loops_per_ms;
}

std::uint16_t wait_ticks(std::uint16_t n) {
  platform::PortIo& port_io = io();
  const std::uint32_t start = port_io.tick_count();
  std::uint32_t elapsed = 0;
  while (elapsed < n) {
    const std::uint32_t now = port_io.tick_count();
    elapsed = now >= start ? now - start : now - start + platform::kTicksPerDay;
  }
  return static_cast<std::uint16_t>(elapsed);
}

}  // namespace radiolink
