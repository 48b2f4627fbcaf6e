#pragma once

#include <cstdint>

#include "platform/tick_clock.h"

namespace sim {

// Simulated time for lock-step pacing: every reading moves it on by one step, so that a program
// that polls (a status read, a look at the clock, the tick counter) makes time pass, and a run
// is the same every time.
class LockStepClock final : public platform::MonotonicClock {
 public:
  explicit LockStepClock(std::uint64_t step_ns = 1'000) : step_ns_(step_ns) {}

  std::uint64_t now_ns() override { return now_ += step_ns_; }
  // The time without moving it on.
  std::uint64_t peek() const { return now_; }
  // Moves the time on by ns at once, as a PC that was held up finds it.
  void jump(std::uint64_t ns) { now_ += ns; }

 private:
  std::uint64_t step_ns_;
  std::uint64_t now_ = 0;
};

}  // namespace sim
