#include "sim/simulated_radios.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "sim/clocked_radio.h"
#include "sim/simulated_port.h"
#include "tests/support/scratch_dir.h"

namespace {

class SimulatedRadiosTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::set_port_provider({}); }
  std::vector<std::uint8_t> file_bytes(char model) const {
    std::ifstream in(sim::memory_file_of(dir, model), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  test_support::ScratchDir scratch;
  std::filesystem::path dir = scratch.path();
};

TEST_F(SimulatedRadiosTest, MemoryComesFromTheFileOrTheSample) {
  const sim::SampleImage sample = [](char model) {
    return std::vector<std::uint8_t>(sim::image_size_of(model), static_cast<std::uint8_t>(model));
  };
  EXPECT_EQ(sim::load_radio_memory(dir, 'S', sample), std::vector<std::uint8_t>(160, 'S'));
  EXPECT_EQ(sim::load_radio_memory(dir, 'P', {}), std::vector<std::uint8_t>(128, 0));

  std::ofstream(sim::memory_file_of(dir, 'M'), std::ios::binary) << std::string(128, 'x');
  EXPECT_EQ(sim::load_radio_memory(dir, 'M', sample), std::vector<std::uint8_t>(128, 'x'));
  std::ofstream(sim::memory_file_of(dir, 'M'), std::ios::binary) << std::string(100, 'x');
  EXPECT_EQ(sim::load_radio_memory(dir, 'M', sample), std::vector<std::uint8_t>(128, 'M'))
      << "a file of the wrong size is not the radio's memory";
}

TEST_F(SimulatedRadiosTest, PortKeepsTheRadiosMemoryInItsFile) {
  sim::install_simulated_radios(dir);
  for (char model : {'M', 'P', 'S'}) {
    platform::PortOpening opening = platform::open_port({0x278, model});
    ASSERT_NE(opening.port, nullptr) << model;
    opening.port.reset();
    EXPECT_EQ(file_bytes(model), std::vector<std::uint8_t>(sim::image_size_of(model), 0)) << model;
  }
  platform::PortOpening none = platform::open_port({0x378, 'X'});
  EXPECT_EQ(none.port, nullptr);
  EXPECT_FALSE(none.failure.empty());
}

TEST_F(SimulatedRadiosTest, ClockedRadioGoesOnClockingIdleAfterItsFrames) {
  sim::ClockedRadio radio(sim::FrameLength::short_frames, std::vector<std::uint8_t>(128, 0xFF));
  radio.press_monitor_button();
  const std::uint64_t read_edges = 50 + 66 * 26;
  while (radio.rising_edges() < read_edges) radio.step(0x40);
  EXPECT_TRUE(radio.finished());
  EXPECT_EQ(radio.mode(), sim::ClockedRadio::Mode::sending);
  for (int half = 0; half < 100; ++half) {
    radio.step(0x40);
    EXPECT_EQ(radio.status() & 0x20, 0) << "no data after the frames";
  }
  EXPECT_EQ(radio.rising_edges(), read_edges + 50);
}

}  // namespace
