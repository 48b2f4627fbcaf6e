#pragma once

#include <cstdint>

namespace platform {

// The BIOS timer ticks about 18.2 times a second and its counter starts again at midnight.
constexpr std::uint32_t kTicksPerDay = 1'573'040;

// A monotonic clock in nanoseconds. Delays and the bound on waiting for the radio are measured
// by it; the simulated radios in lock-step hand in their own simulated time.
class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  virtual std::uint64_t now_ns() = 0;
};

// CLOCK_MONOTONIC.
MonotonicClock& system_monotonic_clock();

// The BIOS tick counter: ticks since local midnight, 0 to kTicksPerDay - 1.
std::uint32_t bios_tick_count();

// The tick count at a moment of the day, given as nanoseconds since local midnight. Days that
// are longer than 24 hours (the autumn clock change) stay on the last tick until midnight.
std::uint32_t ticks_at(std::uint64_t ns_since_midnight);

}  // namespace platform
