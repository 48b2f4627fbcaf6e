#pragma once

// A command stream of MPSSE commands (platform/mpsse_opcodes.h) for the transfers over an
// FT232H-class adapter, built up before it goes to the chip in one write.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/adapter_pins.h"
#include "platform/mpsse_opcodes.h"

namespace radiolink {

namespace mpsse = platform::mpsse;

// The low byte's pins of the adapter's wiring.
constexpr std::uint8_t kAdbusClock = 0x20;    // GPIOL1: the 'P'/'S' radio's clock
constexpr std::uint8_t kAdbusDataOut = 0x04;  // TDO/DI: the 'M' chip's data out
// ADBUS7 (GPIOL3), wired to nothing: driven high in every other piece of a 'P'/'S' stream, so
// that each read of the pins tells which piece it belongs to.
constexpr std::uint8_t kAdbusTag = 0x80;
constexpr std::uint8_t kStreamDirection = platform::kAdapterDirection | kAdbusTag;

class MpsseStream {
 public:
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  void clear() { bytes_.clear(); }
  void append(const MpsseStream& other) {
    bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
  }

  // The pins for a data register value, the radio's lines through the wiring.
  void set_lines(std::uint8_t data, std::uint8_t tag = 0) {
    add({mpsse::kSetLowByte, static_cast<std::uint8_t>(platform::adbus_of_data(data) | tag),
         kStreamDirection});
  }
  void read_pins() { add({mpsse::kReadLowByte}); }
  void wait_clock_high() { add({mpsse::kWaitHigh}); }
  void wait_clock_low() { add({mpsse::kWaitLow}); }
  void send_immediate() { add({mpsse::kSendImmediate}); }
  // `count` bits (1 to 8) of `value`'s low end out on TDI/DO, MSB first, changing on the
  // falling edge.
  void bits_out(std::uint8_t value, int count) {
    add({mpsse::kBitsOutFalling, static_cast<std::uint8_t>(count - 1),
         static_cast<std::uint8_t>(value << (8 - count))});
  }
  // `count` bytes in from TDO/DI, MSB first, taken at the falling edge.
  void bytes_in(int count) {
    add({mpsse::kBytesInFalling, static_cast<std::uint8_t>((count - 1) & 0xFF),
         static_cast<std::uint8_t>((count - 1) >> 8)});
  }
  // `count` zero bytes clocked out (a pause on a chip without the clock-only commands).
  void zero_bytes_out(int count) {
    add({mpsse::kBytesOutFalling, static_cast<std::uint8_t>((count - 1) & 0xFF),
         static_cast<std::uint8_t>((count - 1) >> 8)});
    bytes_.insert(bytes_.end(), static_cast<std::size_t>(count), 0);
  }
  // Commands as they stand.
  void raw(std::initializer_list<std::uint8_t> commands) { add(commands); }
  // The chip clocking on its own for (n + 1) x 8 periods of TCK, a pause with a known length.
  void clock_bytes(std::uint16_t n) {
    add({mpsse::kClockBytesNoData, static_cast<std::uint8_t>(n & 0xFF),
         static_cast<std::uint8_t>(n >> 8)});
  }

 private:
  // Byte by byte: g++ 12's optimiser takes an insert into an empty vector for an overflow.
  void add(std::initializer_list<std::uint8_t> command) {
    for (const std::uint8_t byte : command) bytes_.push_back(byte);
  }
  std::vector<std::uint8_t> bytes_;
};

}  // namespace radiolink
