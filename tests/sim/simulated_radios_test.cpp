#include "sim/simulated_radios.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <string>
#include <thread>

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

// Real time is what a technician meets under --simulate: the 'P' and 'S' radios clock in their
// own thread at their pace and wait for the PC; lock-step (for tests) keeps the radio's time by
// the PC's looks. Either way the radio starts from its file and leaves its memory there.
TEST_F(SimulatedRadiosTest, EachPacingGivesItsRadioOnItsClock) {
  const sim::SampleImage sample = [](char model) {
    return std::vector<std::uint8_t>(sim::image_size_of(model), static_cast<std::uint8_t>(model));
  };
  for (const sim::Pacing pacing : {sim::Pacing::real_time, sim::Pacing::lock_step}) {
    const bool real_time = pacing == sim::Pacing::real_time;
    std::filesystem::remove_all(dir / "radios");
    std::filesystem::create_directory(dir / "radios");
    sim::install_simulated_radios(dir / "radios", sample, pacing);
    for (const char model : {'M', 'P', 'S'}) {
      SCOPED_TRACE(std::string(real_time ? "real time " : "lock-step ") + model);
      platform::PortOpening opening = platform::open_port({0x278, model});
      ASSERT_NE(opening.port, nullptr);
      platform::PortIo& port = *opening.port;
      EXPECT_EQ(&port.clock() == &platform::system_monotonic_clock(), real_time);
      if (model == 'M') {
        EXPECT_NE(dynamic_cast<sim::EepromRadioPort*>(&port), nullptr);
      } else if (real_time) {
        auto* clocked = dynamic_cast<sim::RealTimeClockedRadioPort*>(&port);
        ASSERT_NE(clocked, nullptr);
        EXPECT_DOUBLE_EQ(clocked->clock_hz(), sim::simulated_clock_hz(model));
        EXPECT_TRUE(port.radio_waits_for_pc());
      } else {
        auto* clocked = dynamic_cast<sim::ClockedRadioPort*>(&port);
        ASSERT_NE(clocked, nullptr);
        EXPECT_EQ(clocked->radio().frames(),
                  model == 'S' ? sim::FrameLength::long_frames : sim::FrameLength::short_frames);
        EXPECT_EQ(clocked->radio().memory(), sample(model));
      }
      EXPECT_EQ(port.port_in(0x278 + 1) & 0x08, model == 'M' ? 0 : 0x08)
          << "the port answers at the base asked for";
      opening.port.reset();
      std::ifstream in(sim::memory_file_of(dir / "radios", model), std::ios::binary);
      EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), sample(model));
    }
  }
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

// The threads of this process, by their ids.
std::set<std::string> threads_now() {
  std::set<std::string> ids;
  DIR* tasks = ::opendir("/proc/self/task");
  if (tasks == nullptr) return ids;
  while (dirent* entry = ::readdir(tasks)) {
    if (entry->d_name[0] != '.') ids.insert(entry->d_name);
  }
  ::closedir(tasks);
  return ids;
}

// The times the thread went to sleep so far; -1 when it is gone.
long long wakeups_of_thread(const std::string& id) {
  std::ifstream status("/proc/self/task/" + id + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("voluntary_ctxt_switches:")) return std::stoll(line.substr(24));
  }
  return -1;
}

// While the transfer window waits for its start key the radio's clock thread sleeps until the
// PC enters its stretch, and wakes then; stopped while it waits, it ends at once.
TEST(RealTimeRadioClock, SleepsUntilTheStretchWithoutWakingAndClocksFromThen) {
  using namespace std::chrono_literals;
  for (const sim::RadioPace pace : {sim::RadioPace::strict, sim::RadioPace::patient}) {
    SCOPED_TRACE(pace == sim::RadioPace::strict ? "strict" : "patient");
    const std::set<std::string> before_the_radio = threads_now();
    sim::RealTimeClockedRadioPort port(
        sim::ClockedRadio(sim::FrameLength::short_frames, std::vector<std::uint8_t>(128)), 20'000.0,
        0x378, pace);
    std::vector<std::string> clock_thread;
    std::ranges::set_difference(threads_now(), before_the_radio, std::back_inserter(clock_thread));
    ASSERT_EQ(clock_thread.size(), 1u);
    // The thread has gone to sleep once its count of wakeups stands still for a while: on its
    // way there it may yield for a lock or the allocator (a sanitizer's among them).
    const auto asleep_by = std::chrono::steady_clock::now() + 5s;
    long long before = wakeups_of_thread(clock_thread[0]);
    while (std::chrono::steady_clock::now() < asleep_by) {
      std::this_thread::sleep_for(30ms);
      const long long now = wakeups_of_thread(clock_thread[0]);
      if (now > 0 && now == before) break;
      before = now;
    }
    ASSERT_GT(before, 0) << "the clock thread never went to sleep";
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(wakeups_of_thread(clock_thread[0]), before) << "the clock thread woke while waiting";
    EXPECT_EQ(port.port_in(0x379), port.port_in(0x379));

    port.interrupts_off();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The clock falls, then rises: two changes of the lines.
    std::uint8_t lines = port.port_in(0x379);
    int changes = 0;
    while (changes < 2 && std::chrono::steady_clock::now() < deadline) {
      const std::uint8_t now = port.port_in(0x379);
      if (now != lines) ++changes;
      lines = now;
    }
    EXPECT_EQ(changes, 2) << "the radio never clocked after the stretch began";
    port.interrupts_on();
    port.stop();
    EXPECT_GT(port.radio().rising_edges(), 0u);
  }
  // Destroyed while asleep (a transfer window left with Esc): it ends at once. Tried on a thread
  // of its own, so that a radio that never wakes fails the test instead of hanging it.
  std::packaged_task<void()> left_waiting([] {
    sim::RealTimeClockedRadioPort never_started(
        sim::ClockedRadio(sim::FrameLength::long_frames, std::vector<std::uint8_t>(160)), 20'000.0);
    std::this_thread::sleep_for(20ms);
  });
  std::future<void> ended = left_waiting.get_future();
  std::thread(std::move(left_waiting)).detach();
  EXPECT_EQ(ended.wait_for(5s), std::future_status::ready) << "a waiting radio stops when told";
}

}  // namespace
