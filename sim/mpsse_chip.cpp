#include "sim/mpsse_chip.h"

#include <algorithm>
#include <utility>

#include "platform/adapter_pins.h"
#include "platform/adapter_port.h"

namespace sim {
namespace {

using platform::MpsseChipKind;

// The pins of the serial engine in the low byte (AN_108 section 2.1, "Data bit Definition"):
// TCK/SK clock out, TDI/DO data out, TDO/DI data in, TMS/CS out; GPIOL1 is the pin the wait
// commands watch.
constexpr std::uint8_t kTck = 0x01;
constexpr std::uint8_t kDataOutPin = 0x02;
constexpr std::uint8_t kDataInPin = 0x04;
constexpr std::uint8_t kTmsPin = 0x08;
constexpr std::uint8_t kGpiol1 = 0x20;

// The answer to a command the engine does not know (AN_108 section 3.1, "BadCommands"): 0xFA,
// then the command byte. The engine gives it only for a command byte with bit 7 high.
constexpr std::uint8_t kBadCommand = 0xFA;

// A USB 2.0 high-speed microframe: how long the PC's write of commands takes, and how often a
// write waiting for room looks again.
constexpr std::uint64_t kMicroframeNs = 125'000;
// How long a write of commands waits for room in a full command buffer (libftdi's default USB
// write timeout) before it fails.
constexpr std::uint64_t kWriteTimeoutNs = 5'000'000'000;

// The radio's lines through the adapter's wiring: the data register bits that the driven pins
// stand for, and the input pins that the status register bits come in on.
std::uint8_t data_of_pins(std::uint8_t pins) {
  std::uint8_t data = 0;
  for (const platform::AdapterPin& pin : platform::kAdapterOutputs) {
    if ((pins & pin.adbus_bit) != 0) data |= pin.port_bit;
  }
  return data;
}
std::uint8_t pins_of_status(std::uint8_t status) {
  std::uint8_t pins = 0;
  for (const platform::AdapterPin& pin : platform::kAdapterInputs) {
    if ((status & pin.port_bit) != 0) pins |= pin.adbus_bit;
  }
  return pins;
}

// Bytes each command takes after its opcode, for the commands with fixed operands; -1 for the
// shifting commands (their length decides) and for commands the chip does not know. Sections 6
// ("FT232H, FT2232H & FT4232H ONLY") and 7 ("FT232H ONLY") of AN_108 say which chips know which.
int operand_bytes(std::uint8_t opcode, MpsseChipKind kind) {
  const bool high_speed = kind != MpsseChipKind::ft2232d;
  switch (opcode) {
    case 0x80:  // set low byte: value, direction
    case 0x82:  // set high byte
    case 0x86:  // clock divisor: low, high
      return 2;
    case 0x81:  // read low byte
    case 0x83:  // read high byte
    case 0x84:  // loopback on
    case 0x85:  // loopback off
    case 0x87:  // send immediate
    case 0x88:  // wait on I/O high
    case 0x89:  // wait on I/O low
      return 0;
    case 0x8A:  // divide by 5 off, and the others of the -H chips only
    case 0x8B:
    case 0x8C:
    case 0x8D:
    case 0x94:
    case 0x95:
    case 0x96:
    case 0x97:
      return high_speed ? 0 : -1;
    case 0x8E:  // clock n bits: length
      return high_speed ? 1 : -1;
    case 0x8F:  // clock n x 8 bits: length low, high
    case 0x9C:  // the same, or until GPIOL1 is high
    case 0x9D:  // or low
      return high_speed ? 2 : -1;
    case 0x9E:  // drive only a '0': low byte, high byte
      return kind == MpsseChipKind::ft232h ? 2 : -1;
    default:
      return -1;
  }
}

// The data-shifting commands (AN_108 section 3.2, "Data Shifting Command Overview"): bit 0
// write on the -ve edge, bit 1 bit mode, bit 2 read on the -ve edge, bit 3 LSB first, bit 4
// write TDI/DO, bit 5 read TDO/DI, bit 6 write TMS/CS (section 3.5, "TMS Commands": bits, with
// TDI/DO held at bit 7 of the byte), bit 7 clear.
bool is_shift(std::uint8_t opcode) {
  return (opcode & 0x80) == 0 && (opcode & 0x70) != 0;
}
bool is_tms_shift(std::uint8_t opcode) { return (opcode & 0x40) != 0; }
bool shifts_bits(std::uint8_t opcode) { return is_tms_shift(opcode) || (opcode & 0x02) != 0; }

}  // namespace

platform::MpsseChip mpsse_chip_of(MpsseChipKind kind) {
  switch (kind) {
    case MpsseChipKind::ft2232h:
      return {kind, "FT2232H", 4096, 4096};
    case MpsseChipKind::ft4232h:
      return {kind, "FT4232H", 2048, 2048};
    case MpsseChipKind::ft2232d:
      return {kind, "FT2232D", 128, 384};
    case MpsseChipKind::ft232h:
      break;
  }
  return {MpsseChipKind::ft232h, "FT232H", 1024, 1024};
}

SimulatedMpsseChip::SimulatedMpsseChip(SimulatedPort& radio, MpsseChipSettings settings)
    : radio_(&radio), settings_(settings) {}

SimulatedMpsseChip::SimulatedMpsseChip(std::unique_ptr<SimulatedPort> radio,
                                       MpsseChipSettings settings)
    : owned_(std::move(radio)), radio_(owned_.get()), settings_(settings) {}

SimulatedMpsseChip::~SimulatedMpsseChip() = default;

std::uint64_t SimulatedMpsseChip::PcClock::now_ns() {
  SimulatedMpsseChip& chip = chip_;
  // Lock-step: a look at the clock is a moment passing, as on the radio's own port.
  chip.run_until(chip.now() + kLockStepPollNs);
  return chip.now();
}

double SimulatedMpsseChip::tck_hz() const {
  // AN_108 section 3.8, "Clock Divisor": TCK = base / ((1 + divisor) * 2), the base 60 MHz on
  // the -H chips with divide by 5 off (section 6.1, "Disable Clk Divide by 5"), 12 MHz with it
  // on, as the -H chips start (section 3.8.2), and on the FT2232D (section 3.8.1).
  const double base = high_speed() && !divide_by_5_ ? 60e6 : 12e6;
  return base / ((1.0 + divisor_) * 2.0);
}

void SimulatedMpsseChip::hold_pc_up(std::uint64_t after_answers, std::uint64_t ns) {
  hold_after_ = after_answers;
  hold_ns_ = ns;
}

bool SimulatedMpsseChip::write(std::span<const std::uint8_t> commands) {
  const std::uint64_t start = now();
  for (const std::uint8_t byte : commands) {
    while (commands_.size() + on_the_way_.size() >= settings_.chip.command_buffer_bytes) {
      if (settings_.answers_nothing || now() - start >= kWriteTimeoutNs) {
        if (fault_.empty()) {
          fault_ = std::string("ERROR: The ") + settings_.chip.name + " adapter takes no commands";
        }
        return false;
      }
      run_until(now() + kMicroframeNs);
    }
    on_the_way_.push_back({byte, now() + settings_.usb_latency_ns});
  }
  // The write takes a microframe; the bytes reach the engine one USB latency after it began.
  run_until(now() + kMicroframeNs);
  return true;
}

int SimulatedMpsseChip::read(std::span<std::uint8_t> answers) {
  if (hold_after_ && answers_read_ >= *hold_after_) {
    hold_after_.reset();
    run_until(now() + hold_ns_);
  }
  // A read with nothing come waits as long as the chip's latency timer, whose running out sends
  // the PC an empty packet.
  run_until(now() + settings_.latency_timer_ns, true);
  const std::size_t count = std::min(bytes_ready(), answers.size());
  for (std::size_t i = 0; i < count; ++i) {
    answers[i] = answers_.front().byte;
    answers_.pop_front();
  }
  answers_read_ += count;
  return static_cast<int>(count);
}

bool SimulatedMpsseChip::reset_engine() {
  // The request reaches the chip one USB latency later; the engine runs on till then. Then
  // whatever runs stops, a wait that never ends with it, and both buffers are emptied, with the
  // commands still on their way and the answers on theirs to the PC; the pins keep their levels.
  run_until(now() + settings_.usb_latency_ns);
  on_the_way_.clear();
  commands_.clear();
  answers_.clear();
  ++engine_resets_;
  return true;
}

std::size_t SimulatedMpsseChip::bytes_ready() const {
  if (settings_.answers_nothing) return 0;
  const std::uint64_t time = radio_->simulated_now();
  std::size_t ready = 0;
  while (ready < answers_.size() && answers_[ready].ready_at <= time) ++ready;
  return ready;
}

void SimulatedMpsseChip::take_arrived_commands() {
  const std::uint64_t time = now();
  while (!on_the_way_.empty() && on_the_way_.front().arrives_at <= time) {
    commands_.push_back(on_the_way_.front().byte);
    on_the_way_.pop_front();
  }
}

void SimulatedMpsseChip::run_until(std::uint64_t until, bool until_answer) {
  for (;;) {
    const std::uint64_t time = now();
    if (time >= until) return;
    const bool answer_ready = !answers_.empty() && !settings_.answers_nothing;
    if (until_answer && answer_ready && answers_.front().ready_at <= time) return;
    take_arrived_commands();
    if (settings_.answers_nothing || step() == Step::blocked) {
      // Nothing to do but wait: for the time, for the next commands to reach the engine, or for
      // the first answer to reach the PC.
      std::uint64_t to = until;
      if (until_answer && answer_ready) to = std::min(to, answers_.front().ready_at);
      if (!on_the_way_.empty()) to = std::min(to, on_the_way_.front().arrives_at);
      radio_->let_time_pass(to - time);
      if (to == until) return;
    }
  }
}

void SimulatedMpsseChip::answer(std::uint8_t byte) {
  if (settings_.lost_answer && answers_made_++ == *settings_.lost_answer) return;
  answers_.push_back({byte, now() + settings_.latency_timer_ns + settings_.usb_latency_ns});
  most_answers_waiting_ = std::max(most_answers_waiting_, answers_.size());
}

void SimulatedMpsseChip::drive_pins(std::uint8_t pins) {
  pins_ = pins;
  // A pin set to drive only a '0' lets go of its line at a '1', as an input does.
  const std::uint8_t let_go = static_cast<std::uint8_t>(only_zero_ & pins_);
  radio_->port_out(radio_->base(), data_of_pins(pins_ & direction_ & ~let_go));
}

std::uint8_t SimulatedMpsseChip::read_pins() {
  if (!button_pressed_) {
    button_pressed_ = true;
    radio_->press_monitor_button();
  }
  std::uint8_t inputs =
      pins_of_status(radio_->port_in(static_cast<std::uint16_t>(radio_->base() + 1)));
  // AN_108 section 3.7, "Loopback Commands": with loopback on, TDO/DI reads TDI/DO.
  if (loopback_)
    inputs = static_cast<std::uint8_t>((inputs & ~kDataInPin) |
                                       ((pins_ & kDataOutPin) ? kDataInPin : 0));
  return static_cast<std::uint8_t>((pins_ & direction_) | (inputs & ~direction_));
}

void SimulatedMpsseChip::half_tck() {
  radio_->let_time_pass(static_cast<std::uint64_t>(0.5e9 / tck_hz()));
}

void SimulatedMpsseChip::clock_periods(std::size_t periods) {
  for (std::size_t edge = 0; edge < 2 * periods; ++edge) {
    half_tck();
    drive_pins(static_cast<std::uint8_t>(pins_ ^ kTck));
  }
}

bool SimulatedMpsseChip::gpiol1_is(bool high) { return ((read_pins() & kGpiol1) != 0) == high; }

SimulatedMpsseChip::Step SimulatedMpsseChip::step() {
  if (commands_.empty()) return Step::blocked;
  const std::uint8_t opcode = commands_.front();
  if (is_shift(opcode)) {
    const bool bits = shifts_bits(opcode);
    const std::size_t header = bits ? 2 : 3;  // bits: length; bytes: length low, high
    if (commands_.size() < header) return Step::blocked;
    const std::size_t length =
        bits ? 0 : static_cast<std::size_t>(commands_[1] + 256 * commands_[2]) + 1;
    return shift(opcode, length);
  }
  if ((opcode & 0x80) == 0) {
    // Bit 7 low and nothing to shift: AN_108 names no such command, and its bad command answer
    // is for bytes with bit 7 high alone. The engine passes over the byte.
    commands_.pop_front();
    return Step::done;
  }
  const int operands = operand_bytes(opcode, settings_.chip.kind);
  if (operands < 0) {
    if (answers_.size() + 2 > settings_.chip.answer_buffer_bytes) return Step::blocked;
    commands_.pop_front();
    answer(kBadCommand);
    answer(opcode);
    return Step::done;
  }
  if (commands_.size() < static_cast<std::size_t>(1 + operands)) return Step::blocked;
  const bool answers = opcode == 0x81 || opcode == 0x83;
  if (answers && answers_.size() >= settings_.chip.answer_buffer_bytes) return Step::blocked;

  switch (opcode) {
    case 0x88:  // AN_108 section 5.2, "Wait On I/O High": until GPIOL1 is high
    case 0x89:  // AN_108 section 5.3, "Wait On I/O Low": until GPIOL1 is low
      if (!gpiol1_is(opcode == 0x88)) return Step::waiting;
      break;
    case 0x80:  // AN_108 section 3.6.1, "Set Data bits LowByte": value, then direction
      direction_ = commands_[2];
      drive_pins(commands_[1]);
      break;
    case 0x81:  // AN_108 section 3.6.3, "Read Data bits LowByte"
      answer(read_pins());
      break;
    case 0x83:  // AN_108 section 3.6.4, "Read Data bits HighByte": no line is wired there
      answer(0xFF);
      break;
    case 0x84:  // AN_108 section 3.7.1, "Connect TDI to TDO for Loopback"
    case 0x85:  // AN_108 section 3.7.2, "Disconnect TDI to TDO for Loopback"
      loopback_ = opcode == 0x84;
      break;
    case 0x86:  // AN_108 section 3.8.1, "Set TCK/SK Divisor (FT2232D)", and 3.8.2, "Set clk
                // divisor (FT232H/FT2232H/FT4232H)": low byte, high byte
      divisor_ = static_cast<std::uint16_t>(commands_[1] + 256 * commands_[2]);
      break;
    case 0x87:  // AN_108 section 5.1, "Send Immediate": what waits leaves for the PC now
      for (Answer& waiting : answers_) {
        waiting.ready_at = std::min(waiting.ready_at, now() + settings_.usb_latency_ns);
      }
      break;
    case 0x8A:  // AN_108 section 6.1, "Disable Clk Divide by 5"
    case 0x8B:  // AN_108 section 6.2, "Enable Clk Divide by 5"
      divide_by_5_ = opcode == 0x8B;
      break;
    case 0x8E:  // AN_108 section 6.5, "Clock For n bits with no data transfer"
      clock_periods(commands_[1] + 1u);
      break;
    case 0x8F:  // AN_108 section 6.6, "Clock For n x 8 bits with no data transfer"
      clock_periods(8u * (commands_[1] + 256u * commands_[2] + 1u));
      break;
    case 0x94:  // AN_108 section 6.7, "Clk continuously and Wait On I/O High"
    case 0x95:  // AN_108 section 6.8, "Clk continuously and Wait On I/O Low"
      if (!gpiol1_is(opcode == 0x94)) {
        clock_periods(1);
        return Step::waiting;
      }
      break;
    case 0x9C:    // AN_108 section 6.11, "Clock For n x 8 bits with no data transfer or Until
    case 0x9D: {  // GPIOL1 is High", and 6.12, the same "or Until GPIOL1 is Low"
      const std::size_t periods = 8u * (commands_[1] + 256u * commands_[2] + 1u);
      for (std::size_t period = 0; period < periods && !gpiol1_is(opcode == 0x9C); ++period) {
        clock_periods(1);
      }
      break;
    }
    case 0x9E:  // AN_108 section 7.1, "Set I/O to only drive on a '0' and tristate on a '1'":
                // the low byte's mask, the high byte's (no line is wired there)
      only_zero_ = commands_[1];
      drive_pins(pins_);
      break;
    default:  // 0x82 set high byte (section 3.6.2; nothing wired), 0x8C/0x8D three-phase
              // clocking (sections 6.3, 6.4), 0x96/0x97 adaptive clocking (sections 6.9, 6.10):
              // no effect on the two-phase, unwired lines of this adapter
      break;
  }
  for (int byte = 0; byte <= operands; ++byte) commands_.pop_front();
  return Step::done;
}

// AN_108 section 3.3, "MSB FIRST", 3.4, "LSB FIRST", and 3.5, "TMS Commands": bytes or bits out
// on TDI/DO (or TMS/CS), in from TDO/DI, or both, each bit over one TCK period. Data goes out
// on the edge its command names (so the first bit, when the first edge is the other one,
// before the clock moves) and is taken just before the edge that its command names, as the
// other end changes its data just after an edge. Bits in shift into the answer from the low
// end (MSB first) or the high end (LSB first).
SimulatedMpsseChip::Step SimulatedMpsseChip::shift(std::uint8_t opcode, std::size_t length) {
  const bool tms = is_tms_shift(opcode);
  const bool bit_mode = shifts_bits(opcode);
  const bool writing = tms || (opcode & 0x10) != 0;
  const std::uint8_t out_pin = tms ? kTmsPin : kDataOutPin;
  const bool reading = (opcode & 0x20) != 0;
  const bool write_on_falling = (opcode & 0x01) != 0;
  const bool read_on_falling = (opcode & 0x04) != 0;
  const bool lsb_first = (opcode & 0x08) != 0;
  const std::size_t header = bit_mode ? 2 : 3;
  const std::size_t data_bytes = writing ? (bit_mode ? 1 : length) : 0;
  if (commands_.size() < header + data_bytes) return Step::blocked;
  const std::size_t answer_bytes = reading ? (bit_mode ? 1 : length) : 0;
  if (answers_.size() + answer_bytes > settings_.chip.answer_buffer_bytes) return Step::blocked;

  // A TMS command sends bits 6 down to 0 at most; bit 7 stays on TDI/DO throughout.
  const std::size_t bits_per_byte =
      bit_mode ? std::min<std::size_t>(commands_[1] + 1u, tms ? 7u : 8u) : 8u;
  const std::size_t bytes = bit_mode ? 1 : length;
  for (std::size_t index = 0; index < bytes; ++index) {
    const std::uint8_t out = writing ? commands_[header + index] : 0;
    std::uint8_t in = 0;
    std::size_t next_out = 0;
    auto put_next = [&] {
      if (!writing || next_out >= bits_per_byte) return;
      const std::size_t shift_by = lsb_first ? next_out : 7 - next_out;
      const bool bit = ((out >> shift_by) & 1) != 0;
      drive_pins(static_cast<std::uint8_t>(bit ? pins_ | out_pin : pins_ & ~out_pin));
      ++next_out;
    };
    if (tms) {
      const bool held = (out & 0x80) != 0;
      drive_pins(static_cast<std::uint8_t>(held ? pins_ | kDataOutPin : pins_ & ~kDataOutPin));
    }
    const bool first_edge_falling = (pins_ & kTck) != 0;
    if (first_edge_falling != write_on_falling) put_next();
    for (std::size_t bit = 0; bit < bits_per_byte; ++bit) {
      for (int edge = 0; edge < 2; ++edge) {
        half_tck();
        const bool falling = (pins_ & kTck) != 0;
        if (reading && falling == read_on_falling) {
          const int level = (read_pins() & kDataInPin) != 0 ? 1 : 0;
          in = lsb_first ? static_cast<std::uint8_t>((in >> 1) | (level << 7))
                         : static_cast<std::uint8_t>((in << 1) | level);
        }
        drive_pins(static_cast<std::uint8_t>(pins_ ^ kTck));
        if (falling == write_on_falling) put_next();
      }
    }
    if (reading) answer(in);
  }
  commands_.erase(commands_.begin(),
                  commands_.begin() + static_cast<std::ptrdiff_t>(header + data_bytes));
  return Step::done;
}

std::unique_ptr<platform::PortIo> behind_adapter(std::unique_ptr<SimulatedPort> radio,
                                                 MpsseChipSettings settings) {
  return platform::make_adapter_port(
      std::make_unique<SimulatedMpsseChip>(std::move(radio), settings));
}

}  // namespace sim
