#include "radiolink/eeprom_transfer.h"

#include <gtest/gtest.h>

#include "platform/headless_console.h"
#include "platform/keys.h"
#include "radiolink/link_port.h"
#include "scripted_port.h"
#include "sim/eeprom_chip.h"
#include "sim/simulated_port.h"
#include "transfer_test_support.h"

namespace {

using radiolink::link_port;
using sim::EepromChip;
using sim::EepromRadioPort;
using sim::EepromSettings;

namespace keys = platform::keys;

const personality::RadioModel& kModelM = personality::radio_model(personality::ImageModel::M);

// The bits the chip takes: data in at each rising clock while chip select is high, one list
// per chip-select period.
std::vector<std::vector<int>> commands_on_the_cable(
    const std::vector<std::pair<std::uint16_t, std::uint8_t>>& writes) {
  std::vector<std::vector<int>> commands;
  std::uint8_t lines = 0;
  for (const auto& [address, value] : writes) {
    const bool select_rose = (lines & 0x08) == 0 && (value & 0x08) != 0;
    const bool clock_rose = (lines & 0x10) == 0 && (value & 0x10) != 0;
    if (select_rose) commands.emplace_back();
    if (clock_rose && (value & 0x08) != 0) commands.back().push_back((value & 0x20) ? 1 : 0);
    lines = value;
  }
  return commands;
}

std::vector<int> bits(std::initializer_list<int> values) {
  return std::vector<int>(values);
}

TEST(EepromCommands, FramesCarryTheDescribedBits) {
  radiolink_test::ScriptedPort port;
  std::uint32_t looks = 0;
  port.ticks = [&looks] { return ++looks / 1'000; };
  link_port().io = &port;
  radiolink::port_open(1);

  radiolink::eeprom_read_word(5);
  radiolink::eeprom_write_enable();
  radiolink::eeprom_write_disable();
  radiolink::eeprom_write_word(63, 0xA55A);
  link_port().io = nullptr;

  const auto commands = commands_on_the_cable(port.writes);
  ASSERT_EQ(commands.size(), 4u);
  // READ of address 5: the command, then 16 clocks for the data.
  ASSERT_EQ(commands[0].size(), 13u + 16u);
  EXPECT_EQ(std::vector<int>(commands[0].begin(), commands[0].begin() + 13),
            bits({0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1}));
  EXPECT_EQ(commands[1], bits({0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0}));           // EWEN
  EXPECT_EQ(commands[2], bits({0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));           // EWDS
  EXPECT_EQ(commands[3], bits({0, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1,              // WRITE 63
                               1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0}));  // 0xA55A
  // Every frame ends with all three chip lines low.
  EXPECT_EQ(port.writes.back().second & 0x38, 0);
}

TEST(EepromCommands, ReadShiftsInBit15First) {
  EepromChip chip(std::vector<std::uint8_t>{0x12, 0x34, 0xA5, 0x5A});
  EepromRadioPort port(std::move(chip));
  link_port().io = &port;
  radiolink::port_open(1);
  EXPECT_EQ(radiolink::eeprom_read_word(0), 0x1234);
  EXPECT_EQ(radiolink::eeprom_read_word(1), 0xA55A);
  link_port().io = nullptr;
}

// After a WRITE the chip is given as long as it shows busy, and no longer than the bound.
TEST(EepromCommands, ReadyWaitLastsAsLongAsTheChipIsBusyUpToTheBound) {
  constexpr std::uint64_t kMs = 1'000'000;
  constexpr std::uint64_t kFrameSlack = 200'000;  // the WRITE frame's own clocking
  struct Case {
    const char* name;
    EepromSettings settings;
    bool ready;
    std::uint64_t at_least_ns;  // from the start of the WRITE to the end of the wait
  };
  const Case cases[] = {
      {"cycle shorter than the frame's millisecond", {500'000, std::nullopt, false}, true, kMs},
      {"2 ms cycle", {2 * kMs, std::nullopt, false}, true, 2 * kMs},
      {"10 ms cycle", {10 * kMs, std::nullopt, false}, true, 10 * kMs},
      {"never ready", {5 * kMs, std::nullopt, true}, false, kMs + radiolink::kWriteReadyBoundNs},
  };
  for (const Case& c : cases) {
    EepromRadioPort port{EepromChip(std::vector<std::uint8_t>(128), c.settings)};
    link_port().io = &port;
    radiolink::port_open(1);
    radiolink::delay_ms(0);  // calibrated beforehand, so that the WRITE's delay is 1 ms
    radiolink::eeprom_write_enable();
    const std::uint64_t start = port.clock().now_ns();
    radiolink::eeprom_write_word(7, 0x1234);
    EXPECT_EQ(radiolink::eeprom_wait_ready(), c.ready) << c.name;
    const std::uint64_t waited = port.clock().now_ns() - start;
    EXPECT_GE(waited, c.at_least_ns) << c.name;
    EXPECT_LE(waited, c.at_least_ns + kFrameSlack) << c.name;
    EXPECT_EQ(port.lines() & 0x08, 0) << "chip select low again";
    if (c.ready) {
      EXPECT_EQ(port.chip().word(7), 0x1234) << c.name;
    }
    link_port().io = nullptr;
  }
}

class EepromTransferTest : public radiolink_test::TransferTest {};
// The transfers that run alike on the parallel port and over the adapter.
class EepromLinkTest : public radiolink_test::LinkTest {};
INSTANTIATE_TEST_SUITE_P(Links, EepromLinkTest, radiolink_test::both_links(),
                         radiolink_test::link_name);

// Each word: EWEN, WRITE, a chip-select period with no clock in which data out is watched for
// ready, EWDS; then the verify pass reads the 64 words back.
TEST_F(EepromTransferTest, WritePassPollsTheChipAfterEveryWrite) {
  radiolink_test::ScriptedPort port;
  port.status_script = {0x10};  // data out high: ready at once, and every word reads 0xFFFF
  port.record_reads = false;
  std::uint32_t looks = 0;
  port.ticks = [&looks] { return ++looks / 1'000; };
  use(port);
  radiolink_test::write_file(options.write_image, std::vector<std::uint8_t>(128, 0xFF));
  console.push_keys({keys::kEnter, keys::kEnter});
  ASSERT_EQ(radiolink::eeprom_write(1, kModelM, options), 1);

  const auto commands = commands_on_the_cable(port.writes);
  ASSERT_EQ(commands.size(), 64u * 4 + 64);
  const std::vector<int> ewen = bits({0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0});
  const std::vector<int> ewds = bits({0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  for (std::size_t word = 0; word < 64; ++word) {
    EXPECT_EQ(commands[4 * word], ewen) << "word " << word;
    EXPECT_EQ(commands[4 * word + 1].size(), 13u + 16u) << "WRITE of word " << word;
    EXPECT_TRUE(commands[4 * word + 2].empty()) << "ready poll after word " << word;
    EXPECT_EQ(commands[4 * word + 3], ewds) << "word " << word;
    EXPECT_EQ(commands[256 + word].size(), 13u + 16u) << "READ of word " << word;
  }
}

TEST_F(EepromTransferTest, WriteRefusesAMissingOrShortTempFile) {
  struct Case {
    const char* name;
    std::optional<std::size_t> file_size;
  };
  const Case cases[] = {{"missing", std::nullopt}, {"short", 127}, {"empty", 0}};
  for (const Case& c : cases) {
    if (c.file_size) {
      radiolink_test::write_file(options.write_image, radiolink_test::pattern_image(*c.file_size));
    }
    EepromRadioPort port{EepromChip(std::vector<std::uint8_t>(128))};
    use(port);
    platform::HeadlessConsole fresh;
    fresh.push_key(keys::kEnter);
    EXPECT_EQ(radiolink::eeprom_write(1, kModelM, options), 0) << c.name;
    EXPECT_TRUE(fresh.showed("ERROR: Cannot open temp file")) << c.name;
    EXPECT_EQ(fresh.screens_at_waits().size(), 1u) << "no window, no start key";
    EXPECT_FALSE(std::filesystem::exists(options.write_image)) << c.name;
    EXPECT_TRUE(requests.empty()) << "no port opened";
    EXPECT_EQ(port.chip().write_cycles(), 0);
  }
}

TEST_P(EepromLinkTest, ReadLeavesTheChipsWords) {
  const auto memory = radiolink_test::pattern_image(128);
  EepromRadioPort port{EepromChip(memory)};
  use(port);
  console.push_keys({keys::kEnter, keys::kEnter});
  EXPECT_EQ(radiolink::eeprom_read(1, kModelM, options), 1);
  EXPECT_EQ(radiolink_test::read_file(options.read_image), memory);
  EXPECT_TRUE(console.showed(" Routine complete"));
  EXPECT_EQ(requests.at(0).model, 'M');
  EXPECT_EQ(port.stretch_entries(), 0) << "interrupts stay enabled";
}

TEST_P(EepromLinkTest, WriteProgramsEveryWordWhateverTheWriteCycle) {
  for (std::uint64_t cycle_ms : {2u, 5u, 9u, 10u}) {
    const auto image = radiolink_test::pattern_image(128, static_cast<std::uint8_t>(cycle_ms));
    radiolink_test::write_file(options.write_image, image);
    EepromSettings settings;
    settings.write_cycle_ns = cycle_ms * 1'000'000;
    EepromRadioPort port{EepromChip(std::vector<std::uint8_t>(128), settings)};
    use(port);
    platform::HeadlessConsole fresh;
    fresh.push_keys({keys::kEnter, keys::kEnter});

    EXPECT_EQ(radiolink::eeprom_write(1, kModelM, options), 1) << cycle_ms << " ms";
    EXPECT_TRUE(fresh.showed(" Routine complete")) << cycle_ms << " ms";
    EXPECT_EQ(port.chip().image(128), image) << cycle_ms << " ms";
    EXPECT_EQ(port.chip().write_cycles(), 64);
    EXPECT_FALSE(port.chip().write_enabled()) << "write-protected after the pass";
    EXPECT_FALSE(std::filesystem::exists(options.write_image));
    EXPECT_EQ(port.lines(), 0x40) << "pass marker raised at the end, the chip's lines low";
  }
}

TEST_P(EepromLinkTest, VerifyCatchesWordsTheChipDidNotKeep) {
  struct Case {
    const char* name;
    EepromSettings settings;
    std::vector<std::uint8_t> chip_before;
  };
  const auto image = radiolink_test::pattern_image(128);
  auto last_byte_differs = image;
  last_byte_differs[127] ^= 0x01;
  const Case cases[] = {
      {"one write ignored", {5'000'000, 17, false}, std::vector<std::uint8_t>(128)},
      {"only the last byte differs", {5'000'000, 63, false}, last_byte_differs},
      {"never ready", {5'000'000, std::nullopt, true}, std::vector<std::uint8_t>(128)},
  };
  for (const Case& c : cases) {
    radiolink_test::write_file(options.write_image, image);
    EepromRadioPort port{EepromChip(c.chip_before, c.settings)};
    use(port);
    platform::HeadlessConsole fresh;
    fresh.push_keys({keys::kEnter, keys::kEnter});
    EXPECT_EQ(radiolink::eeprom_write(1, kModelM, options), 0) << c.name;
    EXPECT_TRUE(fresh.showed(" Radio Failed Verify")) << c.name;
    EXPECT_FALSE(fresh.showed(" Routine complete")) << c.name;
  }
}

TEST_P(EepromLinkTest, AbandoningAtTheStartKeyTouchesNoLine) {
  for (platform::Key key : {keys::kEsc, platform::Key{platform::scan::kBackquote, '`'}}) {
    const std::vector<std::uint8_t> old_read = {9, 8, 7};
    radiolink_test::write_file(options.read_image, old_read);
    radiolink_test::write_file(options.write_image, radiolink_test::pattern_image(128));
    EepromRadioPort port{EepromChip(std::vector<std::uint8_t>(128))};
    use(port);
    console.push_keys({key, key});
    EXPECT_EQ(radiolink::eeprom_read(1, kModelM, options), 0);
    EXPECT_EQ(radiolink_test::read_file(options.read_image), old_read);
    EXPECT_EQ(radiolink::eeprom_write(1, kModelM, options), 1);
    EXPECT_FALSE(std::filesystem::exists(options.write_image));
    EXPECT_EQ(port.data_writes(), 0u);
    EXPECT_TRUE(requests.empty()) << "the port is opened after the start key";
  }
}

TEST_P(EepromLinkTest, VerifyPassRedrawsTheBarAndRunsItAgain) {
  radiolink_test::write_file(options.write_image, radiolink_test::pattern_image(128));
  EepromRadioPort port{EepromChip(std::vector<std::uint8_t>(128))};
  use(port);
  std::vector<std::string> percent_texts;
  console.on_present = [&] {
    const std::string text = platform::HeadlessConsole::text_at(17, 34, 3);
    if (percent_texts.empty() || percent_texts.back() != text) percent_texts.push_back(text);
  };
  console.push_keys({keys::kEnter, keys::kEnter});
  ASSERT_EQ(radiolink::eeprom_write(1, kModelM, options), 1);
  // "  0" at the start, 0 to 96 writing, "  0" again, 0 to 96 verifying.
  const auto first_96 = std::find(percent_texts.begin(), percent_texts.end(), "96 ");
  ASSERT_NE(first_96, percent_texts.end());
  EXPECT_EQ(*(first_96 + 1), "  0");
  EXPECT_EQ(*(first_96 + 2), "0  ");
  EXPECT_EQ(std::count(percent_texts.begin(), percent_texts.end(), "96 "), 2);
}

}  // namespace
