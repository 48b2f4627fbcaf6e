#include "sim/simulated_port.h"

#include <pthread.h>
#include <sched.h>

#include <chrono>

#include "files/replace_file.h"

namespace sim {
namespace {

constexpr std::uint64_t kNsPerDay = 86'400ull * 1'000'000'000;
constexpr std::uint8_t kFloatingBus = 0xFF;
constexpr std::uint8_t kEepromDataOut = 0x10;
// The real-time radio starts clocking this many half periods after the button is pressed.
constexpr int kStartDelayHalfPeriods = 4;

class BorrowedPort final : public platform::PortIo {
 public:
  explicit BorrowedPort(platform::PortIo& port) : port_(port) {}
  std::uint8_t port_in(std::uint16_t address) override { return port_.port_in(address); }
  void port_out(std::uint16_t address, std::uint8_t value) override {
    port_.port_out(address, value);
  }
  void interrupts_off() override { port_.interrupts_off(); }
  void interrupts_on() override { port_.interrupts_on(); }
  std::uint32_t tick_count() override { return port_.tick_count(); }
  platform::MonotonicClock& clock() override { return port_.clock(); }
  bool radio_waits_for_pc() const override { return port_.radio_waits_for_pc(); }
  std::string fault() const override { return port_.fault(); }
  void release() override { port_.release(); }

 private:
  platform::PortIo& port_;
};

}  // namespace

// --- SimulatedPort

SimulatedPort::SimulatedPort(Pacing pacing, std::uint16_t base) : pacing_(pacing), base_(base) {}

void SimulatedPort::interrupts_off() {
  ++stretch_entries_;
  stretch_entered();
}

void SimulatedPort::interrupts_on() {
  ++stretch_exits_;
}

platform::MonotonicClock& SimulatedPort::clock() {
  if (pacing_ == Pacing::lock_step) return lock_step_clock_;
  return platform::system_monotonic_clock();
}

std::uint32_t SimulatedPort::tick_count() {
  if (pacing_ == Pacing::real_time) return platform::bios_tick_count();
  return platform::ticks_at((start_of_day_ns_ + lock_step_clock_.now_ns()) % kNsPerDay);
}

void SimulatedPort::set_time_of_day(std::uint64_t ns_since_midnight) {
  start_of_day_ns_ =
      (ns_since_midnight + kNsPerDay - lock_step_clock_.peek() % kNsPerDay) % kNsPerDay;
}

std::uint64_t SimulatedPort::time_now() {
  if (pacing_ == Pacing::lock_step) return lock_step_clock_.peek();
  return platform::system_monotonic_clock().now_ns();
}

void SimulatedPort::let_time_pass(std::uint64_t ns) {
  if (pacing_ == Pacing::lock_step) {
    lock_step_clock_.jump(ns);
    return;
  }
  const std::uint64_t until = time_now() + ns;
  while (time_now() < until) {
    if (until - time_now() > 300'000) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

void SimulatedPort::save_memory(const std::vector<std::uint8_t>& memory) const {
  if (memory_file_.empty()) return;
  // Written beside and renamed over, so that an interrupted run or a full disk leaves the old
  // memory whole, and never through a link planted at the name.
  (void)files::replace_file(memory_file_.c_str(), memory);
}

// --- ClockedRadioPort

ClockedRadioPort::ClockedRadioPort(ClockedRadio radio, std::uint16_t base,
                                   std::uint64_t half_period_ns)
    : SimulatedPort(Pacing::lock_step, base),
      radio_(std::move(radio)),
      half_period_ns_(half_period_ns) {}

ClockedRadioPort::~ClockedRadioPort() {
  save_memory(radio_.memory());
}

void ClockedRadioPort::stretch_entered() {
  if (radio_.clocking()) return;
  radio_.press_monitor_button();
  next_half_period_at_ = lock_step_clock_.peek() + kStartDelayHalfPeriods * half_period_ns_;
}

std::uint8_t ClockedRadioPort::port_in(std::uint16_t address) {
  if (address == base_) return lines_;
  if (address != base_ + 1) return address == base_ + 2 ? 0 : kFloatingBus;
  step_until(lock_step_clock_.now_ns());
  if (stall_edge_ && radio_.rising_edges() >= *stall_edge_) {
    stall_edge_.reset();
    lock_step_clock_.jump(2 * half_period_ns_ * static_cast<std::uint64_t>(stall_periods_));
    step_until(lock_step_clock_.peek());
  }
  return radio_.status();
}

void ClockedRadioPort::step_until(std::uint64_t now) {
  while (radio_.clocking() && next_half_period_at_ <= now) {
    radio_.step(lines_);
    next_half_period_at_ += half_period_ns_;
  }
}

void ClockedRadioPort::stall_at(std::uint64_t rising_edge, int periods) {
  stall_edge_ = rising_edge;
  stall_periods_ = periods;
}

void ClockedRadioPort::port_out(std::uint16_t address, std::uint8_t value) {
  if (address != base_) return;
  lines_ = value;
  count_data_write();
}

// --- RealTimeClockedRadioPort

RealTimeClockedRadioPort::RealTimeClockedRadioPort(ClockedRadio radio, double clock_hz,
                                                   std::uint16_t base, RadioPace pace)
    : SimulatedPort(Pacing::real_time, base),
      radio_(std::move(radio)),
      clock_hz_(clock_hz),
      pace_(pace),
      status_(radio_.status()) {
  clock_thread_ = std::thread([this] { run(); });
}

RealTimeClockedRadioPort::~RealTimeClockedRadioPort() {
  stop();
  save_memory(radio_.memory());
}

bool RealTimeClockedRadioPort::pin_clock_thread(int cpu) {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  return pthread_setaffinity_np(clock_thread_.native_handle(), sizeof one, &one) == 0;
}

void RealTimeClockedRadioPort::stop() {
  {
    const std::lock_guard lock(start_mutex_);
    stop_.store(true, std::memory_order_release);
  }
  start_or_stop_.notify_one();
  if (clock_thread_.joinable()) clock_thread_.join();
}

std::uint8_t RealTimeClockedRadioPort::port_in(std::uint16_t address) {
  if (address == base_ + 1) {
    if (pace_ == RadioPace::strict) return status_.load(std::memory_order_acquire);
    // Read, then counted: a count the radio sees after it changed the lines belongs to a read
    // that may still have seen the old lines, but the one after it saw the new ones.
    const std::uint8_t status = status_.load();
    status_reads_.fetch_add(1);
    return status;
  }
  if (address == base_) return lines_.load(std::memory_order_relaxed);
  return address == base_ + 2 ? 0 : kFloatingBus;
}

void RealTimeClockedRadioPort::port_out(std::uint16_t address, std::uint8_t value) {
  if (address != base_) return;
  lines_.store(value, std::memory_order_release);
  count_data_write();
}

void RealTimeClockedRadioPort::stretch_entered() {
  {
    const std::lock_guard lock(start_mutex_);
    start_ = true;
  }
  start_or_stop_.notify_one();
}

bool RealTimeClockedRadioPort::wait_for_start() {
  std::unique_lock lock(start_mutex_);
  while (!start_ && !stop_.load(std::memory_order_relaxed)) start_or_stop_.wait(lock);
  return !stop_.load(std::memory_order_relaxed);
}

void RealTimeClockedRadioPort::run() {
  using Clock = std::chrono::steady_clock;
  using namespace std::chrono_literals;
  if (!wait_for_start()) return;
  radio_.press_monitor_button();
  const auto half_period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(0.5 / clock_hz_));
  auto next = Clock::now() + kStartDelayHalfPeriods * half_period;
  std::uint64_t reads_at_step = status_reads_.load();
  while (!stop_.load(std::memory_order_acquire)) {
    // Patient: two reads of the new lines (three counted) before the next half period.
    if (pace_ == RadioPace::patient && status_reads_.load() - reads_at_step < 3) continue;
    // Sleep through long waits; spin through the last stretch to keep the edges on time.
    if (next - Clock::now() > 300us) {
      std::this_thread::sleep_until(next - 200us);
      continue;
    }
    auto now = Clock::now();
    while (now < next) now = Clock::now();
    radio_.step(lines_.load(std::memory_order_acquire));
    status_.store(radio_.status());
    reads_at_step = status_reads_.load();
    // A thread that was held up stretches the clock instead of catching up with a burst of
    // short pulses: no half period is ever shorter than the rate's, as on a real radio.
    next = now + half_period;
  }
}

// --- EepromRadioPort

EepromRadioPort::EepromRadioPort(EepromChip chip, Pacing pacing, std::uint16_t base)
    : SimulatedPort(pacing, base), chip_(std::move(chip)) {}

EepromRadioPort::~EepromRadioPort() {
  save_memory(chip_.image(128));
}

std::uint8_t EepromRadioPort::port_in(std::uint16_t address) {
  if (address == base_) return lines_;
  if (address != base_ + 1) return address == base_ + 2 ? 0 : kFloatingBus;
  // A status read is a poll: in lock-step it moves the time on.
  return chip_.data_out(clock().now_ns()) ? kEepromDataOut : 0;
}

void EepromRadioPort::port_out(std::uint16_t address, std::uint8_t value) {
  if (address != base_) return;
  lines_ = value;
  count_data_write();
  chip_.drive(value, time_now());
}

// --- lending

std::unique_ptr<platform::PortIo> lend(platform::PortIo& port) {
  return std::make_unique<BorrowedPort>(port);
}

platform::PortProvider lending_provider(platform::PortIo& port) {
  return [&port](const platform::PortRequest&) { return platform::PortOpening{lend(port), {}}; };
}

}  // namespace sim
