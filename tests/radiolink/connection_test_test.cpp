// The connection test: on this machine's port, seen through a scratch tree of the kernel's files
// and a stand-in for its ppdev calls, and with the radio on a simulated port.
#include "radiolink/connection_test.h"

#include <gtest/gtest.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/adapter_port.h"
#include "platform/ftdi_adapter.h"
#include "platform/ppdev_port.h"
#include "radiolink/radio_commands.h"
#include "scripted_port.h"
#include "sim/clocked_radio.h"
#include "sim/eeprom_chip.h"
#include "sim/mpsse_chip.h"
#include "sim/simulated_port.h"
#include "tests/support/fake_ftdi_calls.h"
#include "transfer_test_support.h"

namespace {

using radiolink::ConnectionStep;
using radiolink::StepMark;

// "ppdev driver ✓ loaded" for every step, so a failure shows the whole list.
std::string listing(const std::vector<ConnectionStep>& steps) {
  std::string text;
  for (const ConnectionStep& step : steps) {
    text += step.what;
    text += step.mark == StepMark::passed ? " ✓ " : step.mark == StepMark::failed ? " ✗ " : " - ";
    text += step.note + "\n";
  }
  return text;
}

// Whether each note fits its one line of the window, with the scratch tree's devices named as
// the machine's (/dev/parport0, not /tmp/varnholt-test-.../dev/parport0).
testing::AssertionResult notes_fit(const std::vector<ConnectionStep>& steps,
                                   const std::filesystem::path& dev_dir) {
  for (const ConnectionStep& step : steps) {
    std::string note = step.note;
    for (std::size_t at; (at = note.find(dev_dir.string())) != std::string::npos;)
      note.replace(at, dev_dir.string().size(), "/dev");
    if (note.size() > radiolink::kLongestNote)
      return testing::AssertionFailure()
             << step.what << ": \"" << note << "\" is " << note.size() << " characters";
  }
  return testing::AssertionSuccess();
}

class ConnectionTestTest : public radiolink_test::TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    system.sys_module_dir = dir / "module";
    system.sysctl_dir = dir / "parport";
    system.dev_dir = dir / "dev";
    system.ioctl_call = [this](int, unsigned long request, void*) {
      if (request == failing_request) {
        errno = failing_errno;
        return -1;
      }
      return 0;
    };
    system.realtime_allowed = [this] { return realtime; };
    std::filesystem::create_directories(system.dev_dir);
  }
  void load_ppdev() { std::filesystem::create_directories(system.sys_module_dir / "ppdev"); }
  void add_kernel_port(int index, int base, bool with_device = true) {
    const auto port_dir = system.sysctl_dir / ("parport" + std::to_string(index));
    std::filesystem::create_directories(port_dir);
    std::ofstream(port_dir / "base-addr") << base << "\t" << base + 0x400 << "\n";
    if (with_device) std::ofstream(system.dev_dir / ("parport" + std::to_string(index))) << "";
  }
  std::vector<ConnectionStep> run(const char* port_name, char model) {
    return radiolink::test_connection(radiolink::port_choice_of(port_name), model, false, hooks,
                                      system);
  }
  const ConnectionStep& step(const std::vector<ConnectionStep>& steps, std::size_t i) {
    return steps.at(i);
  }

  radiolink::PortSystem system;
  radiolink::ConnectionHooks hooks;
  unsigned long failing_request = 0;
  int failing_errno = 0;
  bool realtime = true;
};

TEST_F(ConnectionTestTest, EveryStepPassesWithTheRadioClockingOnAPcieCard) {
  load_ppdev();
  add_kernel_port(1, 0xD010);
  // The radio hangs on /dev/parport1; its registers are where the kernel puts them.
  sim::ClockedRadioPort port(
      sim::ClockedRadio(sim::FrameLength::short_frames, radiolink_test::pattern_image(128)),
      platform::ppdev_port_base(1).value_or(0));
  use(port);
  std::vector<std::string> told;
  hooks.ready_radio = [&](const std::vector<std::string>& instructions) {
    told = instructions;
    return true;
  };
  std::vector<std::string> shown;
  hooks.step_done = [&](const ConnectionStep& s) { shown.push_back(s.what); };

  const auto steps = run("PARPORT1", 'P');
  EXPECT_TRUE(radiolink::all_passed(steps)) << listing(steps);
  ASSERT_EQ(steps.size(), 6u) << listing(steps);
  EXPECT_EQ(step(steps, 1).note, (system.dev_dir / "parport1").string() + " at D010");
  EXPECT_EQ(step(steps, 5).what, "Clock of the 'P' radio");
  EXPECT_FALSE(told.empty()) << "the technician is told to ready the radio first";
  EXPECT_EQ(shown.size(), steps.size()) << "every step is shown as it ends";
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kernel_port, 1);
}

TEST_F(ConnectionTestTest, EachFailedStepSaysHowToMendIt) {
  struct Case {
    const char* how;
    const char* port_name;
    bool ppdev;
    int kernel_port;  // at 0378, -1: none
    bool device;
    unsigned long failing_request;
    int failing_errno;
    bool realtime;
    std::size_t failed_step;
    const char* fix;
  };
  const Case cases[] = {
      {"no ppdev driver", "STANDARD LPT1", false, 0, true, 0, 0, true, 0, "sudo modprobe ppdev"},
      {"no port at the address", "STANDARD LPT2", true, 0, true, 0, 0, true, 1,
       "no parallel port at 0278: see portfind / choose PARPORTn"},
      {"no such kernel port", "PARPORT3", true, 0, true, 0, 0, true, 1,
       "parport3: see portfind / choose PARPORTn"},
      {"no device node", "STANDARD LPT1", true, 0, false, 0, 0, true, 1, "sudo modprobe ppdev"},
      {"held by another program", "STANDARD LPT1", true, 0, true, PPCLAIM, EBUSY, true, 3,
       "another program or driver holds it"},
      // The kernel's answer to an exclusive claim while the lp driver has the port.
      {"held by the lp driver", "STANDARD LPT1", true, 0, true, PPCLAIM, ENXIO, true, 3,
       "sudo rmmod lp"},
      {"no real-time priority", "STANDARD LPT1", true, 0, true, 0, 0, false, 4, "rtprio"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    std::filesystem::remove_all(system.sys_module_dir);
    std::filesystem::remove_all(system.sysctl_dir);
    std::filesystem::remove_all(system.dev_dir);
    std::filesystem::create_directories(system.dev_dir);
    if (c.ppdev) load_ppdev();
    if (c.kernel_port >= 0) add_kernel_port(c.kernel_port, 0x378, c.device);
    failing_request = c.failing_request;
    failing_errno = c.failing_errno;
    realtime = c.realtime;
    radiolink_test::ScriptedPort silent;
    silent.record_reads = false;
    // A millisecond a look: the silent radio's 3 s go by in a few thousand looks, not millions.
    silent.lock_step_clock = sim::LockStepClock{1'000'000};
    use(silent);

    const auto steps = run(c.port_name, 'S');
    EXPECT_FALSE(radiolink::all_passed(steps));
    ASSERT_EQ(steps.size(), 6u) << listing(steps);
    EXPECT_EQ(step(steps, c.failed_step).mark, StepMark::failed) << listing(steps);
    EXPECT_NE(step(steps, c.failed_step).note.find(c.fix), std::string::npos) << listing(steps);
    EXPECT_TRUE(notes_fit(steps, system.dev_dir));
  }
}

// Without the right to the device (not in group lp): the fix names the group. Tried in a child
// that gives up root first, since root opens any device.
TEST_F(ConnectionTestTest, NoRightToTheDeviceSaysJoinGroupLp) {
  namespace fs = std::filesystem;
  load_ppdev();
  add_kernel_port(0, 0x378);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::all);
  fs::permissions(dir, fs::perms::all);
  fs::permissions(system.dev_dir / "parport0", fs::perms::none);
  radiolink_test::ScriptedPort silent;
  use(silent);
  const auto no_right = [this] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
    const auto steps = run("STANDARD LPT1", 'P');
    std::fprintf(stderr, "%s", listing(steps).c_str());
    const bool told = steps.size() == 6 && steps[2].mark == StepMark::failed &&
                      steps[2].note.find("join group lp") != std::string::npos &&
                      steps[2].note.find("log in again") != std::string::npos &&
                      steps[3].mark == StepMark::not_tried && requests.empty() &&
                      notes_fit(steps, system.dev_dir);
    std::_Exit(told ? 0 : 1);
  };
  EXPECT_EXIT(no_right(), testing::ExitedWithCode(0), "Right to open");
}

TEST_F(ConnectionTestTest, ThePortNotUsableLeavesTheRadioUntried) {
  load_ppdev();
  radiolink_test::ScriptedPort silent;
  use(silent);
  const auto steps = run("STANDARD LPT1", 'M');
  ASSERT_EQ(steps.size(), 6u) << listing(steps);
  EXPECT_EQ(steps.back().mark, StepMark::not_tried) << listing(steps);
  EXPECT_TRUE(requests.empty()) << "nothing is clocked";
}

TEST_F(ConnectionTestTest, SimulatedRadiosAreTriedWithoutLookingAtThePort) {
  const auto memory = radiolink_test::pattern_image(128, 7);
  sim::EepromRadioPort eeprom{sim::EepromChip(memory)};
  use(eeprom);
  auto steps = radiolink::test_connection(1, 'M', true, hooks, system);
  EXPECT_TRUE(radiolink::all_passed(steps)) << listing(steps);
  ASSERT_EQ(steps.size(), 2u) << listing(steps);
  char word0[8];
  std::snprintf(word0, sizeof word0, "%02X%02X", memory[0], memory[1]);
  EXPECT_EQ(steps[1].note, std::string("word 0 read twice: ") + word0);

  sim::ClockedRadioPort clocked(
      sim::ClockedRadio(sim::FrameLength::long_frames, radiolink_test::pattern_image(160)));
  use(clocked);
  steps = radiolink::test_connection(1, 'S', true, hooks, system);
  EXPECT_TRUE(radiolink::all_passed(steps)) << listing(steps);
}

TEST_F(ConnectionTestTest, ARadioThatDoesNotAnswerFails) {
  // A clocked radio not in programming mode, and a cable with no EEPROM on it (the lines read
  // high, as a floating status line does).
  sim::ClockedRadioSettings off;
  off.in_programming_mode = false;
  sim::ClockedRadioPort silent(
      sim::ClockedRadio(sim::FrameLength::short_frames, radiolink_test::pattern_image(128), off));
  use(silent);
  auto steps = radiolink::test_connection(1, 'P', true, hooks, system);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[1].mark, StepMark::failed);
  EXPECT_NE(steps[1].note.find("no clock within 3 s"), std::string::npos) << steps[1].note;
  EXPECT_TRUE(notes_fit(steps, system.dev_dir));

  radiolink_test::ScriptedPort nothing;
  nothing.status_script = {0xFF};
  use(nothing);
  steps = radiolink::test_connection(1, 'M', true, hooks, system);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[1].mark, StepMark::failed);
  EXPECT_NE(steps[1].note.find("no answer"), std::string::npos) << steps[1].note;

  hooks.ready_radio = [](const std::vector<std::string>&) { return false; };
  steps = radiolink::test_connection(1, 'M', true, hooks, system);
  EXPECT_EQ(steps.back().mark, StepMark::not_tried);
  EXPECT_FALSE(radiolink::all_passed(steps));
}

// The USB adapter: its steps from libftdi's listing to the engine's echo, then the radio as on
// a parallel port, through the port the transfers open (here a simulated radio at 0378).
class AdapterConnectionTest : public ConnectionTestTest {
 protected:
  void SetUp() override {
    ConnectionTestTest::SetUp();
    bus.chips = {test_support::fake_chip(0x6014, 0x0900, "FT4Q8X2B")};
    system.ftdi_calls = [this] { return test_support::fake_ftdi_calls(bus); };
    platform::set_adapter_choice({});
  }
  void TearDown() override {
    platform::set_adapter_choice({});
    ConnectionTestTest::TearDown();
  }
  test_support::FakeFtdiBus bus;
};

TEST_F(AdapterConnectionTest, EveryStepPassesAndTheRadioIsReachedThroughTheAdapter) {
  sim::ClockedRadioPort port(
      sim::ClockedRadio(sim::FrameLength::short_frames, radiolink_test::pattern_image(128)));
  use(port);
  const auto steps = run("FT232H", 'P');
  EXPECT_TRUE(radiolink::all_passed(steps)) << listing(steps);
  ASSERT_EQ(steps.size(), 5u) << listing(steps);
  EXPECT_EQ(step(steps, 0).what, "USB adapter found");
  EXPECT_EQ(step(steps, 0).note, "FT232H serial FT4Q8X2B, interface A");
  EXPECT_EQ(step(steps, 3).what, "MPSSE engine answers");
  EXPECT_EQ(step(steps, 4).what, "Clock of the 'P' radio");
  EXPECT_FALSE(bus.device_open) << "the adapter is let go before the radio is tried";
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].adapter);
}

// The FT2232D serves the 'M' radio, whose EEPROM the PC clocks.
TEST_F(AdapterConnectionTest, AnFt2232dPassesItsStepsForAnMRadio) {
  bus.chips = {test_support::fake_chip(0x6010, 0x0500, "D1")};
  sim::EepromRadioPort eeprom{sim::EepromChip(radiolink_test::pattern_image(128, 7))};
  use(eeprom);
  const auto steps = run("FT232H", 'M');
  EXPECT_TRUE(radiolink::all_passed(steps)) << listing(steps);
  EXPECT_EQ(step(steps, 0).note, "FT2232D serial D1, interface A");
}

// A simulated chip that counts the command streams the PC hands it.
class CountedStreams final : public platform::MpsseDevice {
 public:
  CountedStreams(std::unique_ptr<sim::SimulatedMpsseChip> chip, int& streams)
      : chip_(std::move(chip)), streams_(streams) {}
  const platform::MpsseChip& chip() const override { return chip_->chip(); }
  bool write(std::span<const std::uint8_t> commands) override {
    ++streams_;
    return chip_->write(commands);
  }
  int read(std::span<std::uint8_t> answers) override { return chip_->read(answers); }
  bool reset_engine() override { return chip_->reset_engine(); }
  platform::MonotonicClock& clock() override { return chip_->clock(); }
  std::string fault() const override { return chip_->fault(); }

 private:
  std::unique_ptr<sim::SimulatedMpsseChip> chip_;
  int& streams_;
};

// Behind the adapter the engine waits for the radio's clock itself: one stream for each edge,
// not a USB round trip for every look at the clock.
TEST_F(AdapterConnectionTest, TheEngineWaitsForTheRadiosClock) {
  sim::ClockedRadioPort port(
      sim::ClockedRadio(sim::FrameLength::short_frames, radiolink_test::pattern_image(128)));
  int streams = 0;
  platform::set_port_provider([&](const platform::PortRequest&) {
    auto chip = std::make_unique<sim::SimulatedMpsseChip>(port);
    return platform::PortOpening{
        platform::make_adapter_port(std::make_unique<CountedStreams>(std::move(chip), streams)),
        {}};
  });
  const auto steps = run("FT232H", 'P');
  ASSERT_EQ(steps.size(), 5u) << listing(steps);
  EXPECT_EQ(step(steps, 4).mark, StepMark::passed) << listing(steps);
  EXPECT_EQ(step(steps, 4).note, "clock seen");
  // The lines to rest (three latch writes, a stream each) and one for each edge; looking at the
  // clock one read at a time took 22 here.
  EXPECT_EQ(streams, 5);
}

TEST_F(AdapterConnectionTest, EachFailedStepSaysHowToMendItAndLeavesTheRestUntried) {
  struct Case {
    const char* how;
    std::vector<platform::FtdiFound> chips;
    const char* failing_call;
    int code;
    std::size_t failed_step;
    const char* fix;
  };
  const auto ft232h = test_support::fake_chip(0x6014, 0x0900, "FT1");
  const Case cases[] = {
      {"nothing on USB", {}, "", 0, 0, "No FT232H adapter found"},
      {"an FT2232D for a 'P' radio", {test_support::fake_chip(0x6010, 0x0500, "D1")}, "", 0, 0,
       "FT2232D serial D1: buffers too small for a 'P' radio ('M' only)"},
      {"no right to it", {ft232h}, "open", -4, 1,
       "see /usr/lib/udev/rules.d/70-varnholt-ftdi.rules, group plugdev"},
      {"the serial driver holds it", {ft232h}, "open", -5, 2,
       "ftdi_sio still holds it: sudo rmmod ftdi_sio"},
      {"MPSSE mode refused", {ft232h}, "set_bitmode", -1, 3,
       "The FT232H adapter: MPSSE mode failed libftdi: fake libftdi error"},
      {"no answer read", {ft232h}, "read", -1, 3, "The FT232H adapter: reading from it failed"},
  };
  radiolink_test::ScriptedPort silent;
  use(silent);
  for (const Case& c : cases) {
    bus = test_support::FakeFtdiBus{};
    bus.chips = c.chips;
    bus.failing_call = c.failing_call;
    bus.failure_code = c.code;
    const auto steps = run("FT232H", 'P');
    ASSERT_EQ(steps.size(), 5u) << c.how << "\n" << listing(steps);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const StepMark expected = i < c.failed_step    ? StepMark::passed
                                : i == c.failed_step ? StepMark::failed
                                                     : StepMark::not_tried;
      EXPECT_EQ(steps[i].mark, expected) << c.how << "\n" << listing(steps);
    }
    EXPECT_TRUE(steps[c.failed_step].note.starts_with(c.fix)) << c.how << "\n" << listing(steps);
    EXPECT_TRUE(notes_fit(steps, system.dev_dir)) << c.how;
    EXPECT_FALSE(bus.device_open) << c.how;
  }
  EXPECT_TRUE(requests.empty()) << "nothing is clocked";
}

}  // namespace
