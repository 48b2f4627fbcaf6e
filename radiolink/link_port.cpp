#include "radiolink/link_port.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace radiolink {
namespace {

// The clock is read only every so many polls, so that a poll stays a bare register read.
constexpr unsigned kPollsPerClockCheck = 64;
constexpr std::uint64_t kBitDelayNs = 1'000;
constexpr std::uint64_t kNsPerMs = 1'000'000;
// One tick is taken as 55 ms for the calibration.
constexpr std::uint32_t kMsPerTick = 55;

std::uint32_t calibrated_loops_per_ms = 0;

platform::PortIo& io() {
  return *link_port().io;
}

// Reads the status register until the masked bit shows the level. False after kClockBoundNs.
// With a clock watch every look is timed (the look that ends a wait for the clock to rise sees
// a rising edge); without one the clock is read only every so many polls.
bool wait_status_level(std::uint8_t mask, bool level) {
  LinkPort& port = link_port();
  platform::PortIo& port_io = *port.io;
  ClockWatch* watch = port.watch;
  bool timing = false;
  std::uint64_t start = 0;
  for (unsigned polls = 1;; ++polls) {
    const bool seen = ((port_io.port_in(port.status_port) & mask) != 0) == level;
    if (watch == nullptr) {
      if (seen) return true;
      if (polls % kPollsPerClockCheck != 0) continue;
    }
    const std::uint64_t now = port_io.clock().now_ns();
    if (watch != nullptr) {
      watch->look(now, seen && level);
      if (seen) return true;
    }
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

void calibrate() {
  platform::PortIo& port_io = io();
  // Start counting at a tick boundary.
  const std::uint32_t first = port_io.tick_count();
  while (port_io.tick_count() == first) {
  }
  const std::uint32_t count = counting_loop(std::numeric_limits<std::uint32_t>::max(),
                                            [&port_io] { return port_io.tick_count(); });
  calibrated_loops_per_ms = count / kMsPerTick;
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
  port.data_port = row.data_port;
  port.status_port = row.status_port;
  port.control_port = static_cast<std::uint16_t>(row.data_port + 2);
  port.out_latch = 0;
}

void port_write_latch() {
  LinkPort& port = link_port();
  port.io->port_out(port.data_port, static_cast<std::uint8_t>(port.out_latch & 0xFF));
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
  return (port.io->port_in(port.status_port) & mask) != 0 ? 1 : 0;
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
