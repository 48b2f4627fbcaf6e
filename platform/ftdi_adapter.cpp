#include "platform/ftdi_adapter.h"

#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/adapter_pins.h"
#include "platform/mpsse_opcodes.h"

namespace platform {
namespace {

// Buffer sizes per interface (commands from the PC, answers to the PC). The FT232H's 1 KB each
// way is what FTDI's announcement of the chip and the prjspeedbump notes on it give ("1kiB IN
// FIFO and 1kiB out FIFO"); its datasheet could not be read here. The FT2232H's 4 KB and the
// FT4232H's 2 KB are unconfirmed: no document found gives them. The FT2232D's 384-byte "TX" and
// 128-byte "RX" buffers are those of its generation (the FT245BL datasheet gives "384 Byte FIFO
// Tx buffer / 128 Byte FIFO Rx Buffer"; the FT2232D's own is unconfirmed); FTDI names buffers
// from the chip's side, the RX one holding what came from the PC (libftdi 1.5's ftdi.h, on
// SIO_RESET_PURGE_RX), so 128 bytes take commands and 384 hold answers.
// clang-format off
constexpr MpsseChipRow kMpsseChips[] = {
    {0x6014, 0x0000, {MpsseChipKind::ft232h,  "FT232H",  1024, 1024}, "A",  true},
    {0x6010, 0x0700, {MpsseChipKind::ft2232h, "FT2232H", 4096, 4096}, "AB", true},
    {0x6010, 0x0000, {MpsseChipKind::ft2232d, "FT2232D", 128,  384},  "A",  false},
    {0x6011, 0x0000, {MpsseChipKind::ft4232h, "FT4232H", 2048, 2048}, "AB", true},
};
// clang-format on
constexpr std::uint16_t kMpsseProducts[] = {0x6014, 0x6010, 0x6011};

// How long the latency timer lets the chip hold a short answer before it sends it (1 to 255;
// the transfers count on the shortest).
constexpr std::uint8_t kLatencyMs = 1;

// MPSSE set-up commands (FTDI AN_108 version 1.5): the 60 MHz clock without its divide-by-5
// (section 6.1), no adaptive clocking (6.10), no three-phase data clocking (6.4), all three
// for the -H chips alone (section 6, "FT232H, FT2232H & FT4232H ONLY"); no loopback (3.7.2),
// the clock divisor, low byte then high byte (3.8.2), the low byte's levels and directions
// (3.6.1).
// TCK = 60 MHz / ((1 + divisor) * 2): 1 MHz, well inside the 'M' radio's EEPROM timing.
constexpr std::uint16_t kClockDivisor = 29;

// A command no chip knows, for the engine's echo (await_bad_command_echo).
constexpr std::uint8_t kBadCommand = 0xAA;
constexpr std::uint64_t kEchoBoundNs = 500'000'000;

// libftdi's words for the last failure, as the second line of a message box ('@' starts a
// line), cut to fit the screen.
constexpr std::size_t kLongestLibftdiLine = 66;
std::string libftdi_line(FtdiCalls& calls) {
  std::string line = "@libftdi: " + calls.error_text();
  if (line.size() > kLongestLibftdiLine) line.resize(kLongestLibftdiLine);
  return line;
}

AdapterChoice& chosen_adapter() {
  static AdapterChoice choice;
  return choice;
}

// The opened adapter: the calls own the USB device; its destruction closes it.
class FtdiMpsseDevice final : public MpsseDevice {
 public:
  FtdiMpsseDevice(std::unique_ptr<FtdiCalls> calls, MpsseChip chip, MonotonicClock& clock)
      : calls_(std::move(calls)), chip_(chip), clock_(&clock) {}

  const MpsseChip& chip() const override { return chip_; }

  bool write(std::span<const std::uint8_t> commands) override {
    std::size_t sent = 0;
    while (sent < commands.size()) {
      const int count = calls_->write(commands.subspan(sent));
      if (count <= 0) return note("writing to it failed");
      sent += static_cast<std::size_t>(count);
    }
    return true;
  }

  int read(std::span<std::uint8_t> answers) override {
    const int count = calls_->read(answers);
    if (count < 0) {
      note("reading from it failed");
      return -1;
    }
    return count;
  }

  // A wait for a pin that never comes is stopped by leaving MPSSE mode and entering it again;
  // then the buffers are emptied and the chip set up as at opening.
  bool reset_engine() override {
    if (calls_->set_bitmode(0, kBitmodeReset) < 0) return note("resetting its engine failed");
    if (calls_->set_bitmode(kAdapterDirection, kBitmodeMpsse) < 0) {
      return note("resetting its engine failed");
    }
    if (calls_->purge() < 0) return note("emptying its buffers failed");
    return write(set_up_commands());
  }

  MonotonicClock& clock() override { return *clock_; }
  std::string fault() const override { return fault_; }

  std::vector<std::uint8_t> set_up_commands() const {
    std::vector<std::uint8_t> commands;
    if (chip_.kind != MpsseChipKind::ft2232d) {
      commands = {mpsse::kDivideBy5Off, mpsse::kAdaptiveOff, mpsse::kThreePhaseOff};
    }
    commands.push_back(mpsse::kLoopbackOff);
    commands.push_back(mpsse::kClockDivisor);
    commands.push_back(static_cast<std::uint8_t>(kClockDivisor & 0xFF));
    commands.push_back(static_cast<std::uint8_t>(kClockDivisor >> 8));
    commands.push_back(mpsse::kSetLowByte);
    commands.push_back(adbus_of_data(0));
    commands.push_back(kAdapterDirection);
    return commands;
  }

  FtdiCalls& calls() { return *calls_; }

 private:
  bool note(const char* what) {
    if (fault_.empty()) {
      fault_ = std::string("ERROR: The ") + chip_.name + " adapter: " + what +
               libftdi_line(*calls_);
    }
    return false;
  }

  std::unique_ptr<FtdiCalls> calls_;
  MpsseChip chip_;
  MonotonicClock* clock_;
  std::string fault_;
};

AdapterOpening failed(AdapterOpening opening, AdapterStep step, std::string failure) {
  opening.failed_at = step;
  opening.failure = std::move(failure);
  return opening;
}

std::string no_access_text(const std::string& chip) {
  return "ERROR: No access to the " + chip + " adapter@(see " + kAdapterUdevRule +
         ", group plugdev)";
}

// The index of the chosen chip among those found: the one of the serial asked for, else the
// first one found that varnholt can use; nothing when none fits (the opening says why).
std::optional<std::size_t> chosen_index(const std::vector<FtdiFound>& found,
                                        const AdapterChoice& choice, AdapterOpening& opening) {
  if (found.empty()) {
    opening = failed(std::move(opening), AdapterStep::find, "ERROR: No FT232H adapter found");
    return std::nullopt;
  }
  if (choice.serial.empty()) {
    // The first high-speed chip; an FT2232D only when it is alone.
    for (std::size_t index = 0; index < found.size(); ++index) {
      const std::optional<MpsseChipRow> row =
          mpsse_chip_of(found[index].product, found[index].bcd_device);
      if (row && row->high_speed) return index;
    }
    return 0;
  }
  bool unread = false;
  for (std::size_t index = 0; index < found.size(); ++index) {
    if (found[index].strings_read && found[index].serial == choice.serial) return index;
    unread = unread || !found[index].strings_read;
  }
  // A chip whose serial could not be read may be the one asked for: the right is missing.
  opening = unread ? failed(std::move(opening), AdapterStep::access, no_access_text("FT232H"))
                   : failed(std::move(opening), AdapterStep::find,
                            "ERROR: No FT232H adapter with serial " + choice.serial);
  return std::nullopt;
}

}  // namespace

std::optional<MpsseChipRow> mpsse_chip_of(std::uint16_t product, std::uint16_t bcd_device) {
  for (const MpsseChipRow& row : kMpsseChips) {
    if (row.product == product && bcd_device >= row.lowest_bcd_device) return row;
  }
  return std::nullopt;
}

std::span<const std::uint16_t> mpsse_products() { return kMpsseProducts; }

void set_adapter_choice(AdapterChoice choice) { chosen_adapter() = std::move(choice); }
const AdapterChoice& adapter_choice() { return chosen_adapter(); }

AdapterOpening open_adapter(std::unique_ptr<FtdiCalls> calls, const AdapterChoice& choice,
                            MonotonicClock& clock) {
  AdapterOpening opening;
  if (calls == nullptr) {
    return failed(std::move(opening), AdapterStep::find, "ERROR: libftdi cannot start");
  }
  std::vector<FtdiFound> found;
  if (calls->find_all(mpsse_products(), found) < 0) {
    return failed(std::move(opening), AdapterStep::find,
                  "ERROR: Cannot list the USB devices" + libftdi_line(*calls));
  }
  const std::optional<std::size_t> index = chosen_index(found, choice, opening);
  if (!index) return opening;
  const FtdiFound& chip_found = found[*index];
  opening.serial = chip_found.serial;

  const std::optional<MpsseChipRow> row =
      mpsse_chip_of(chip_found.product, chip_found.bcd_device);
  if (!row) return failed(std::move(opening), AdapterStep::find, "ERROR: No FT232H adapter found");
  const std::string name = row->chip.name;
  opening.chip_name = name;
  if (std::strchr(row->interfaces, choice.interface) == nullptr || choice.interface == '\0') {
    return failed(std::move(opening), AdapterStep::find,
                  "ERROR: The " + name + " has no MPSSE on interface " +
                      std::string(1, choice.interface) + " (adapter_interface: " +
                      (std::strlen(row->interfaces) > 1 ? "A or B" : "A") + ")");
  }

  const std::string context = "ERROR: The " + name + " adapter: ";
  auto step_failed = [&](AdapterStep step, const char* what) {
    return failed(std::move(opening), step, context + what + libftdi_line(*calls));
  };
  if (calls->set_interface(choice.interface - 'A' + 1) < 0) {
    return step_failed(AdapterStep::access, "choosing the interface failed");
  }
  const int open_result = calls->open(*index);
  // libftdi: -4 the device could not be opened, -8 the kernel's driver could not be detached
  // for want of permission: both mean the user has no right to the device.
  if (open_result == -4 || open_result == -8) {
    return failed(std::move(opening), AdapterStep::access, no_access_text(name));
  }
  if (open_result == -3 || open_result == -5) {
    return failed(std::move(opening), AdapterStep::detach,
                  "ERROR: The " + name + " adapter is held by a driver: sudo rmmod ftdi_sio" +
                      libftdi_line(*calls));
  }
  if (open_result < 0) return step_failed(AdapterStep::access, "opening failed");
  if (calls->usb_reset() < 0) return step_failed(AdapterStep::setup, "reset failed");
  if (calls->set_latency_timer(kLatencyMs) < 0) {
    return step_failed(AdapterStep::setup, "setting the latency timer failed");
  }
  if (calls->set_bitmode(0, kBitmodeReset) < 0 ||
      calls->set_bitmode(kAdapterDirection, kBitmodeMpsse) < 0) {
    return step_failed(AdapterStep::setup, "MPSSE mode failed");
  }
  if (calls->purge() < 0) return step_failed(AdapterStep::setup, "emptying its buffers failed");

  auto device = std::make_unique<FtdiMpsseDevice>(std::move(calls), row->chip, clock);
  const auto device_failed = [&](AdapterStep step) {
    return failed(std::move(opening), step, device->fault());
  };
  if (!device->write(device->set_up_commands())) return device_failed(AdapterStep::setup);

  // The engine's own check: a bad command comes back as 0xFA and the command.
  const std::array<std::uint8_t, 1> bad{kBadCommand};
  if (!device->write(bad)) return device_failed(AdapterStep::echo);
  switch (await_bad_command_echo(*device, kBadCommand, clock.now_ns(), kEchoBoundNs)) {
    case EchoAnswer::answered:
      break;
    case EchoAnswer::read_failed:
      return device_failed(AdapterStep::echo);
    case EchoAnswer::silent:
      return failed(std::move(opening), AdapterStep::echo,
                    context + "its MPSSE engine does not answer@(check the board)");
  }
  opening.device = std::move(device);
  return opening;
}

}  // namespace platform
