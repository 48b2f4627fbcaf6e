#include "radiolink/adapter_lines.h"

#include "platform/adapter_pins.h"

namespace radiolink {
namespace {

constexpr std::uint8_t kTck = 0x01;         // ADBUS0: the 'M' chip's clock
constexpr std::uint8_t kTdi = 0x02;         // ADBUS1: its data in
constexpr std::uint8_t kChipSelect = 0x08;  // ADBUS3

// The data-shifting commands (AN_108 section 3.1): bit 0 write on the -ve edge, bit 1 bit mode,
// bit 2 read on the -ve edge, bit 3 LSB first, bit 4 write TDI/DO, bit 5 read TDO/DI.
bool is_shift(std::uint8_t opcode) {
  return (opcode & 0xC0) == 0 && (opcode & 0x30) != 0;
}

}  // namespace

AdapterLines::AdapterLines(LineRecorder* recorder, const platform::MpsseChip& chip)
    : recorder_(recorder), high_speed_(chip.kind != platform::MpsseChipKind::ft2232d) {
  if (recorder_ != nullptr) recorder_->time_by_commands(chip.name);
}

void AdapterLines::answered(const MpsseStream& stream, std::uint8_t answer) {
  if (recorder_ == nullptr || lost_) return;
  if (&stream != stream_) {
    // The stream before went through whole: this answer comes after all of it.
    if (stream_ != nullptr) walk(false);
    stream_ = &stream;
    at_ = 0;
    owed_ = 0;
  }
  if (owed_ == 0) walk(false);
  if (owed_ != 0) take(answer);
}

void AdapterLines::finished() {
  if (recorder_ == nullptr || lost_ || stream_ == nullptr || owed_ != 0) return;
  walk(true);
}

std::uint64_t AdapterLines::half_tck_ns() const {
  // AN_108 section 3.8: TCK = base / ((1 + divisor) * 2), the base 60 MHz on the -H chips with
  // divide by 5 off, else 12 MHz.
  const std::uint64_t base_mhz = high_speed_ && !divide_by_5_ ? 60 : 12;
  return (1 + std::uint64_t{divisor_}) * 1'000 / base_mhz;
}

void AdapterLines::set_pins(std::uint8_t pins, std::uint64_t ns) {
  pins_ = pins;
  recorder_->latch_written(ns, platform::data_of_adbus(pins));
}

void AdapterLines::clock(std::size_t bits, bool writing, std::uint8_t out, bool reading,
                         std::uint8_t in, bool lsb_first) {
  const std::uint64_t half = half_tck_ns();
  if ((pins_ & kChipSelect) == 0) {
    recorder_->clocked_ns(2 * half * bits);
    return;
  }
  // The clock rests low: each bit goes out before its rising edge (the falling edge of the one
  // before) and is taken by the EEPROM there; its answer comes just after the rising edge.
  for (std::size_t bit = 0; bit < bits; ++bit) {
    const std::size_t place = lsb_first ? bit : 7 - bit;
    if (writing) {
      const bool high = ((out >> place) & 1) != 0;
      set_pins(static_cast<std::uint8_t>(high ? pins_ | kTdi : pins_ & ~kTdi),
               recorder_->command_ns());
    }
    const std::uint64_t rising = recorder_->clocked_ns(half);
    set_pins(static_cast<std::uint8_t>(pins_ | kTck), rising);
    if (reading) {
      const bool high = ((in >> place) & 1) != 0;
      const std::uint8_t data_out = platform::status_of_adbus(kAdbusDataOut);
      status_ = static_cast<std::uint8_t>(high ? status_ | data_out : status_ & ~data_out);
      recorder_->status_at(rising, status_);
    }
    set_pins(static_cast<std::uint8_t>(pins_ & ~kTck), recorder_->clocked_ns(half));
  }
}

void AdapterLines::take(std::uint8_t answer) {
  const std::uint8_t* const bytes = stream_->bytes().data();
  const std::uint8_t opcode = bytes[at_];
  if (opcode == mpsse::kReadLowByte) {
    // The pins as the command before left them: the chip reads them the moment it comes to it.
    status_ = platform::status_of_adbus(answer);
    recorder_->status_at(recorder_->command_ns(), status_);
    owed_ = 0;
    at_ += 1;
    return;
  }
  // A byte read from the serial engine (byte mode, MSB or LSB first, no bits written).
  if (taken_ == 0) recorder_->next_command_ns();
  clock(8, false, 0, true, answer, (opcode & 0x08) != 0);
  ++taken_;
  if (--owed_ == 0) at_ += 3;
}

void AdapterLines::walk(bool up_to_wait) {
  const std::uint8_t* const bytes = stream_->bytes().data();
  const std::size_t size = stream_->size();
  const auto operand = [&](std::size_t n) { return at_ + n < size ? bytes[at_ + n] : 0; };
  const std::uint8_t clock_bit = platform::status_of_adbus(kAdbusClock);
  while (at_ < size) {
    const std::uint8_t opcode = bytes[at_];
    switch (opcode) {
      case mpsse::kSetLowByte:
        set_pins(operand(1), recorder_->next_command_ns());
        at_ += 3;
        continue;
      case mpsse::kReadLowByte:
        owed_ = 1;
        return;
      case mpsse::kWaitHigh:
      case mpsse::kWaitLow:
        // The chip went on past the wait: the radio's clock was high (low) then.
        if (up_to_wait) return;
        status_ = static_cast<std::uint8_t>(opcode == mpsse::kWaitHigh ? status_ | clock_bit
                                                                       : status_ & ~clock_bit);
        recorder_->status_at(recorder_->next_command_ns(), status_);
        at_ += 1;
        continue;
      case mpsse::kClockDivisor:
        divisor_ = static_cast<std::uint16_t>(operand(1) | operand(2) << 8);
        at_ += 3;
        continue;
      case mpsse::kDivideBy5Off:
      case 0x8B:  // divide by 5 on
        divide_by_5_ = opcode == 0x8B;
        at_ += 1;
        continue;
      case 0x84:  // loopback on
      case mpsse::kLoopbackOff:
      case mpsse::kSendImmediate:
      case 0x8C:  // three-phase clocking on
      case mpsse::kThreePhaseOff:
      case 0x96:  // adaptive clocking on
      case mpsse::kAdaptiveOff:
        at_ += 1;
        continue;
      case 0x8E:  // clock (n + 1) bits, no data
        recorder_->next_command_ns();
        clock(operand(1) + 1u, false, 0, false, 0, false);
        at_ += 2;
        continue;
      case mpsse::kClockBytesNoData:
        recorder_->next_command_ns();
        clock((operand(1) + (operand(2) << 8) + 1u) * 8, false, 0, false, 0, false);
        at_ += 3;
        continue;
      default:
        break;
    }
    if (!is_shift(opcode)) break;
    const bool bit_mode = (opcode & 0x02) != 0;
    const bool writing = (opcode & 0x10) != 0;
    const bool reading = (opcode & 0x20) != 0;
    const std::size_t length = bit_mode ? operand(1) + 1u : (operand(1) | operand(2) << 8) + 1u;
    // Reading: byte mode only, each answer byte walked as it comes (as the radio's commands
    // read their words).
    if (reading) {
      if (bit_mode || writing) break;
      owed_ = length;
      taken_ = 0;
      return;
    }
    recorder_->next_command_ns();
    const bool lsb_first = (opcode & 0x08) != 0;
    if (bit_mode) {
      clock(length, true, operand(2), false, 0, lsb_first);
      at_ += 3;
    } else {
      for (std::size_t byte = 0; byte < length; ++byte) {
        clock(8, true, operand(3 + byte), false, 0, lsb_first);
      }
      at_ += 3 + length;
    }
  }
  // A command it cannot follow: whatever comes after it would be shown wrong.
  if (at_ < size) lost_ = true;
}

}  // namespace radiolink
