// The simulated MPSSE chip against the command set of FTDI's AN_108: the answers, the bit order
// and edges of the shifting commands, the waits on GPIOL1, the buffers and the USB latency.

#include "sim/mpsse_chip.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/ftdi_adapter.h"

namespace {

using platform::MpsseChipKind;

// The radio's lines as the chip's wiring reaches them: the data register lines the chip drives
// are recorded; on the status register a clock (nERROR) that the test sets, and on SELECT (the
// chip's TDO/DI) the bits of `pattern`, MSB first, one more after each rising edge of D4 (the
// chip's TCK), as a serial device puts out its bits just after the clock rises.
class LinePort final : public sim::SimulatedPort {
 public:
  LinePort() : SimulatedPort(sim::Pacing::lock_step, 0x378) {}

  std::uint8_t port_in(std::uint16_t address) override {
    if (address != base() + 1) return 0xFF;
    clock().now_ns();
    const bool data = shown > 0 && shown <= 8 && ((pattern >> (8 - shown)) & 1) != 0;
    return static_cast<std::uint8_t>((radio_clock ? 0x08 : 0) | (data ? 0x10 : 0));
  }
  void port_out(std::uint16_t address, std::uint8_t value) override {
    if (address != base()) return;
    if ((lines & 0x10) == 0 && (value & 0x10) != 0) {
      ++shown;
      at_rising.push_back((value & 0x20) != 0 ? 1 : 0);
      tms_at_rising.push_back((value & 0x08) != 0 ? 1 : 0);
    }
    // TDI/DO (D5) changed: with the clock high or low?
    if (((lines ^ value) & 0x20) != 0) changed_with_clock_high.push_back((value & 0x10) != 0);
    lines = value;
  }

  bool radio_clock = false;
  std::uint8_t pattern = 0;
  int shown = 0;
  std::uint8_t lines = 0;
  std::vector<int> at_rising;      // TDI/DO at each rising edge of TCK
  std::vector<int> tms_at_rising;  // TMS/CS (D3) at each rising edge of TCK
  std::vector<bool> changed_with_clock_high;
};

// The answers that reach the PC within 20 ms of its first read: the USB path both ways and the
// latency timer take some milliseconds.
int read_soon(sim::SimulatedMpsseChip& chip, std::span<std::uint8_t> buffer) {
  constexpr std::uint64_t kAnswerBoundNs = 20'000'000;
  const std::uint64_t start = chip.clock().now_ns();
  int got = 0;
  while (got == 0 && chip.clock().now_ns() - start < kAnswerBoundNs) got = chip.read(buffer);
  return got;
}

// The whole answer to a command stream, read until nothing more comes.
std::vector<std::uint8_t> answers_to(sim::SimulatedMpsseChip& chip,
                                     const std::vector<std::uint8_t>& commands) {
  EXPECT_TRUE(chip.write(commands));
  std::vector<std::uint8_t> all;
  std::array<std::uint8_t, 64> buffer{};
  for (int got = read_soon(chip, buffer); got > 0; got = chip.read(buffer)) {
    all.insert(all.end(), buffer.begin(), buffer.begin() + got);
  }
  return all;
}

// TCK at 500 kHz, the clock idle low, the low byte's outputs driven.
const std::vector<std::uint8_t> kSetUp = {0x8A, 0x86, 59, 0, 0x80, 0x00, 0x1B};

TEST(MpsseChip, AnswersTheCommandsAsAn108Describes) {
  struct Case {
    const char* name;
    MpsseChipKind kind;
    std::vector<std::uint8_t> commands;
    std::uint8_t pattern;
    std::vector<std::uint8_t> answers;
  };
  const Case cases[] = {
      {"a command it does not know", MpsseChipKind::ft232h, {0xAA, 0x87}, 0, {0xFA, 0xAA}},
      {"two bad commands, each answered",
       MpsseChipKind::ft232h,
       {0xAB, 0xFF, 0x87},
       0,
       {0xFA, 0xAB, 0xFA, 0xFF}},
      {"divide by 5 off on an -H chip",
       MpsseChipKind::ft232h,
       {0x8A, 0x97, 0x8D, 0x85, 0x87},
       0,
       {}},
      {"divide by 5 off on the FT2232D", MpsseChipKind::ft2232d, {0x8A, 0x87}, 0, {0xFA, 0x8A}},
      {"a byte with bit 7 low draws no bad command answer",
       MpsseChipKind::ft232h,
       {0x00, 0x0F, 0x81, 0x87},
       0,
       {0x00}},
      {"TMS with read: its operands taken, one byte back",
       MpsseChipKind::ft232h,
       {0x6B, 0x02, 0x00, 0x87},
       0,
       {0x00}},
      {"wait on I/O low on the FT2232D too", MpsseChipKind::ft2232d, {0x89, 0x81, 0x87}, 0, {0x00}},
      {"clock until GPIOL1 on the FT2232D: a bad command",
       MpsseChipKind::ft2232d,
       {0x94, 0x87},
       0,
       {0xFA, 0x94}},
      {"drive only a 0 on an FT2232H: a bad command, its operands passed over",
       MpsseChipKind::ft2232h,
       {0x9E, 0x00, 0x00, 0x87},
       0,
       {0xFA, 0x9E}},
      {"set and read the low byte",
       MpsseChipKind::ft232h,
       {0x80, 0x0A, 0x1B, 0x81, 0x87},
       0,
       {0x0A}},
      {"an input pin reads the line",
       MpsseChipKind::ft232h,
       {0x80, 0x00, 0x1B, 0x24, 0x00, 0x00, 0x81, 0x87},
       0xFF,
       {0xFF, 0x04}},
      {"bytes in on -ve, MSB first", MpsseChipKind::ft232h, {0x24, 0x00, 0x00, 0x87}, 0xB4, {0xB4}},
      {"bytes in on +ve: each bit one edge early",
       MpsseChipKind::ft232h,
       {0x20, 0x00, 0x00, 0x87},
       0xB4,
       {0x5A}},
      {"bits in on -ve, MSB first, at the low end",
       MpsseChipKind::ft232h,
       {0x26, 0x02, 0x87},
       0xB4,
       {0x05}},
      {"bits in LSB first, at the high end",
       MpsseChipKind::ft232h,
       {0x2E, 0x02, 0x87},
       0xB4,
       {0xA0}},
      {"loopback: data in reads data out",
       MpsseChipKind::ft232h,
       {0x84, 0x80, 0x02, 0x1B, 0x81, 0x85, 0x81, 0x87},
       0,
       {0x06, 0x02}},
  };
  for (const Case& c : cases) {
    LinePort port;
    port.pattern = c.pattern;
    sim::MpsseChipSettings settings;
    settings.chip = sim::mpsse_chip_of(c.kind);
    sim::SimulatedMpsseChip chip(port, settings);
    std::vector<std::uint8_t> commands = kSetUp;
    if (c.kind == MpsseChipKind::ft2232d) commands.erase(commands.begin());
    ASSERT_TRUE(answers_to(chip, commands).empty()) << c.name;
    EXPECT_EQ(answers_to(chip, c.commands), c.answers) << c.name;
  }
}

TEST(MpsseChip, ClocksBitsOutInTheirOrderOnTheirEdge) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> commands;
    std::vector<int> at_rising;
    bool changes_with_clock_high;
  };
  const Case cases[] = {
      {"bits out on -ve, MSB first", {0x13, 0x07, 0xC1}, {1, 1, 0, 0, 0, 0, 0, 1}, false},
      {"bits out on -ve, LSB first", {0x1B, 0x07, 0xC1}, {1, 0, 0, 0, 0, 0, 1, 1}, false},
      {"five bits: the byte's top five", {0x13, 0x04, 0xA8}, {1, 0, 1, 0, 1}, false},
      {"bytes out on -ve", {0x11, 0x00, 0x00, 0x81}, {1, 0, 0, 0, 0, 0, 0, 1}, false},
      {"bits out on +ve: set as the clock rises", {0x12, 0x07, 0x81}, {}, true},
  };
  for (const Case& c : cases) {
    LinePort port;
    sim::SimulatedMpsseChip chip(port);
    answers_to(chip, kSetUp);
    const std::uint64_t start = port.simulated_now();
    port.changed_with_clock_high.clear();
    port.at_rising.clear();
    answers_to(chip, c.commands);
    if (!c.at_rising.empty()) {
      EXPECT_EQ(port.at_rising, c.at_rising) << c.name;
    }
    for (const bool high : port.changed_with_clock_high) {
      EXPECT_EQ(high, c.changes_with_clock_high) << c.name;
    }
    EXPECT_EQ(port.lines & 0x10, 0) << "the clock rests low again; " << c.name;
    EXPECT_GT(port.simulated_now() - start, 0u);
  }
}

TEST(MpsseChip, ATmsCommandClocksTmsLsbFirstWithTdiHeldAtBit7) {
  LinePort port;
  sim::SimulatedMpsseChip chip(port);
  answers_to(chip, kSetUp);
  port.at_rising.clear();
  port.tms_at_rising.clear();
  // 0x4B: TMS out on -ve, LSB first; three bits of 0x85, TDI/DO held at its bit 7.
  EXPECT_EQ(answers_to(chip, {0x4B, 0x02, 0x85, 0x81, 0x87}).size(), 1u);
  EXPECT_EQ(port.tms_at_rising, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(port.at_rising, (std::vector<int>{1, 1, 1}));
}

TEST(MpsseChip, TheHChipsClockUntilGpiol1) {
  for (const bool radio_clock : {false, true}) {
    LinePort port;
    sim::SimulatedMpsseChip chip(port);
    answers_to(chip, kSetUp);
    port.radio_clock = radio_clock;
    const int before = port.shown;
    // Clock for 8 x 2 periods or until GPIOL1 is high.
    EXPECT_EQ(answers_to(chip, {0x9C, 0x01, 0x00, 0x81, 0x87}).size(), 1u);
    EXPECT_EQ(port.shown - before, radio_clock ? 0 : 16) << radio_clock;
  }
  LinePort port;
  sim::SimulatedMpsseChip chip(port);
  answers_to(chip, kSetUp);
  std::array<std::uint8_t, 4> buffer{};
  ASSERT_TRUE(chip.write(std::vector<std::uint8_t>{0x94, 0x81, 0x87}));
  EXPECT_EQ(read_soon(chip, buffer), 0) << "GPIOL1 is low: the engine clocks on";
  const int clocked = port.shown;
  EXPECT_GT(clocked, 0);
  EXPECT_EQ(read_soon(chip, buffer), 0);
  EXPECT_GT(port.shown, clocked);
  port.radio_clock = true;
  EXPECT_EQ(read_soon(chip, buffer), 1);
}

TEST(MpsseChip, TheFt232hDrivesOnlyAZeroOnThePinsSetSo) {
  LinePort port;
  sim::SimulatedMpsseChip chip(port);
  answers_to(chip, kSetUp);
  answers_to(chip, {0x80, 0x02, 0x1B});
  EXPECT_EQ(port.lines & 0x20, 0x20) << "TDI/DO (D5) driven high";
  answers_to(chip, {0x9E, 0x02, 0x00});
  EXPECT_EQ(port.lines & 0x20, 0) << "a '1' on a drive-only-zero pin lets go of the line";
  answers_to(chip, {0x9E, 0x00, 0x00});
  EXPECT_EQ(port.lines & 0x20, 0x20);
}

// The simulated chips keep the buffers of the real adapters' table, each way round (FTDI's "RX"
// buffer takes what comes from the PC).
TEST(MpsseChip, HasTheBuffersOfTheAdaptersTable) {
  const std::pair<std::uint16_t, std::uint16_t> chips[] = {
      {0x6014, 0x0900}, {0x6010, 0x0700}, {0x6010, 0x0500}, {0x6011, 0x0800}};
  for (const auto& [product, release] : chips) {
    const auto row = platform::mpsse_chip_of(product, release);
    ASSERT_TRUE(row.has_value());
    const platform::MpsseChip simulated = sim::mpsse_chip_of(row->chip.kind);
    EXPECT_EQ(simulated.command_buffer_bytes, row->chip.command_buffer_bytes) << simulated.name;
    EXPECT_EQ(simulated.answer_buffer_bytes, row->chip.answer_buffer_bytes) << simulated.name;
  }
  EXPECT_EQ(sim::mpsse_chip_of(MpsseChipKind::ft2232d).command_buffer_bytes, 128u);
}

TEST(MpsseChip, TheClockDivisorSetsTheBitTime) {
  LinePort port;
  sim::SimulatedMpsseChip chip(port);
  answers_to(chip, kSetUp);
  EXPECT_DOUBLE_EQ(chip.tck_hz(), 500'000.0);
  // 8 x 8 periods of 2 us with no data.
  const std::uint64_t start = port.simulated_now();
  answers_to(chip, {0x8F, 0x07, 0x00, 0x81, 0x87});
  EXPECT_GE(port.simulated_now() - start, 128'000u);
  answers_to(chip, {0x8B, 0x86, 0x00, 0x00});
  EXPECT_DOUBLE_EQ(chip.tck_hz(), 6'000'000.0) << "divide by 5 on: 12 MHz / 2";
}

TEST(MpsseChip, WaitsOnGpiol1UntilTheRadiosClockAndStopsAtAReset) {
  LinePort port;
  sim::SimulatedMpsseChip chip(port);
  std::array<std::uint8_t, 4> buffer{};
  ASSERT_TRUE(chip.write(std::vector<std::uint8_t>{0x88, 0x81, 0x87}));  // wait on I/O high
  EXPECT_EQ(read_soon(chip, buffer), 0) << "the clock is low: the engine waits";
  EXPECT_EQ(read_soon(chip, buffer), 0);
  port.radio_clock = true;
  EXPECT_EQ(read_soon(chip, buffer), 1);
  EXPECT_EQ(buffer[0] & 0x20, 0x20) << "GPIOL1 high";

  ASSERT_TRUE(
      chip.write(std::vector<std::uint8_t>{0x88, 0x89, 0x81, 0x87}));  // high now, then low: never
  EXPECT_EQ(read_soon(chip, buffer), 0);
  ASSERT_TRUE(chip.reset_engine());
  EXPECT_EQ(answers_to(chip, {0x81, 0x87}).size(), 1u) << "the wait is gone";
}

// A round trip R: the commands reach the engine one USB latency after the write, and the answer
// the PC one latency after it left the chip, at once after a send immediate, else when the
// latency timer runs out. A reset too reaches the chip one latency after the PC asks.
TEST(MpsseChip, AnswersComeOneRoundTripAfterTheWriteOrTheLatencyTimerLater) {
  struct Case {
    std::uint64_t latency;
    std::uint64_t timer;
  };
  const Case cases[] = {{125'000, 1'000'000}, {1'000'000, 1'000'000}, {10'000'000, 1'000'000},
                        {1'000'000, 16'000'000}};
  for (const Case& c : cases) {
    const std::string where = std::to_string(c.latency) + " ns each way, timer " +
                              std::to_string(c.timer) + " ns";
    LinePort port;
    sim::MpsseChipSettings settings;
    settings.usb_latency_ns = c.latency;
    settings.latency_timer_ns = c.timer;
    sim::SimulatedMpsseChip chip(port, settings);
    std::array<std::uint8_t, 4> buffer{};
    for (const bool immediate : {false, true}) {
      const std::uint64_t start = port.simulated_now();
      ASSERT_TRUE(chip.write(immediate ? std::vector<std::uint8_t>{0x81, 0x87}
                                       : std::vector<std::uint8_t>{0x81}));
      int got = 0;
      while (got == 0) got = chip.read(buffer);
      const std::uint64_t took = port.simulated_now() - start;
      const std::uint64_t expected = 2 * c.latency + (immediate ? 0 : c.timer);
      EXPECT_GE(took, expected) << where << (immediate ? " send immediate" : "");
      EXPECT_LE(took, expected + 50'000) << where << (immediate ? " send immediate" : "");
    }
    // Pins set low, then high with a reset asked for at once: the engine runs on till the reset
    // comes, the high level reached it first.
    ASSERT_TRUE(chip.write(std::vector<std::uint8_t>{0x80, 0x00, 0x1B}));
    const std::uint64_t asked = port.simulated_now();
    ASSERT_TRUE(chip.write(std::vector<std::uint8_t>{0x80, 0x02, 0x1B}));
    EXPECT_EQ(port.lines & 0x20, 0) << "the commands are still on their way; " << where;
    ASSERT_TRUE(chip.reset_engine());
    EXPECT_GE(port.simulated_now() - asked, c.latency) << where;
    EXPECT_EQ(port.lines & 0x20, 0x20) << "the commands came before the reset; " << where;
  }
}

TEST(MpsseChip, AFullAnswerBufferStallsTheEngineAndThenTheCommands) {
  for (const MpsseChipKind kind : {MpsseChipKind::ft232h, MpsseChipKind::ft2232h,
                                   MpsseChipKind::ft4232h, MpsseChipKind::ft2232d}) {
    LinePort port;
    sim::MpsseChipSettings settings;
    settings.chip = sim::mpsse_chip_of(kind);
    sim::SimulatedMpsseChip chip(port, settings);
    const std::size_t answers = settings.chip.answer_buffer_bytes;
    const std::size_t commands = settings.chip.command_buffer_bytes;
    // Reads enough to fill the answer buffer and then the command buffer behind it.
    EXPECT_FALSE(chip.write(std::vector<std::uint8_t>(answers + commands + 1, 0x81)))
        << settings.chip.name;
    EXPECT_EQ(chip.most_answers_waiting(), answers) << settings.chip.name;
    EXPECT_EQ(chip.fault(),
              std::string("ERROR: The ") + settings.chip.name + " adapter takes no commands");
  }
}

}  // namespace
