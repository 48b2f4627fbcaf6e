#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/port_io.h"
#include "sim/lock_step_clock.h"

namespace radiolink_test {

// A port whose status register reads from a script (the last value repeats), which records
// every register write, and whose clock moves on a step at every look at it.
class ScriptedPort final : public platform::PortIo {
 public:
  std::vector<std::uint8_t> status_script{0};
  std::vector<std::pair<std::uint16_t, std::uint8_t>> writes;
  std::vector<std::uint16_t> read_addresses;
  bool record_reads = true;
  std::function<std::uint32_t()> ticks = [] { return 0u; };
  sim::LockStepClock lock_step_clock{1'000};

  std::uint8_t port_in(std::uint16_t address) override {
    if (record_reads) read_addresses.push_back(address);
    const std::size_t at = std::min(next_status_, status_script.size() - 1);
    ++next_status_;
    return status_script[at];
  }
  void port_out(std::uint16_t address, std::uint8_t value) override {
    writes.emplace_back(address, value);
  }
  void interrupts_off() override {}
  void interrupts_on() override {}
  std::uint32_t tick_count() override { return ticks(); }
  platform::MonotonicClock& clock() override { return lock_step_clock; }

 private:
  std::size_t next_status_ = 0;
};

}  // namespace radiolink_test
