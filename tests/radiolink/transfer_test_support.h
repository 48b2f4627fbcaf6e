#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless_console.h"
#include "platform/port_io.h"
#include "radiolink/transfer_options.h"
#include "screen/toolkit.h"
#include "personality/radio_model.h"
#include "platform/adapter_port.h"
#include "sim/clocked_radio.h"
#include "sim/mpsse_chip.h"
#include "sim/simulated_port.h"
#include "sim/simulated_radios.h"
#include "tests/support/scratch_dir.h"

namespace radiolink_test {

// The two clocked models, by their frames.
struct ClockedModel {
  const char* name;
  personality::ImageModel model;
  sim::FrameLength frames;
  std::size_t image_size;
};
inline const ClockedModel kClockedModels[] = {
    {"S", personality::ImageModel::S, sim::FrameLength::long_frames, 160},
    {"P", personality::ImageModel::P, sim::FrameLength::short_frames, 128},
};

// A memory image whose every byte differs from its neighbours, starting 0x12 0x34.
inline std::vector<std::uint8_t> pattern_image(std::size_t size, std::uint8_t seed = 0) {
  std::vector<std::uint8_t> image(size);
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 37 + 11 + seed);
  if (size >= 2) {
    image[0] = 0x12;
    image[1] = 0x34;
  }
  return image;
}

inline void write_file(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Every cell of the screen as a word (character low, attribute high).
inline std::vector<std::uint16_t> whole_screen() {
  std::vector<std::uint16_t> cells(25 * 80);
  screen::save_rect(cells.data(), 0, 0, 24, 79);
  return cells;
}

inline void fill_screen_with_pattern() {
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      screen::put_cell(static_cast<std::uint8_t>('A' + (row + col) % 26),
                       static_cast<std::uint8_t>(row * 3 + col), row, col);
    }
  }
}

// How many frames after a wrong 'P' head the radio may take over an adapter before the stop
// reaches the chip: ceil(2R / T), R the USB round trip (twice the chip's latency each way), T the
// radio's frame time at this half period (a frame is one clock, the head, 16 body bits and one
// more clock).
inline int adapter_frames_late(const sim::MpsseChipSettings& chip, personality::ImageModel model,
                               std::uint64_t half_period_ns) {
  const int clocks = personality::radio_model(model).transfer.frames.head_bits + 18;
  const std::uint64_t round_trip = 2 * chip.usb_latency_ns;
  const std::uint64_t frame = static_cast<std::uint64_t>(clocks) * 2 * half_period_ns;
  return static_cast<int>((2 * round_trip + frame - 1) / frame);
}

// A scratch directory for the temp files, the headless console, and the port provider that
// lends the test's simulated port (and notes what the transfer asked for).
class TransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options.read_image = dir / "TEMPRD.MAX";
    options.write_image = dir / "TEMPWRT.MAX";
  }
  void TearDown() override { platform::set_port_provider({}); }

  void use(platform::PortIo& port) {
    platform::set_port_provider([this, &port](const platform::PortRequest& request) {
      requests.push_back(request);
      return platform::PortOpening{sim::lend(port), {}};
    });
  }
  // A simulated radio on the link of the test: the parallel port, or behind a simulated adapter
  // of `chip_settings` (each transfer a fresh chip, `chip` the last).
  void use(sim::SimulatedPort& port) {
    if (link == sim::SimulatedLink::parallel_port) {
      use(static_cast<platform::PortIo&>(port));
      return;
    }
    platform::set_port_provider([this, &port](const platform::PortRequest& request) {
      requests.push_back(request);
      last_chip = std::make_unique<sim::SimulatedMpsseChip>(port, chip_settings);
      chip = last_chip.get();
      return platform::PortOpening{platform::make_adapter_port(std::make_unique<LentChip>(*chip)),
                                   {}};
    });
  }

  test_support::ScratchDir scratch;
  std::filesystem::path dir = scratch.path();
  radiolink::TransferOptions options;
  platform::HeadlessConsole console;
  std::vector<platform::PortRequest> requests;
  sim::SimulatedLink link = sim::SimulatedLink::parallel_port;
  sim::MpsseChipSettings chip_settings;
  sim::SimulatedMpsseChip* chip = nullptr;

 private:
  // The adapter port owns its device and is gone when the transfer ends; the test keeps the
  // chip, so that its figures can be read afterwards, and lends it to the port.
  class LentChip final : public platform::MpsseDevice {
   public:
    explicit LentChip(platform::MpsseDevice& chip) : chip_(chip) {}
    const platform::MpsseChip& chip() const override { return chip_.chip(); }
    bool write(std::span<const std::uint8_t> commands) override { return chip_.write(commands); }
    int read(std::span<std::uint8_t> answers) override { return chip_.read(answers); }
    bool reset_engine() override { return chip_.reset_engine(); }
    platform::MonotonicClock& clock() override { return chip_.clock(); }
    std::string fault() const override { return chip_.fault(); }
    bool radio_waits_for_pc() const override { return chip_.radio_waits_for_pc(); }

   private:
    platform::MpsseDevice& chip_;
  };
  std::unique_ptr<sim::SimulatedMpsseChip> last_chip;
};

// The same transfer test on the parallel port and over the adapter.
class LinkTest : public TransferTest, public ::testing::WithParamInterface<sim::SimulatedLink> {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    link = GetParam();
  }
};

inline std::string link_name(const ::testing::TestParamInfo<sim::SimulatedLink>& info) {
  return info.param == sim::SimulatedLink::ft232h ? "OverAdapter" : "OnParallelPort";
}

inline auto both_links() {
  return ::testing::Values(sim::SimulatedLink::parallel_port, sim::SimulatedLink::ft232h);
}

}  // namespace radiolink_test
