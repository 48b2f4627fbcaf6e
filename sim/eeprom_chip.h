#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sim {

struct EepromSettings {
  // The self-timed write cycle (2 to 10 ms in real parts).
  std::uint64_t write_cycle_ns = 5'000'000;
  // A word whose WRITE the chip goes through without keeping the data (a worn cell).
  std::optional<int> ignored_write_address;
  // A chip whose first write cycle never ends: busy for good, its word unwritten.
  bool never_ready = false;
};

// A Microwire serial EEPROM of 16-bit words with 8 address bits (93C56 / 93C66 class, x16),
// seen on the lines of the radio cable: chip select 0x08, serial clock 0x10 and data in 0x20 in
// the data register, data out as a level.
//
// While chip select is high the chip takes data in at each rising clock: zeros before the start
// bit are ignored; then 2 opcode bits and 8 address bits. READ puts out a dummy zero after the
// address and then the 16 data bits, one each rising clock, bit 15 first. WRITE takes 16 data
// bits; chip select falling then starts the self-timed write cycle, during which the chip is
// busy and ignores everything. Raised again after a write, chip select makes data out show the
// status (low busy, high ready) until the next start bit. The chip powers up write-disabled:
// WRITE, ERASE, ERAL and WRAL change nothing until EWEN, and nothing again after EWDS. When
// chip select is low, or the chip puts nothing out, data out floats high.
class EepromChip {
 public:
  static constexpr int kWords = 256;

  // Words 0 to n-1 from the image, high byte first; the rest all ones (erased).
  explicit EepromChip(std::span<const std::uint8_t> image, EepromSettings settings = {});

  // The PC's lines changed (the value of the data register) at time now_ns.
  void drive(std::uint8_t lines, std::uint64_t now_ns);
  // The data-out line at time now_ns.
  bool data_out(std::uint64_t now_ns) const;

  std::uint16_t word(int address) const { return words_[static_cast<std::size_t>(address)]; }
  // The first `bytes` bytes of the memory, high byte first.
  std::vector<std::uint8_t> image(std::size_t bytes) const;
  bool write_enabled() const { return write_enabled_; }
  bool busy(std::uint64_t now_ns) const;
  int write_cycles() const { return write_cycles_; }
  const EepromSettings& settings() const { return settings_; }

 private:
  enum class Phase { standby, awaiting_start, command, reading, taking_data, complete };

  void rising_clock(bool data_in, std::uint64_t now_ns);
  void command_complete();
  void chip_select_fell(std::uint64_t now_ns);
  void program(std::uint64_t now_ns);

  EepromSettings settings_;
  std::vector<std::uint16_t> words_;
  std::uint8_t lines_ = 0;
  Phase phase_ = Phase::standby;
  bool write_enabled_ = false;

  unsigned shift_ = 0;
  int bits_ = 0;
  unsigned opcode_ = 0;
  unsigned address_ = 0;
  bool data_out_ = true;
  bool driving_ = false;  // data out carries data rather than floating

  // The programming command waiting for chip select to fall.
  enum class Programming { none, write, erase, erase_all, write_all };
  Programming pending_ = Programming::none;
  bool showing_status_ = false;
  bool status_after_write_ = false;
  std::uint64_t busy_until_ = 0;
  bool stuck_busy_ = false;
  int write_cycles_ = 0;
};

}  // namespace sim
