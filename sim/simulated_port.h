#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/port_io.h"
#include "sim/clocked_radio.h"
#include "sim/eeprom_chip.h"
#include "sim/lock_step_clock.h"

namespace sim {

// Lock-step: simulated time moves on with every status read and every look at the clock or the
// tick counter; the same run gives the same result every time (tests). Real time: the
// monotonic clock of the machine (--simulate, benchmarks).
enum class Pacing { lock_step, real_time };

// Lock-step: each poll is one microsecond, the clocked radio's clock a half period of eight.
constexpr std::uint64_t kLockStepPollNs = 1'000;
constexpr std::uint64_t kLockStepHalfPeriodNs = 8'000;
// Lock-step days start at noon.
constexpr std::uint64_t kLockStepStartOfDayNs = 12ull * 3600 * 1'000'000'000;

// What every simulated port does alike: registers at base, base + 1 and base + 2 (other
// addresses read 0xFF and take nothing), a timed stretch that only records its entries and
// exits, and the clock and tick counter of its pacing.
class SimulatedPort : public platform::PortIo {
 public:
  explicit SimulatedPort(Pacing pacing, std::uint16_t base);

  void interrupts_off() override;
  void interrupts_on() override;
  std::uint32_t tick_count() override;
  platform::MonotonicClock& clock() override;

  int stretch_entries() const { return stretch_entries_; }
  bool in_stretch() const { return stretch_entries_ > stretch_exits_; }
  std::uint16_t base() const { return base_; }
  // Writes to the data register so far.
  std::uint64_t data_writes() const { return data_writes_; }
  // Lock-step only: put the simulated time of day at ns since midnight.
  void set_time_of_day(std::uint64_t ns_since_midnight);

  // The file in which this radio keeps its memory: written when the port is destroyed.
  void keep_memory_in(std::filesystem::path file) { memory_file_ = std::move(file); }

  // For a simulated adapter's engine between the PC and the radio: the time now without moving
  // it on, and time passing with nobody looking at the lines (lock-step: at once; real time:
  // waited through).
  std::uint64_t simulated_now() { return time_now(); }
  void let_time_pass(std::uint64_t ns);
  // The technician pressing a 'P' or 'S' radio's monitor button, as the chip first looks at the
  // radio's lines (the PC's timed stretch does it on a parallel port). Nothing for an 'M' radio.
  virtual void press_monitor_button() {}

 protected:
  virtual void stretch_entered() {}
  void save_memory(const std::vector<std::uint8_t>& memory) const;
  // The simulated time now, without moving it on (lock-step), or the monotonic clock.
  std::uint64_t time_now();
  void count_data_write() { ++data_writes_; }

  Pacing pacing_;
  std::uint16_t base_;
  LockStepClock lock_step_clock_{kLockStepPollNs};

 private:
  std::uint64_t start_of_day_ns_ = kLockStepStartOfDayNs;
  int stretch_entries_ = 0;
  int stretch_exits_ = 0;
  std::uint64_t data_writes_ = 0;
  std::filesystem::path memory_file_;
};

// A 'P' or 'S' radio in lock-step: its clock advances by half periods as simulated time passes.
// The technician presses the monitor button as the PC enters its timed stretch.
class ClockedRadioPort final : public SimulatedPort {
 public:
  explicit ClockedRadioPort(ClockedRadio radio, std::uint16_t base = 0x378,
                            std::uint64_t half_period_ns = kLockStepHalfPeriodNs);
  ~ClockedRadioPort() override;

  std::uint8_t port_in(std::uint16_t address) override;
  void port_out(std::uint16_t address, std::uint8_t value) override;

  const ClockedRadio& radio() const { return radio_; }
  std::uint8_t lines() const { return lines_; }
  void press_monitor_button() override { stretch_entered(); }

  // The PC held up: at the first status read after the radio's rising edge number
  // `rising_edge`, the radio runs on for `periods` clock periods before the PC sees its lines.
  void stall_at(std::uint64_t rising_edge, int periods);

 private:
  void stretch_entered() override;
  void step_until(std::uint64_t now);

  ClockedRadio radio_;
  std::uint64_t half_period_ns_;
  std::optional<std::uint64_t> stall_edge_;
  int stall_periods_ = 0;
  std::uint64_t next_half_period_at_ = 0;
  std::uint8_t lines_ = 0;
};

// How a real-time radio keeps its pace against a PC that the system may hold up.
enum class RadioPace {
  // The clock runs at its rate whatever the PC does, as a real radio's: a PC that is held up for
  // longer than half a period loses bits (the benchmarks measure this).
  strict,
  // The clock runs at its rate at most, and takes its next half period only after the PC has
  // looked at the lines twice since the last one (enough for every bit of the protocol), so a
  // PC that is held up loses nothing (--simulate).
  patient
};

// A 'P' or 'S' radio whose clock runs in real time at clock_hz in a thread of its own, from the
// moment the PC enters its timed stretch until the port is destroyed. Until then (the transfer
// window waiting for its start key) the thread sleeps on a condition and never wakes.
class RealTimeClockedRadioPort final : public SimulatedPort {
 public:
  RealTimeClockedRadioPort(ClockedRadio radio, double clock_hz, std::uint16_t base = 0x378,
                           RadioPace pace = RadioPace::strict);
  ~RealTimeClockedRadioPort() override;
  RealTimeClockedRadioPort(const RealTimeClockedRadioPort&) = delete;
  RealTimeClockedRadioPort& operator=(const RealTimeClockedRadioPort&) = delete;

  std::uint8_t port_in(std::uint16_t address) override;
  void port_out(std::uint16_t address, std::uint8_t value) override;

  bool radio_waits_for_pc() const override { return pace_ == RadioPace::patient; }
  void press_monitor_button() override { stretch_entered(); }

  // Keeps the radio's clock thread on one CPU (benchmarks: the PC on another). False when the
  // system refuses.
  bool pin_clock_thread(int cpu);
  // Stops the radio's clock; the radio may be looked at afterwards.
  void stop();
  const ClockedRadio& radio() const { return radio_; }
  double clock_hz() const { return clock_hz_; }

 private:
  void stretch_entered() override;
  // Until the PC enters its stretch or the port stops; true when the radio is to clock.
  bool wait_for_start();
  void run();

  ClockedRadio radio_;
  double clock_hz_;
  RadioPace pace_;
  std::atomic<std::uint64_t> status_reads_{0};  // counted when patient
  std::mutex start_mutex_;
  std::condition_variable start_or_stop_;
  bool start_ = false;             // under start_mutex_
  std::atomic<bool> stop_{false};  // set under start_mutex_, so that the wait cannot miss it
  std::atomic<std::uint8_t> status_;
  std::atomic<std::uint8_t> lines_{0};
  std::thread clock_thread_;
};

// An 'M' radio: its EEPROM on the cable.
class EepromRadioPort final : public SimulatedPort {
 public:
  explicit EepromRadioPort(EepromChip chip, Pacing pacing = Pacing::lock_step,
                           std::uint16_t base = 0x378);
  ~EepromRadioPort() override;

  std::uint8_t port_in(std::uint16_t address) override;
  void port_out(std::uint16_t address, std::uint8_t value) override;

  const EepromChip& chip() const { return chip_; }
  std::uint8_t lines() const { return lines_; }

 private:
  EepromChip chip_;
  std::uint8_t lines_ = 0;
};

// A port that the test or benchmark keeps: the transfer's port session uses it without owning
// it, so that it can be looked at after the transfer.
std::unique_ptr<platform::PortIo> lend(platform::PortIo& port);
// A provider that lends the port to every transfer.
platform::PortProvider lending_provider(platform::PortIo& port);

}  // namespace sim
