/*
 * Supplies two unrelated times: a monotonic nanosecond count for measuring delays, and a tick
 * count taken from the local wall clock, which can jump when that clock is set.
 */
#include "platform/tick_clock.h"

#include <ctime>

namespace platform {
namespace {

constexpr std::uint64_t kNsPerSecond = 1'000'000'000;
constexpr std::uint64_t kNsPerDay = 86'400 * kNsPerSecond;

class SystemMonotonicClock final : public MonotonicClock {
 public:
  std::uint64_t now_ns() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * kNsPerSecond +
           static_cast<std::uint64_t>(now.tv_nsec);
  }
};

}  // namespace

MonotonicClock& system_monotonic_clock() {
  static SystemMonotonicClock clock;
  return clock;
}

std::uint32_t ticks_at(std::uint64_t ns_since_midnight) {
  // Keeps the result below kTicksPerDay; a leap second at 23:59:60 lands here too.
  if (ns_since_midnight >= kNsPerDay) return kTicksPerDay - 1;
  // In microseconds the product stays below 2^57.
  const std::uint64_t us = ns_since_midnight / 1000;
  // Multiplying before dividing keeps the fraction: noon is 43,200,000,000 us and gives tick
  // 786,520, half of the day's count.
  return static_cast<std::uint32_t>(us * kTicksPerDay / (kNsPerDay / 1000));
}

std::uint32_t bios_tick_count() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const std::uint64_t seconds = static_cast<std::uint64_t>(local.tm_hour) * 3600 +
                                static_cast<std::uint64_t>(local.tm_min) * 60 +
                                static_cast<std::uint64_t>(local.tm_sec);
  return ticks_at(seconds * kNsPerSecond + static_cast<std::uint64_t>(now.tv_nsec));
}

}  // namespace platform
