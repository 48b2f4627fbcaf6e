#include "sim/eeprom_chip.h"

#include <algorithm>

namespace sim {
namespace {

constexpr std::uint8_t kChipSelect = 0x08;
constexpr std::uint8_t kSerialClock = 0x10;
constexpr std::uint8_t kDataIn = 0x20;

constexpr int kCommandBits = 2 + 8;  // opcode and address after the start bit
constexpr int kDataBits = 16;

// Opcodes; 00 is told apart by the top two address bits.
constexpr unsigned kOpExtended = 0;
constexpr unsigned kOpWrite = 1;
constexpr unsigned kOpRead = 2;
constexpr unsigned kOpErase = 3;
constexpr unsigned kExtWriteDisable = 0;  // EWDS
constexpr unsigned kExtWriteAll = 1;      // WRAL
constexpr unsigned kExtEraseAll = 2;      // ERAL
constexpr unsigned kExtWriteEnable = 3;   // EWEN

}  // namespace

EepromChip::EepromChip(std::span<const std::uint8_t> image, EepromSettings settings)
    : settings_(settings), words_(kWords, 0xFFFF) {
  for (std::size_t word = 0; word * 2 + 1 < image.size() && word < words_.size(); ++word) {
    words_[word] = static_cast<std::uint16_t>(image[2 * word] * 256 + image[2 * word + 1]);
  }
}

std::vector<std::uint8_t> EepromChip::image(std::size_t bytes) const {
  std::vector<std::uint8_t> out(bytes);
  for (std::size_t byte = 0; byte < bytes; ++byte) {
    const std::uint16_t word = words_[byte / 2 % words_.size()];
    out[byte] = static_cast<std::uint8_t>(byte % 2 == 0 ? word >> 8 : word & 0xFF);
  }
  return out;
}

bool EepromChip::busy(std::uint64_t now_ns) const {
  return stuck_busy_ || now_ns < busy_until_;
}

void EepromChip::drive(std::uint8_t lines, std::uint64_t now_ns) {
  const bool select_was = (lines_ & kChipSelect) != 0;
  const bool select_now = (lines & kChipSelect) != 0;
  const bool clock_rose = (lines_ & kSerialClock) == 0 && (lines & kSerialClock) != 0;
  lines_ = lines;
  if (!select_was && select_now) {
    phase_ = Phase::awaiting_start;
    driving_ = false;
    showing_status_ = status_after_write_;
    return;
  }
  if (select_was && !select_now) {
    chip_select_fell(now_ns);
    return;
  }
  if (select_now && clock_rose) rising_clock((lines & kDataIn) != 0, now_ns);
}

bool EepromChip::data_out(std::uint64_t now_ns) const {
  if ((lines_ & kChipSelect) == 0) return true;
  if (showing_status_) return !busy(now_ns);
  if (driving_) return data_out_;
  return true;
}

void EepromChip::rising_clock(bool data_in, std::uint64_t now_ns) {
  if (busy(now_ns)) return;
  const unsigned bit = data_in ? 1 : 0;
  switch (phase_) {
    case Phase::awaiting_start:
      if (bit == 0) return;  // leading zeros
      phase_ = Phase::command;
      shift_ = 0;
      bits_ = 0;
      showing_status_ = false;
      status_after_write_ = false;
      return;
    case Phase::command:
      shift_ = shift_ * 2 + bit;
      if (++bits_ == kCommandBits) command_complete();
      return;
    case Phase::reading:
      data_out_ = ((words_[address_] >> (kDataBits - 1 - bits_)) & 1) != 0;
      if (++bits_ == kDataBits) {  // sequential read goes on with the next word
        bits_ = 0;
        address_ = (address_ + 1) % kWords;
      }
      return;
    case Phase::taking_data:
      shift_ = shift_ * 2 + bit;
      if (++bits_ == kDataBits) phase_ = Phase::complete;
      return;
    case Phase::standby:
    case Phase::complete:
      return;
  }
}

void EepromChip::command_complete() {
  opcode_ = shift_ >> 8;
  address_ = shift_ & 0xFF;
  shift_ = 0;
  bits_ = 0;
  phase_ = Phase::complete;
  switch (opcode_) {
    case kOpRead:
      phase_ = Phase::reading;
      driving_ = true;
      data_out_ = false;  // the dummy zero
      return;
    case kOpWrite:
      phase_ = Phase::taking_data;
      pending_ = Programming::write;
      return;
    case kOpErase:
      pending_ = Programming::erase;
      return;
    case kOpExtended:
      switch (address_ >> 6) {
        case kExtWriteEnable:
          write_enabled_ = true;
          return;
        case kExtWriteDisable:
          write_enabled_ = false;
          return;
        case kExtEraseAll:
          pending_ = Programming::erase_all;
          return;
        case kExtWriteAll:
          phase_ = Phase::taking_data;
          pending_ = Programming::write_all;
          return;
      }
      return;
  }
}

void EepromChip::chip_select_fell(std::uint64_t now_ns) {
  if (phase_ == Phase::complete && pending_ != Programming::none && !busy(now_ns)) {
    program(now_ns);
  }
  pending_ = Programming::none;
  phase_ = Phase::standby;
  driving_ = false;
  showing_status_ = false;
}

void EepromChip::program(std::uint64_t now_ns) {
  if (!write_enabled_) return;  // write-protected: no cycle, nothing changes
  ++write_cycles_;
  status_after_write_ = true;
  if (settings_.never_ready) {
    stuck_busy_ = true;
    return;
  }
  busy_until_ = now_ns + settings_.write_cycle_ns;
  const auto data = static_cast<std::uint16_t>(shift_ & 0xFFFF);
  switch (pending_) {
    case Programming::write:
      if (settings_.ignored_write_address != static_cast<int>(address_)) words_[address_] = data;
      return;
    case Programming::erase:
      words_[address_] = 0xFFFF;
      return;
    case Programming::erase_all:
      std::fill(words_.begin(), words_.end(), std::uint16_t{0xFFFF});
      return;
    case Programming::write_all:
      std::fill(words_.begin(), words_.end(), data);
      return;
    case Programming::none:
      return;
  }
}

}  // namespace sim
