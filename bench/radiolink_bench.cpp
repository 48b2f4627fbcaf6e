// The radio link against the real-time simulated radios: how fast a radio may clock before the
// polling PC loses a bit, what a transfer costs the processor beside the radio's own pace, and
// how long an 'M' write with its verify pass takes beside the EEPROM's own limit.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless_console.h"
#include "platform/keys.h"
#include "platform/port_io.h"
#include "platform/video_cells.h"
#include "radiolink/clocked_transfer.h"
#include "radiolink/eeprom_transfer.h"
#include "radiolink/link_port.h"
#include "sim/clocked_radio.h"
#include "sim/eeprom_chip.h"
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

// Rates from 2 kHz up, doubling, until the first transfer that loses a bit.
constexpr double kFirstRate = 2'000;
constexpr double kLastRate = 8'192'000;

void BM_HighestCleanRate(benchmark::State& state, Variant v, bool reading, bool show_progress) {
  for (auto _ : state) {
    double highest = 0;
    for (double rate = kFirstRate; rate <= kLastRate; rate *= 2) {
      if (!transfer_once(v, reading, rate, show_progress).clean) break;
      highest = rate;
    }
    state.counters["highest_clean_kHz"] = highest / 1000;
  }
}

// The highest rate at which a bare polling loop on the same port sees every rising edge.
void BM_BarePollingLoop(benchmark::State& state) {
  constexpr std::uint64_t kEdges = 55 + 82 * 28;  // as many as a long-frame read
  for (auto _ : state) {
    double highest = 0;
    for (double rate = kFirstRate; rate <= kLastRate * 4; rate *= 2) {
      sim::RealTimeClockedRadioPort port(
          sim::ClockedRadio(FrameLength::long_frames, std::vector<std::uint8_t>(160)), rate);
      port.interrupts_off();  // the button is pressed
      std::uint64_t seen = 0;
      bool high = true;
      while (seen < kEdges) {
        const bool now_high = (port.port_in(0x379) & 0x08) != 0;
        if (now_high && !high) ++seen;
        high = now_high;
      }
      port.stop();
      // The clock may have gone on for an edge or two while it was being stopped.
      if (port.radio().rising_edges() > seen + 2) break;
      highest = rate;
    }
    state.counters["highest_followed_kHz"] = highest / 1000;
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

// An 'M' write with its verify pass against a chip with a 5 ms write cycle.
void BM_EepromWriteWithVerify(benchmark::State& state) {
  constexpr std::uint64_t kCycleNs = 5'000'000;
  for (auto _ : state) {
    Files files;
    const auto image = pattern(128);
    write_file(files.options.write_image, image);
    sim::EepromSettings settings;
    settings.write_cycle_ns = kCycleNs;
    sim::EepromRadioPort port(sim::EepromChip(std::vector<std::uint8_t>(128), settings),
                              sim::Pacing::real_time);
    platform::set_port_provider(sim::lending_provider(port));
    BenchConsole console;
    const bool first_in_run = radiolink::loops_per_ms() == 0;
    const double start = wall_seconds();
    const int result = radiolink::eeprom_write(
        1, personality::radio_model(personality::ImageModel::M), files.options);
    const double wall = wall_seconds() - start;
    platform::set_port_provider({});
    state.counters["clean"] = result == 1 && port.chip().image(128) == image ? 1 : 0;
    state.counters["wall_ms"] = wall * 1000;
    state.counters["with_calibration"] = first_in_run ? 1 : 0;
    state.counters["chip_limit_ms"] = 64.0 * static_cast<double>(kCycleNs) / 1e6;
  }
}

BENCHMARK_CAPTURE(BM_HighestCleanRate, long_read_progress, kLong, true, true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HighestCleanRate, long_read_no_progress, kLong, true, false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HighestCleanRate, long_write_progress, kLong, false, true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HighestCleanRate, long_write_no_progress, kLong, false, false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HighestCleanRate, short_read_progress, kShort, true, true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HighestCleanRate, short_read_no_progress, kShort, true, false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HighestCleanRate, short_write_progress, kShort, false, true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HighestCleanRate, short_write_no_progress, kShort, false, false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePollingLoop)->Iterations(1)->Unit(benchmark::kMillisecond);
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
BENCHMARK(BM_EepromWriteWithVerify)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
