#include "sim/eeprom_chip.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using sim::EepromChip;
using sim::EepromSettings;

constexpr std::uint8_t kSelect = 0x08;
constexpr std::uint8_t kClock = 0x10;
constexpr std::uint8_t kDataIn = 0x20;
constexpr std::uint64_t kMs = 1'000'000;

// Drives the chip's lines as a PC would, one microsecond a line change.
class Cable {
 public:
  explicit Cable(EepromChip& chip) : chip_(chip) {}

  void select() { set(kSelect); }
  void deselect() { set(0); }
  void clock_in(int bit) {
    const std::uint8_t data = bit ? kDataIn : 0;
    set(kSelect | data);
    set(kSelect | data | kClock);
    set(kSelect | data);
  }
  void clock_in(unsigned value, int bits) {
    for (int bit = bits - 1; bit >= 0; --bit) clock_in(static_cast<int>((value >> bit) & 1));
  }
  // Chip select high, leading zeros, the start bit, opcode and address.
  void command(unsigned opcode, unsigned address, int leading_zeros = 2) {
    select();
    for (int zero = 0; zero < leading_zeros; ++zero) clock_in(0);
    clock_in(1);
    clock_in(opcode, 2);
    clock_in(address, 8);
  }
  std::uint16_t read(unsigned address, int leading_zeros = 2) {
    command(0b10, address, leading_zeros);
    dummy_bit = out();
    std::uint16_t word = 0;
    for (int bit = 0; bit < 16; ++bit) {
      set(kSelect | kClock);
      set(kSelect);
      word = static_cast<std::uint16_t>(word * 2 + (out() ? 1 : 0));
    }
    deselect();
    return word;
  }
  void write(unsigned address, std::uint16_t word) {
    command(0b01, address);
    clock_in(word, 16);
    deselect();
  }
  void enable() {
    command(0b00, 0xC0);
    deselect();
  }
  void disable() {
    command(0b00, 0x00);
    deselect();
  }
  bool out() const { return chip_.data_out(now_); }
  void wait(std::uint64_t ns) { now_ += ns; }
  std::uint64_t now() const { return now_; }
  bool dummy_bit = true;

 private:
  void set(std::uint8_t lines) {
    now_ += 1'000;
    chip_.drive(lines, now_);
  }
  EepromChip& chip_;
  std::uint64_t now_ = 0;
};

std::vector<std::uint8_t> image_of(std::initializer_list<std::uint16_t> words) {
  std::vector<std::uint8_t> image;
  for (std::uint16_t word : words) {
    image.push_back(static_cast<std::uint8_t>(word >> 8));
    image.push_back(static_cast<std::uint8_t>(word & 0xFF));
  }
  return image;
}

TEST(EepromChip, ReadGivesTheDummyZeroThenTheWordAnyLeadingZerosBefore) {
  EepromChip chip(image_of({0x1234, 0xA55A}));
  Cable cable(chip);
  for (int zeros : {0, 2, 7}) {
    EXPECT_EQ(cable.read(1, zeros), 0xA55A) << zeros << " leading zeros";
    EXPECT_FALSE(cable.dummy_bit);
  }
  EXPECT_EQ(cable.read(0), 0x1234);
  EXPECT_EQ(cable.read(200), 0xFFFF) << "words beyond the image are erased";
}

TEST(EepromChip, PowersUpWriteDisabledAndEwdsProtectsAgain) {
  EepromChip chip(image_of({0x1111}));
  Cable cable(chip);
  cable.write(0, 0x2222);
  EXPECT_EQ(chip.word(0), 0x1111) << "write-disabled at power-up";
  EXPECT_EQ(chip.write_cycles(), 0);

  cable.enable();
  cable.write(0, 0x3333);
  cable.wait(10 * kMs);
  EXPECT_EQ(cable.read(0), 0x3333);

  cable.disable();
  cable.write(0, 0x4444);
  cable.wait(10 * kMs);
  EXPECT_EQ(cable.read(0), 0x3333);
}

TEST(EepromChip, WriteCycleKeepsTheChipBusyAndShowsItsStatus) {
  EepromSettings settings;
  settings.write_cycle_ns = 4 * kMs;
  EepromChip chip(image_of({0, 0x5555}), settings);
  Cable cable(chip);
  cable.enable();
  cable.write(0, 0xBEEF);
  const std::uint64_t cycle_start = cable.now();

  // Chip select raised again: data out low while busy.
  cable.select();
  EXPECT_FALSE(cable.out());
  // Commands are ignored while busy: EWDS does not take.
  cable.deselect();
  cable.disable();
  EXPECT_TRUE(chip.write_enabled());

  cable.wait(cycle_start + 4 * kMs - cable.now());
  cable.select();
  EXPECT_TRUE(cable.out()) << "ready at the end of the cycle";
  cable.deselect();
  EXPECT_EQ(cable.read(0), 0xBEEF);
  EXPECT_EQ(cable.read(1), 0x5555);
}

TEST(EepromChip, SettingsModelWornAndStuckChips) {
  EepromSettings worn;
  worn.ignored_write_address = 1;
  EepromSettings stuck;
  stuck.never_ready = true;
  for (const EepromSettings& settings : {worn, stuck}) {
    EepromChip chip(image_of({0, 0}), settings);
    Cable cable(chip);
    cable.enable();
    cable.write(1, 0x1234);
    cable.wait(20 * kMs);
    EXPECT_EQ(chip.word(1), 0);
    cable.select();
    EXPECT_EQ(cable.out(), !settings.never_ready);
    cable.deselect();
  }
}

TEST(EepromChip, DataOutFloatsHighWithoutChipSelect) {
  EepromChip chip(image_of({0}));
  Cable cable(chip);
  EXPECT_TRUE(cable.out());
  cable.select();
  EXPECT_TRUE(cable.out());
}

}  // namespace
