#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/mpsse_device.h"
#include "platform/tick_clock.h"
#include "sim/simulated_port.h"

namespace sim {

// The buffers of each chip, per interface for the two- and four-port chips: FT232H 1 KB each
// way, FT2232H 4 KB each way, FT4232H 2 KB each way, FT2232D 128 bytes from the PC (its "RX"
// buffer) and 384 bytes to the PC (its "TX" buffer). Only the FT232H's are confirmed by a
// document found (a 1 KiB IN and a 1 KiB OUT FIFO); the others are unconfirmed: see
// platform/ftdi_adapter.cpp, whose table holds the same sizes.
platform::MpsseChip mpsse_chip_of(platform::MpsseChipKind kind);

struct MpsseChipSettings {
  platform::MpsseChip chip = mpsse_chip_of(platform::MpsseChipKind::ft232h);
  // The USB path between the PC and the chip, each way: the host controller's scheduling, the
  // bus and the driver (125 us, one microframe, to 10 ms here). Commands reach the engine this
  // long after the PC's write, and an answer the chip sends reaches the PC this long after it
  // left; a send immediate does not shorten it. A round trip R, from the PC's write of a command
  // that answers at once, a send immediate after it, to the answer at the PC, is so twice this
  // (what the transfers time with the chip's bad-command echo before they start).
  std::uint64_t usb_latency_ns = 1'000'000;
  // The chip's latency timer: how long an answer waits in the chip before it is sent, unless a
  // send immediate comes first (1 ms as the program sets it, 16 ms as the chip comes).
  std::uint64_t latency_timer_ns = 1'000'000;
  // A chip that takes commands and never answers (a dead engine, a board in the wrong mode).
  bool answers_nothing = false;
  // The answer byte of this number (from 0) lost on its way to the PC.
  std::optional<std::uint64_t> lost_answer;
};

// An FTDI chip in MPSSE mode between the PC and a simulated radio: the command stream runs
// against the radio's lines through the adapter's wiring (platform/adapter_pins.h), the low
// byte standing for the port's data and status register bits. Built from FTDI's application
// note AN_108 ("Command Processor for MPSSE and MCU Host Bus Emulation Modes", version 1.5 of
// 2011-09-09, the first to cover the FT232H); each command names its section there.
//
// The engine runs in the radio port's time: whenever the PC hands over commands, asks for
// answers or looks at the clock, the engine first catches up with the time that has passed,
// following the radio as a real chip does on its own. Its command buffer takes no more than
// its size (a write waits for room; commands still on their way count), its answer buffer stalls
// the engine when full (answers count until the PC has read them). Commands reach the engine one
// USB latency after the PC's write; an answer leaves the chip when its latency timer runs out or
// at a send immediate, and reaches the PC one USB latency later. The chip's first look at the
// radio's lines stands for the technician pressing the radio's monitor button.
class SimulatedMpsseChip final : public platform::MpsseDevice {
 public:
  // The chip on a radio port that the caller keeps.
  SimulatedMpsseChip(SimulatedPort& radio, MpsseChipSettings settings = {});
  // The chip owning its radio port (--simulate=ft232h).
  SimulatedMpsseChip(std::unique_ptr<SimulatedPort> radio, MpsseChipSettings settings = {});
  ~SimulatedMpsseChip() override;
  SimulatedMpsseChip(const SimulatedMpsseChip&) = delete;
  SimulatedMpsseChip& operator=(const SimulatedMpsseChip&) = delete;

  const platform::MpsseChip& chip() const override { return settings_.chip; }
  bool write(std::span<const std::uint8_t> commands) override;
  int read(std::span<std::uint8_t> answers) override;
  bool reset_engine() override;
  platform::MonotonicClock& clock() override { return pc_clock_; }
  bool radio_waits_for_pc() const override { return radio_->radio_waits_for_pc(); }
  std::string fault() const override { return fault_; }

  // The PC held up: once it has read `after_answers` answer bytes, it is away for `ns` before
  // its next read, while the engine runs on.
  void hold_pc_up(std::uint64_t after_answers, std::uint64_t ns);

  // What the engine has done, for tests: the low byte's pins as driven, the answer bytes
  // waiting in the chip, the most that ever waited, the engine resets, and the TCK frequency.
  std::uint8_t pins() const { return pins_; }
  std::size_t answers_waiting() const { return answers_.size(); }
  std::size_t most_answers_waiting() const { return most_answers_waiting_; }
  int engine_resets() const { return engine_resets_; }
  double tck_hz() const;
  SimulatedPort& radio() { return *radio_; }

 private:
  // The clock the PC measures by: each look lets the engine catch up first.
  class PcClock final : public platform::MonotonicClock {
   public:
    explicit PcClock(SimulatedMpsseChip& chip) : chip_(chip) {}
    std::uint64_t now_ns() override;

   private:
    SimulatedMpsseChip& chip_;
  };
  enum class Step { done, waiting, blocked };
  struct Answer {
    std::uint8_t byte;
    std::uint64_t ready_at;  // at the PC
  };
  struct Command {
    std::uint8_t byte;
    std::uint64_t arrives_at;  // at the engine
  };

  std::uint64_t now() { return radio_->simulated_now(); }
  // Runs the engine until the time `until` (lock-step: that much simulated time passes), or
  // with `until_answer` until an answer has reached the PC.
  void run_until(std::uint64_t until, bool until_answer = false);
  Step step();
  Step shift(std::uint8_t opcode, std::size_t length_bytes);
  void answer(std::uint8_t byte);
  std::size_t bytes_ready() const;
  // Hands the engine the commands whose USB path has passed.
  void take_arrived_commands();

  void drive_pins(std::uint8_t pins);
  std::uint8_t read_pins();
  void half_tck();
  // `periods` full periods of TCK, the clock ending where it started.
  void clock_periods(std::size_t periods);
  bool gpiol1_is(bool high);
  bool high_speed() const { return settings_.chip.kind != platform::MpsseChipKind::ft2232d; }

  std::unique_ptr<SimulatedPort> owned_;
  SimulatedPort* radio_;
  MpsseChipSettings settings_;
  PcClock pc_clock_{*this};
  std::string fault_;

  std::deque<Command> on_the_way_;  // written by the PC, not yet at the engine
  std::deque<std::uint8_t> commands_;
  std::deque<Answer> answers_;
  std::size_t most_answers_waiting_ = 0;
  std::uint8_t pins_ = 0;
  std::uint8_t direction_ = 0;
  std::uint8_t only_zero_ = 0;  // the low byte's pins that drive only a '0'
  bool loopback_ = false;
  bool divide_by_5_ = true;
  std::uint16_t divisor_ = 0;
  bool button_pressed_ = false;
  int engine_resets_ = 0;

  std::uint64_t answers_read_ = 0;
  std::uint64_t answers_made_ = 0;
  std::optional<std::uint64_t> hold_after_;
  std::uint64_t hold_ns_ = 0;
};

// The radio's port behind a simulated adapter, as the transfers meet it: an adapter's port
// (platform::make_adapter_port) on a simulated chip that owns the radio's port.
std::unique_ptr<platform::PortIo> behind_adapter(std::unique_ptr<SimulatedPort> radio,
                                                 MpsseChipSettings settings = {});

}  // namespace sim
