// The radio link against the real-time simulated radios: how far apart the PC's looks at the
// radio's clock are in a transfer beside a bare polling loop on the same port, what a transfer
// costs the processor beside the radio's own pace, and how long the first 'M' write with its
// verify pass takes beside the EEPROM's own limit. And the transfers over a simulated FT232H
// adapter beside the parallel port, in the radio's time.

#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "platform/headless_console.h"
#include "platform/keys.h"
#include "platform/port_io.h"
#include "platform/video_cells.h"
#include "radiolink/capture_wires.h"
#include "radiolink/clock_watch.h"
#include "radiolink/clocked_transfer.h"
#include "radiolink/eeprom_transfer.h"
#include "radiolink/line_recorder.h"
#include "radiolink/link_port.h"
#include "sim/clocked_radio.h"
#include "platform/adapter_port.h"
#include "sim/eeprom_chip.h"
#include "sim/mpsse_chip.h"
#include "sim/simulated_port.h"

namespace {

using personality::ImageModel;
using sim::FrameLength;

// The headless console doing a terminal's work at every present (finding the changed cells and
// formatting them) without a terminal, and answering every key wait with Enter.
class BenchConsole {
 public:
  BenchConsole() {
    console_.keep_screens(false);
    console_.on_present = [this] { send_changed_cells(); };
    console_.on_wait = [this] {
      send_changed_cells();
      console_.push_key(platform::keys::kEnter);
    };
  }

 private:
  void send_changed_cells() {
    output_.clear();
    const platform::VideoCells& cells = platform::video_memory();
    for (int row = 0; row < platform::kScreenRows; ++row) {
      for (int col = 0; col < platform::kScreenCols; ++col) {
        const platform::Cell cell = cells.get(row, col);
        platform::Cell& shown = shown_[static_cast<std::size_t>(row * platform::kScreenCols + col)];
        if (cell == shown) continue;
        shown = cell;
        output_ += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(col + 1) + 'H';
        output_ += static_cast<char>(cell.character);
      }
    }
    benchmark::DoNotOptimize(output_.data());
  }

  platform::HeadlessConsole console_;
  std::array<platform::Cell, platform::kScreenRows * platform::kScreenCols> shown_{};
  std::string output_;
};

struct Files {
  Files() {
    std::filesystem::create_directories(dir);
    options.read_image = dir / "TEMPRD.MAX";
    options.write_image = dir / "TEMPWRT.MAX";
  }
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "radiolink_bench";
  radiolink::TransferOptions options;
};

std::vector<std::uint8_t> pattern(std::size_t size) {
  std::vector<std::uint8_t> image(size);
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 151 + 77);
  return image;
}

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

double thread_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double wall_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Variant {
  ImageModel variant;  // the model whose frames these are
  FrameLength frames;
  std::size_t size;
};
constexpr Variant kLong{ImageModel::S, FrameLength::long_frames, 160};
constexpr Variant kShort{ImageModel::P, FrameLength::short_frames, 128};

struct Run {
  bool clean;
  double wall;
  double cpu;
  std::uint64_t edges;
};

// One transfer against a real-time radio at the rate; clean when the image arrives whole.
Run transfer_once(const Variant& v, bool reading, double clock_hz, bool show_progress) {
  Files files;
  files.options.show_progress = show_progress;
  const auto image = pattern(v.size);
  const std::vector<std::uint8_t> blank(v.size, 0);
  if (!reading) write_file(files.options.write_image, image);
  std::filesystem::remove(files.options.read_image);

  sim::RealTimeClockedRadioPort port(sim::ClockedRadio(v.frames, reading ? image : blank),
                                     clock_hz);
  platform::set_port_provider(sim::lending_provider(port));
  BenchConsole console;
  const double wall_start = wall_seconds();
  const double cpu_start = thread_cpu_seconds();
  const int result =
      reading ? radiolink::clocked_read(1, personality::radio_model(v.variant), files.options)
              : radiolink::clocked_write(1, personality::radio_model(v.variant), files.options);
  const double cpu = thread_cpu_seconds() - cpu_start;
  const double wall = wall_seconds() - wall_start;
  port.stop();
  platform::set_port_provider({});
  const bool arrived =
      reading ? file_bytes(files.options.read_image) == image : port.radio().memory() == image;
  return {result == 1 && arrived, wall, cpu, port.radio().rising_edges()};
}

// ---- the transfer's timed stretch, as on a real port ----

// The two CPUs the PC and the radio's clock keep to, where the machine has two.
struct CpuPair {
  int pc = -1;
  int radio = -1;
};
CpuPair two_cpus() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  CpuPair pair;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return pair;
  // The last two: the first CPU usually serves most of the machine's interrupts.
  for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    if (pair.pc < 0) {
      pair.pc = cpu;
    } else {
      pair.radio = cpu;
      break;
    }
  }
  return pair;
}

// Keeps the calling thread on one CPU while it lives.
class OnCpu {
 public:
  explicit OnCpu(int cpu) {
    if (cpu < 0 || sched_getaffinity(0, sizeof old_, &old_) != 0) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
  }
  ~OnCpu() {
    if (pinned_) sched_setaffinity(0, sizeof old_, &old_);
  }
  OnCpu(const OnCpu&) = delete;
  OnCpu& operator=(const OnCpu&) = delete;

 private:
  cpu_set_t old_{};
  bool pinned_ = false;
};

// What one access to a real port's register costs: an ISA bus cycle of the parallel port, or a
// ppdev ioctl, takes about a microsecond. The simulated port answers in a few nanoseconds, so
// without this the PC's looks would be a clock read apart and any work between them would
// show many times larger than on a port of the machine.
constexpr std::uint64_t kPortAccessNs = 1'000;

// Spins until the access has taken as long as a real port's.
void as_long_as_a_real_access(std::chrono::steady_clock::time_point start) {
  while (std::chrono::steady_clock::now() - start < std::chrono::nanoseconds(kPortAccessNs)) {
  }
}

// A simulated port whose timed stretch is the real one (memory locked, real-time priority, one
// CPU, each where the machine permits it), as a port of this machine has it, and whose every
// register access costs what a real port's does. The real stretch only where the radio has a
// CPU of its own: a PC at real-time priority would otherwise starve the radio's clock.
class StretchedPort final : public platform::PortIo {
 public:
  StretchedPort(sim::RealTimeClockedRadioPort& port, bool real_stretch)
      : port_(port), real_stretch_(real_stretch) {}
  std::uint8_t port_in(std::uint16_t address) override {
    const auto start = std::chrono::steady_clock::now();
    const std::uint8_t value = port_.port_in(address);
    as_long_as_a_real_access(start);
    return value;
  }
  void port_out(std::uint16_t address, std::uint8_t value) override {
    const auto start = std::chrono::steady_clock::now();
    port_.port_out(address, value);
    as_long_as_a_real_access(start);
  }
  // The stretch is entered before the radio starts clocking (locking the memory takes
  // milliseconds), as a real radio's button is pressed only after the PC waits for it.
  void interrupts_off() override {
    if (real_stretch_) stretch_.enter();
    port_.interrupts_off();
  }
  void interrupts_on() override {
    stretch_.leave();
    port_.interrupts_on();
  }
  std::uint32_t tick_count() override { return port_.tick_count(); }
  platform::MonotonicClock& clock() override { return port_.clock(); }
  bool radio_waits_for_pc() const override { return port_.radio_waits_for_pc(); }
  const platform::RealTimeStretch& stretch() const { return stretch_; }

 private:
  sim::RealTimeClockedRadioPort& port_;
  bool real_stretch_;
  platform::RealTimeStretch stretch_;
};

// Which parts of the stretch the machine granted, for the report.
std::string stretch_text(const platform::RealTimeStretch& stretch) {
  std::string text;
  if (stretch.priority_raised()) text += "real-time priority, ";
  if (stretch.memory_locked()) text += "memory locked, ";
  if (stretch.cpu_pinned()) text += "one CPU, ";
  if (text.empty()) return "plain (no real-time stretch)";
  return text.substr(0, text.size() - 2);
}

// Gaps in buckets: 64 per power of two (within 1.6 %), no allocation while a transfer runs.
class GapHistogram final : public radiolink::GapRecorder {
 public:
  void gap(std::uint64_t ns) override {
    ++counts_[bucket(ns)];
    ++total_;
    sum_ns_ += ns;
    if (ns > max_) max_ = ns;
  }
  std::uint64_t max() const { return max_; }
  double mean() const {
    return total_ == 0 ? 0 : static_cast<double>(sum_ns_) / static_cast<double>(total_);
  }
  // The gap that `fraction` of all gaps do not exceed (the bucket's upper edge).
  std::uint64_t quantile(double fraction) const {
    const auto wanted = static_cast<std::uint64_t>(fraction * static_cast<double>(total_));
    std::uint64_t seen = 0;
    for (std::size_t b = 0; b < counts_.size(); ++b) {
      seen += counts_[b];
      if (seen > wanted) return std::min(upper_edge(b), max_);
    }
    return max_;
  }

 private:
  static constexpr int kSubBits = 6;
  static std::size_t bucket(std::uint64_t ns) {
    if (ns < (1u << kSubBits)) return static_cast<std::size_t>(ns);
    const int power = 63 - __builtin_clzll(ns);
    const std::uint64_t sub = (ns >> (power - kSubBits)) & ((1u << kSubBits) - 1);
    return static_cast<std::size_t>((power - kSubBits + 1) << kSubBits) + sub;
  }
  static std::uint64_t upper_edge(std::size_t b) {
    if (b < (1u << kSubBits)) return b;
    const int power = static_cast<int>(b >> kSubBits) + kSubBits - 1;
    const std::uint64_t sub = b & ((1u << kSubBits) - 1);
    return ((std::uint64_t{1} << kSubBits) + sub + 1) << (power - kSubBits);
  }
  std::array<std::uint64_t, 64 << kSubBits> counts_{};
  std::uint64_t total_ = 0;
  std::uint64_t sum_ns_ = 0;
  std::uint64_t max_ = 0;
};

// One read from a strict real-time radio at the rate, the PC and the radio each on a CPU of its
// own, in the real stretch where the machine has two CPUs.
struct StretchedRead {
  bool clean;
  std::string stretch;
};
StretchedRead stretched_read(const Variant& v, double clock_hz, radiolink::GapRecorder* gaps,
                             bool show_progress, radiolink::LineRecorder* lines = nullptr) {
  const CpuPair cpus = two_cpus();
  OnCpu pc(cpus.pc);
  const auto image = pattern(v.size);
  sim::RealTimeClockedRadioPort port(sim::ClockedRadio(v.frames, image), clock_hz);
  const bool own_cpus = cpus.radio >= 0 && port.pin_clock_thread(cpus.radio);
  StretchedPort stretched(port, own_cpus);
  platform::set_port_provider(sim::lending_provider(stretched));
  BenchConsole console;
  radiolink::TransferOptions options;
  options.store_read_image = false;
  options.say_complete = false;
  options.show_progress = show_progress;
  options.gaps = gaps;
  const radiolink::LinesRecorded recorded(lines);
  const radiolink::TransferReport report =
      radiolink::clocked_read_image(1, personality::radio_model(v.variant), options);
  port.stop();
  platform::set_port_provider({});
  return {report.end == radiolink::TransferEnd::done && report.image == image,
          stretch_text(stretched.stretch())};
}

// A bare polling loop on the same port, in the same stretch and on the same CPUs, counting the
// rising edges of as many clocks as a long-frame read. Clean by its edges when it saw every one;
// clean by the watch, as a transfer is, when it also never looked away for more than half the
// period the lead-in showed (the transfer cannot know whether an edge went by in such a gap, so
// it calls the read disturbed).
struct BareLoop {
  bool every_edge;
  bool watched_clean;
};
BareLoop bare_loop(double clock_hz, radiolink::GapRecorder* gaps = nullptr) {
  constexpr std::uint64_t kLeadIn = 55;
  constexpr std::uint64_t kEdges = kLeadIn + 82 * 28;
  const CpuPair cpus = two_cpus();
  OnCpu pc(cpus.pc);
  sim::RealTimeClockedRadioPort port(
      sim::ClockedRadio(FrameLength::long_frames, std::vector<std::uint8_t>(160)), clock_hz);
  const bool own_cpus = cpus.radio >= 0 && port.pin_clock_thread(cpus.radio);
  StretchedPort stretched(port, own_cpus);
  radiolink::ClockWatch watch(gaps);
  platform::MonotonicClock& clock = stretched.clock();
  std::uint64_t seen = 0;
  {
    platform::TimedStretch stretch(stretched);  // and the button is pressed
    bool high = true;
    while (seen < kEdges) {
      const bool now_high = (stretched.port_in(0x379) & 0x08) != 0;
      const bool rising = now_high && !high;
      watch.look(clock.now_ns(), rising);
      if (rising && ++seen == kLeadIn) watch.lead_in_done();
      high = now_high;
    }
    port.stop();  // before the stretch is left, which takes its time
  }
  // The clock may have gone on for an edge or two while it was being stopped.
  const bool every_edge = port.radio().rising_edges() <= seen + 2;
  return {every_edge, every_edge && !watch.disturbed()};
}

// What watching the radio's clock costs a transfer: the gaps between the PC's looks at the
// clock line through whole long-frame reads (their progress drawn, as in the program) against
// those of the bare polling loop on the same port, in the same stretch and at the same rate,
// every register access costing what a real port's does. The two take turns, a read then a
// bare loop, several times in one run, so that whatever else the machine does falls on both
// alike. gap_ratio, the transfer's mean gap over the bare loop's, is the watch's cost (goal:
// at most 1.05); the quantiles show where it lies, and half_period_us what a gap may reach
// before an edge may go by unseen.
constexpr int kTurns = 4;

void BM_ClockLookGaps(benchmark::State& state, Variant v, double clock_hz) {
  for (auto _ : state) {
    GapHistogram gaps;
    GapHistogram bare_gaps;
    bool clean = true;
    bool bare_clean = true;
    std::string stretch;
    for (int turn = 0; turn < kTurns; ++turn) {
      const StretchedRead read = stretched_read(v, clock_hz, &gaps, true);
      clean = clean && read.clean;
      stretch = read.stretch;
      bare_clean = bare_loop(clock_hz, &bare_gaps).watched_clean && bare_clean;
    }
    const auto us = [](std::uint64_t ns) { return static_cast<double>(ns) / 1000; };
    state.SetLabel(stretch);
    state.counters["gap_ratio"] = bare_gaps.mean() > 0 ? gaps.mean() / bare_gaps.mean() : 0;
    state.counters["clean"] = clean ? 1 : 0;
    state.counters["bare_clean"] = bare_clean ? 1 : 0;
    state.counters["half_period_us"] = 0.5e6 / clock_hz;
    state.counters["mean_us"] = gaps.mean() / 1000;
    state.counters["bare_mean_us"] = bare_gaps.mean() / 1000;
    state.counters["p50_us"] = us(gaps.quantile(0.5));
    state.counters["bare_p50_us"] = us(bare_gaps.quantile(0.5));
    state.counters["p99_us"] = us(gaps.quantile(0.99));
    state.counters["bare_p99_us"] = us(bare_gaps.quantile(0.99));
    state.counters["p99.99_us"] = us(gaps.quantile(0.9999));
    state.counters["bare_p99.99_us"] = us(bare_gaps.quantile(0.9999));
    state.counters["max_us"] = us(gaps.max());
    state.counters["bare_max_us"] = us(bare_gaps.max());
  }
}

// What recording the lines costs a transfer: the gaps between the PC's looks at the clock line
// through whole long-frame reads with their lines recorded (as [diagnostics] capture records
// them) against the same reads without, taking turns as BM_ClockLookGaps does, at the highest
// rate. gap_ratio, the recorded reads' mean gap over the plain ones', is the recording's cost
// (goal: at most 1.05); recorded_clean says each recorded read was whole and its recording too.
void BM_RecordingCost(benchmark::State& state, Variant v, double clock_hz) {
  for (auto _ : state) {
    GapHistogram recorded_gaps;
    GapHistogram plain_gaps;
    bool recorded_clean = true;
    bool plain_clean = true;
    std::size_t changes = 0;
    for (int turn = 0; turn < kTurns; ++turn) {
      const std::span<const radiolink::CaptureWire> wires = radiolink::kClockedWires;
      // Set aside before the transfer, as a capture's recorder is.
      radiolink::LineRecorder lines(radiolink::wire_bits(wires, radiolink::LineSource::latch),
                                    radiolink::wire_bits(wires, radiolink::LineSource::status));
      const StretchedRead recorded = stretched_read(v, clock_hz, &recorded_gaps, true, &lines);
      recorded_clean =
          recorded_clean && recorded.clean && !lines.full() && !lines.changes().empty();
      changes = lines.changes().size();
      plain_clean = stretched_read(v, clock_hz, &plain_gaps, true).clean && plain_clean;
    }
    const auto us = [](std::uint64_t ns) { return static_cast<double>(ns) / 1000; };
    state.counters["gap_ratio"] =
        plain_gaps.mean() > 0 ? recorded_gaps.mean() / plain_gaps.mean() : 0;
    state.counters["recorded_clean"] = recorded_clean ? 1 : 0;
    state.counters["plain_clean"] = plain_clean ? 1 : 0;
    state.counters["changes"] = static_cast<double>(changes);
    state.counters["half_period_us"] = 0.5e6 / clock_hz;
    state.counters["mean_us"] = recorded_gaps.mean() / 1000;
    state.counters["plain_mean_us"] = plain_gaps.mean() / 1000;
    state.counters["p99_us"] = us(recorded_gaps.quantile(0.99));
    state.counters["plain_p99_us"] = us(plain_gaps.quantile(0.99));
    state.counters["max_us"] = us(recorded_gaps.max());
    state.counters["plain_max_us"] = us(plain_gaps.max());
  }
}

// Processor time and wall time of one transfer beside the radio's own pace.
void BM_TransferCost(benchmark::State& state, Variant v, bool reading, double clock_hz) {
  for (auto _ : state) {
    const Run run = transfer_once(v, reading, clock_hz, true);
    state.counters["clean"] = run.clean ? 1 : 0;
    state.counters["wall_ms"] = run.wall * 1000;
    state.counters["cpu_ms"] = run.cpu * 1000;
    state.counters["radio_pace_ms"] = static_cast<double>(run.edges) / clock_hz * 1000;
  }
}

// The first 'M' write with its verify pass in a fresh process (the calibration of the delay still
// to come), against the chip's own limit: 64 write cycles and a read pass. Each trial runs in a
// child process of its own.
struct EepromTiming {
  double write_ms = 0;
  double read_pass_ms = 0;
  bool clean = false;
};
EepromTiming first_eeprom_write(std::uint64_t cycle_ns) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    Files files;
    const auto image = pattern(128);
    write_file(files.options.write_image, image);
    files.options.say_complete = false;
    sim::EepromSettings settings;
    settings.write_cycle_ns = cycle_ns;
    sim::EepromRadioPort port(sim::EepromChip(std::vector<std::uint8_t>(128), settings),
                              sim::Pacing::real_time);
    platform::set_port_provider(sim::lending_provider(port));
    EepromTiming timing;
    {
      BenchConsole console;
      const double start = wall_seconds();
      const radiolink::TransferReport report = radiolink::eeprom_write_image(
          1, personality::radio_model(personality::ImageModel::M), files.options);
      timing.write_ms = (wall_seconds() - start) * 1000;
      timing.clean = report.end == radiolink::TransferEnd::done && report.read_back == image;
      files.options.store_read_image = false;
      files.options.show_progress = false;
      const double read_start = wall_seconds();
      radiolink::eeprom_read_image(1, personality::radio_model(personality::ImageModel::M),
                                   files.options);
      timing.read_pass_ms = (wall_seconds() - read_start) * 1000;
    }
    platform::set_port_provider({});
    const ssize_t written = ::write(pipe_ends[1], &timing, sizeof timing);
    ::_exit(written == sizeof timing ? 0 : 1);
  }
  ::close(pipe_ends[1]);
  EepromTiming timing;
  const ssize_t got = ::read(pipe_ends[0], &timing, sizeof timing);
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return got == sizeof timing ? timing : EepromTiming{};
}

void BM_FirstEepromWriteWithVerify(benchmark::State& state) {
  constexpr std::uint64_t kCycleNs = 5'000'000;
  for (auto _ : state) {
    const EepromTiming timing = first_eeprom_write(kCycleNs);
    const double limit_ms = 64.0 * static_cast<double>(kCycleNs) / 1e6 + timing.read_pass_ms;
    state.counters["clean"] = timing.clean ? 1 : 0;
    state.counters["wall_ms"] = timing.write_ms;
    state.counters["chip_limit_ms"] = limit_ms;
    state.counters["times_limit"] = timing.write_ms / limit_ms;
  }
}

// ---- over an FT232H adapter ----

// The transfers over a simulated FT232H at a USB latency, beside the same transfers on the
// parallel port, both against a lock-step radio at the rate: the times are the radios' own
// (simulated) time from the start key to the end, so that they show what the link costs in the
// radio's time, whatever this machine does meanwhile. times_pace is a transfer's time over its
// radio's clocks; goal at most 1.02 for the adapter at 1 ms each way, as for the port.
// Every transfer lends the radio's port, on the parallel port or behind a simulated chip.
void use_radio(sim::SimulatedPort& port, bool adapter, const sim::MpsseChipSettings& settings) {
  platform::set_port_provider([&port, adapter, settings](const platform::PortRequest&) {
    if (!adapter) return platform::PortOpening{sim::lend(port), {}};
    return platform::PortOpening{
        platform::make_adapter_port(std::make_unique<sim::SimulatedMpsseChip>(port, settings)), {}};
  });
}

struct LinkTiming {
  bool clean = false;
  double ms = 0;
  double pace_ms = 0;
};
LinkTiming clocked_over(const Variant& v, bool reading, double clock_hz, bool adapter,
                        std::uint64_t latency_ns) {
  Files files;
  files.options.say_complete = false;
  files.options.store_read_image = false;
  const auto image = pattern(v.size);
  if (!reading) write_file(files.options.write_image, image);
  const auto half_period = static_cast<std::uint64_t>(0.5e9 / clock_hz);
  sim::ClockedRadioPort port(
      sim::ClockedRadio(v.frames, reading ? image : std::vector<std::uint8_t>(v.size)), 0x378,
      half_period);
  sim::MpsseChipSettings settings;
  settings.usb_latency_ns = latency_ns;
  use_radio(port, adapter, settings);
  BenchConsole console;
  const std::uint64_t start = port.simulated_now();
  const radiolink::TransferReport report =
      reading ? radiolink::clocked_read_image(1, personality::radio_model(v.variant), files.options)
              : radiolink::clocked_write_image(1, personality::radio_model(v.variant), files.options);
  const std::uint64_t took = port.simulated_now() - start;
  platform::set_port_provider({});
  LinkTiming timing;
  timing.clean = report.end == radiolink::TransferEnd::done &&
                 (reading ? report.image == image : port.radio().memory() == image);
  timing.ms = static_cast<double>(took) / 1e6;
  timing.pace_ms = static_cast<double>(port.radio().rising_edges()) / clock_hz * 1000;
  return timing;
}

void BM_AdapterClockedPace(benchmark::State& state, Variant v, bool reading, double clock_hz,
                           std::uint64_t latency_ns) {
  for (auto _ : state) {
    const LinkTiming adapter = clocked_over(v, reading, clock_hz, true, latency_ns);
    const LinkTiming port = clocked_over(v, reading, clock_hz, false, latency_ns);
    state.counters["clean"] = adapter.clean && port.clean ? 1 : 0;
    state.counters["adapter_ms"] = adapter.ms;
    state.counters["port_ms"] = port.ms;
    state.counters["radio_pace_ms"] = adapter.pace_ms;
    state.counters["adapter_times_pace"] = adapter.ms / adapter.pace_ms;
    // What the adapter adds to the radio's own clocks: at a long USB path mostly the round trips
    // before the radio's first edge and after its last, the same for any image.
    state.counters["adapter_beyond_pace_ms"] = adapter.ms - adapter.pace_ms;
    state.counters["port_times_pace"] = port.ms / port.pace_ms;
  }
}

// The 'M' read of 64 words (goal at most 20 ms at 1 ms latency each way) and the write with its
// verify pass (goal at most 1.2 times the chip's 64 write cycles), over the adapter and on the
// port, in the lock-step EEPROM's time.
struct EepromLinkTiming {
  bool clean = false;
  double read_ms = 0;
  double write_ms = 0;
};
EepromLinkTiming eeprom_over(bool adapter, std::uint64_t latency_ns, std::uint64_t cycle_ns) {
  Files files;
  files.options.say_complete = false;
  files.options.store_read_image = false;
  const auto image = pattern(128);
  sim::EepromSettings settings;
  settings.write_cycle_ns = cycle_ns;
  sim::EepromRadioPort port(sim::EepromChip(std::vector<std::uint8_t>(128), settings));
  sim::MpsseChipSettings chip;
  chip.usb_latency_ns = latency_ns;
  use_radio(port, adapter, chip);
  BenchConsole console;
  EepromLinkTiming timing;
  write_file(files.options.write_image, image);
  std::uint64_t start = port.simulated_now();
  const radiolink::TransferReport written =
      radiolink::eeprom_write_image(1, personality::radio_model(ImageModel::M), files.options);
  timing.write_ms = static_cast<double>(port.simulated_now() - start) / 1e6;
  start = port.simulated_now();
  const radiolink::TransferReport read =
      radiolink::eeprom_read_image(1, personality::radio_model(ImageModel::M), files.options);
  timing.read_ms = static_cast<double>(port.simulated_now() - start) / 1e6;
  platform::set_port_provider({});
  timing.clean = written.end == radiolink::TransferEnd::done && written.read_back == image &&
                 read.image == image;
  return timing;
}

void BM_AdapterEeprom(benchmark::State& state, std::uint64_t latency_ns) {
  constexpr std::uint64_t kCycleNs = 5'000'000;
  for (auto _ : state) {
    const EepromLinkTiming adapter = eeprom_over(true, latency_ns, kCycleNs);
    const EepromLinkTiming port = eeprom_over(false, latency_ns, kCycleNs);
    const double cycles_ms = 64.0 * static_cast<double>(kCycleNs) / 1e6;
    state.counters["clean"] = adapter.clean && port.clean ? 1 : 0;
    state.counters["adapter_read_ms"] = adapter.read_ms;
    state.counters["port_read_ms"] = port.read_ms;
    state.counters["adapter_write_verify_ms"] = adapter.write_ms;
    state.counters["port_write_verify_ms"] = port.write_ms;
    state.counters["adapter_times_cycles"] = adapter.write_ms / cycles_ms;
    state.counters["port_times_cycles"] = port.write_ms / cycles_ms;
  }
}

// A 'P' and an 'S' radio at the pace of --simulate (about 1.2 kHz), the USB path 125 us, 1 ms and
// 10 ms each way (a round trip of 0.25, 2 and 20 ms).
BENCHMARK_CAPTURE(BM_AdapterClockedPace, long_read_125us, kLong, true, 2351.0 / 2, 125'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdapterClockedPace, long_write_125us, kLong, false, 2351.0 / 2, 125'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdapterClockedPace, short_read_125us, kShort, true, 1766.0 / 2, 125'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdapterClockedPace, short_write_125us, kShort, false, 1766.0 / 2, 125'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdapterClockedPace, long_read_1ms, kLong, true, 2351.0 / 2, 1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdapterClockedPace, long_write_1ms, kLong, false, 2351.0 / 2, 1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdapterClockedPace, short_read_1ms, kShort, true, 1766.0 / 2, 1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdapterClockedPace, short_write_1ms, kShort, false, 1766.0 / 2, 1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdapterClockedPace, long_read_10ms, kLong, true, 2351.0 / 2, 10'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdapterClockedPace, long_write_10ms, kLong, false, 2351.0 / 2, 10'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdapterClockedPace, short_read_10ms, kShort, true, 1766.0 / 2, 10'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdapterClockedPace, short_write_10ms, kShort, false, 1766.0 / 2, 10'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdapterEeprom, latency_125us, 125'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdapterEeprom, latency_1ms, 1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdapterEeprom, latency_10ms, 10'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The pace of --simulate (a long-frame read in about two seconds), and a faster radio.
BENCHMARK_CAPTURE(BM_ClockLookGaps, long_read_simulate_pace, kLong, 2351.0 / 2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClockLookGaps, long_read_20kHz, kLong, 20'000.0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecordingCost, long_read_20kHz, kLong, 20'000.0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransferCost, long_read_20kHz, kLong, true, 20'000.0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransferCost, short_write_20kHz, kShort, false, 20'000.0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// The pace of --simulate: a long-frame read in about two seconds.
BENCHMARK_CAPTURE(BM_TransferCost, long_read_simulate_pace, kLong, true, 2351.0 / 2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstEepromWriteWithVerify)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
