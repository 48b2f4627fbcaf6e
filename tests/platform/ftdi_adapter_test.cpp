// Opening an FT232H-class adapter through a stand-in for libftdi1: which chip is taken, the
// order of the set-up steps, and every step's failure as the user reads it, with the device
// closed again.
#include "platform/ftdi_adapter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/adapter_port.h"
#include "tests/support/fake_ftdi_calls.h"

namespace {

using platform::AdapterChoice;
using platform::AdapterOpening;
using platform::AdapterStep;
using test_support::fake_chip;
using test_support::FakeFtdiBus;

// Moves on 1 ms at every look, so that a chip that never answers ends the wait at once.
class SteppingClock final : public platform::MonotonicClock {
 public:
  std::uint64_t now_ns() override { return now_ += 1'000'000; }

 private:
  std::uint64_t now_ = 0;
};

class FtdiAdapterTest : public testing::Test {
 protected:
  AdapterOpening open(AdapterChoice choice = {}) {
    return platform::open_adapter(test_support::fake_ftdi_calls(bus), choice, clock);
  }
  bool called(const std::string& call) const {
    return std::find(bus.calls.begin(), bus.calls.end(), call) != bus.calls.end();
  }

  FakeFtdiBus bus;
  SteppingClock clock;
};

TEST_F(FtdiAdapterTest, OpensTheFirstAdapterAndSetsItUpInOrder) {
  bus.chips = {fake_chip(0x6014, 0x0900, "FT1"), fake_chip(0x6014, 0x0900, "FT2")};
  AdapterOpening opening = open();
  ASSERT_NE(opening.device, nullptr) << opening.failure;
  EXPECT_EQ(opening.device->chip().name, std::string("FT232H"));
  EXPECT_EQ(opening.device->chip().answer_buffer_bytes, 1024u);
  EXPECT_EQ(opening.serial, "FT1");
  EXPECT_EQ(bus.interface, 1);
  // Reset bit mode before MPSSE; the set-up commands: no divide-by-5, no adaptive or
  // three-phase clocking, no loopback, divisor 29 (1 MHz), the low byte at rest with D3, D4,
  // D5 and D6's pins driven; then the bad command 0xAA.
  const std::vector<std::string> expected = {
      "open FT1",        "latency 1",
      "bitmode 00 00",   "bitmode 1B 02",
      "purge",           "write 8A 97 8D 85 86 1D 00 80 00 1B",
      "write AA"};
  EXPECT_EQ(bus.calls, expected);
  opening.device.reset();
  EXPECT_FALSE(bus.device_open);
  EXPECT_EQ(bus.calls.back(), "close");
}

TEST_F(FtdiAdapterTest, WithoutASerialPassesOverAnOldFt2232d) {
  bus.chips = {fake_chip(0x6010, 0x0500, "OLD"), fake_chip(0x6011, 0x0800, "QUAD")};
  AdapterOpening opening = open();
  ASSERT_NE(opening.device, nullptr) << opening.failure;
  EXPECT_EQ(opening.device->chip().name, std::string("FT4232H"));
  EXPECT_TRUE(called("open QUAD"));
}

// Alone on the bus the FT2232D is taken (its transfers refuse the radios that clock the link),
// set up without the commands that only the high-speed chips know.
TEST_F(FtdiAdapterTest, AnOldFt2232dAloneOpensWithTheCommandsItKnows) {
  bus.chips = {fake_chip(0x6010, 0x0500, "OLD")};
  AdapterOpening opening = open();
  ASSERT_NE(opening.device, nullptr) << opening.failure;
  EXPECT_EQ(opening.device->chip().kind, platform::MpsseChipKind::ft2232d);
  EXPECT_EQ(opening.device->chip().command_buffer_bytes, 128u);
  EXPECT_TRUE(called("write 85 86 1D 00 80 00 1B"));
}

TEST_F(FtdiAdapterTest, TakesTheAdapterWhoseSerialTheSettingsName) {
  bus.chips = {fake_chip(0x6014, 0x0900, "FT1"), fake_chip(0x6010, 0x0700, "FT2")};
  AdapterOpening opening = open({"FT2", 'B'});
  ASSERT_NE(opening.device, nullptr) << opening.failure;
  EXPECT_EQ(opening.device->chip().name, std::string("FT2232H"));
  EXPECT_EQ(opening.device->chip().command_buffer_bytes, 4096u);
  EXPECT_TRUE(called("open FT2"));
  EXPECT_EQ(bus.interface, 2);
}

// Each refusal and failure: the step it belongs to and the message, with no device left open.
struct FailureCase {
  const char* name;
  std::vector<platform::FtdiFound> chips;
  AdapterChoice choice;
  const char* failing_call;
  int code;
  bool engine_answers;
  AdapterStep step;
  const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class FtdiAdapterFailureTest : public FtdiAdapterTest,
                               public testing::WithParamInterface<FailureCase> {};

TEST_P(FtdiAdapterFailureTest, SaysWhichStepFailedAndClosesTheAdapter) {
  const FailureCase& c = GetParam();
  bus.chips = c.chips;
  bus.failing_call = c.failing_call;
  bus.failure_code = c.code;
  bus.engine_answers = c.engine_answers;
  AdapterOpening opening = open(c.choice);
  EXPECT_EQ(opening.device, nullptr);
  EXPECT_EQ(opening.failed_at, c.step);
  EXPECT_EQ(opening.failure, c.message);
  EXPECT_FALSE(bus.device_open);
  // Each line of the message box fits the screen.
  std::size_t start = 0;
  for (std::size_t at; (at = opening.failure.find('@', start)) != std::string::npos; start = at + 1)
    EXPECT_LE(at - start, 74u) << opening.failure;
  EXPECT_LE(opening.failure.size() - start, 74u) << opening.failure;
}

const auto kFt232h = fake_chip(0x6014, 0x0900, "FT1");
constexpr char kNoAccess[] =
    "ERROR: No access to the FT232H adapter@(see /usr/lib/udev/rules.d/70-varnholt-ftdi.rules, "
    "group plugdev)";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Steps, FtdiAdapterFailureTest, testing::Values(
    FailureCase{"NoneOnTheBus", {}, {}, "", 0, true, AdapterStep::find,
                "ERROR: No FT232H adapter found"},
    FailureCase{"ListingFails", {kFt232h}, {}, "find_all", -5, true, AdapterStep::find,
                "ERROR: Cannot list the USB devices@libftdi: fake libftdi error"},
    FailureCase{"SerialNotThere", {kFt232h}, {"XYZ", 'A'}, "", 0, true, AdapterStep::find,
                "ERROR: No FT232H adapter with serial XYZ"},
    FailureCase{"SerialUnreadable", {fake_chip(0x6014, 0x0900, "", false)}, {"XYZ", 'A'}, "", 0,
                true, AdapterStep::access, kNoAccess},
    FailureCase{"Ft232hHasOneInterface", {kFt232h}, {"", 'B'}, "", 0, true, AdapterStep::find,
                "ERROR: The FT232H has no MPSSE on interface B (adapter_interface: A)"},
    FailureCase{"Ft4232hInterfaceC", {fake_chip(0x6011, 0x0800, "Q1")}, {"", 'C'}, "", 0, true,
                AdapterStep::find,
                "ERROR: The FT4232H has no MPSSE on interface C (adapter_interface: A or B)"},
    FailureCase{"NoRightToOpen", {kFt232h}, {}, "open", -4, true, AdapterStep::access, kNoAccess},
    FailureCase{"NoRightToDetach", {kFt232h}, {}, "open", -8, true, AdapterStep::access,
                kNoAccess},
    FailureCase{"DriverHoldsIt", {kFt232h}, {}, "open", -5, true, AdapterStep::detach,
                "ERROR: The FT232H adapter is held by a driver: sudo rmmod ftdi_sio@libftdi: fake "
                "libftdi error"},
    FailureCase{"ResetFails", {kFt232h}, {}, "usb_reset", -1, true, AdapterStep::setup,
                "ERROR: The FT232H adapter: reset failed@libftdi: fake libftdi error"},
    FailureCase{"LatencyFails", {kFt232h}, {}, "set_latency_timer", -1, true, AdapterStep::setup,
                "ERROR: The FT232H adapter: setting the latency timer failed@libftdi: fake libftdi error"},
    FailureCase{"BitmodeFails", {kFt232h}, {}, "set_bitmode", -1, true, AdapterStep::setup,
                "ERROR: The FT232H adapter: MPSSE mode failed@libftdi: fake libftdi error"},
    FailureCase{"PurgeFails", {kFt232h}, {}, "purge", -1, true, AdapterStep::setup,
                "ERROR: The FT232H adapter: emptying its buffers failed@libftdi: fake libftdi error"},
    FailureCase{"WriteFails", {kFt232h}, {}, "write", -1, true, AdapterStep::setup,
                "ERROR: The FT232H adapter: writing to it failed@libftdi: fake libftdi error"},
    FailureCase{"ReadFails", {kFt232h}, {}, "read", -1, true, AdapterStep::echo,
                "ERROR: The FT232H adapter: reading from it failed@libftdi: fake libftdi error"},
    FailureCase{"EngineSilent", {kFt232h}, {}, "", 0, false, AdapterStep::echo,
                "ERROR: The FT232H adapter: its MPSSE engine does not answer@(check the board)"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });
// clang-format on

TEST(MpsseChipTest, TellsTheChipsApartByProductAndRelease) {
  struct Case {
    std::uint16_t product, bcd;
    const char* name;
    bool high_speed;
  };
  for (const Case& c : {Case{0x6014, 0x0900, "FT232H", true}, Case{0x6010, 0x0700, "FT2232H", true},
                        Case{0x6010, 0x0500, "FT2232D", false},
                        Case{0x6011, 0x0800, "FT4232H", true}}) {
    const auto row = platform::mpsse_chip_of(c.product, c.bcd);
    ASSERT_TRUE(row.has_value()) << c.name;
    EXPECT_EQ(row->chip.name, std::string(c.name));
    EXPECT_EQ(row->high_speed, c.high_speed) << c.name;
  }
  EXPECT_FALSE(platform::mpsse_chip_of(0x6001, 0x0600).has_value());  // an FT232R: no MPSSE
}

// The opened adapter as a port: a register write is one low-byte set; after an engine reset
// the chip is set up again.
TEST_F(FtdiAdapterTest, AsAPortSetsTheLowByteAndResetsTheEngineAtRelease) {
  bus.chips = {kFt232h};
  AdapterOpening opening = open();
  ASSERT_NE(opening.device, nullptr);
  auto port = platform::make_adapter_port(std::move(opening.device));
  bus.calls.clear();
  port->port_out(0x378, 0x10);  // D4: ADBUS0
  EXPECT_EQ(bus.calls, std::vector<std::string>{"write 80 01 1B"});
  bus.calls.clear();
  port->release();
  const std::vector<std::string> expected = {"bitmode 00 00", "bitmode 1B 02", "purge",
                                             "write 8A 97 8D 85 86 1D 00 80 00 1B"};
  EXPECT_EQ(bus.calls, expected);
  port.reset();
  EXPECT_FALSE(bus.device_open);
}

}  // namespace
