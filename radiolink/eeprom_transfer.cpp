#include "radiolink/eeprom_transfer.h"

#include <optional>
#include <vector>

#include "radiolink/adapter_eeprom_transfer.h"
#include "radiolink/adapter_pipeline.h"
#include "radiolink/link_port.h"
#include "radiolink/port_session.h"
#include "radiolink/temp_files.h"
#include "radiolink/transfer_signal.h"
#include "radiolink/transfer_steps.h"
#include "radiolink/transfer_window.h"

namespace radiolink {
namespace {

// Lines of the EEPROM.
constexpr std::uint8_t kChipSelect = kLineD3;
constexpr std::uint8_t kSerialClock = kLineD4;
constexpr std::uint8_t kDataIn = kLineD5;
constexpr std::uint8_t kPassMarker = kLineD6;  // low during a pass
constexpr std::uint8_t kDataOut = kStatusSelect;

// Opcode bits after the start bit, and the address byte of the commands that have none.
struct Command {
  int first;
  int second;
};
constexpr Command kRead{1, 0};
constexpr Command kWrite{0, 1};
constexpr Command kExtended{0, 0};
constexpr std::uint8_t kEnableAddress = 0xC0;   // EWEN
constexpr std::uint8_t kDisableAddress = 0x00;  // EWDS

constexpr char kFailedVerify[] = " Radio Failed Verify";

// The word commands send an 8-bit address field, which every EEPROM model has.
static_assert(
    [] {
      for (const personality::RadioModel& model : personality::kRadioModels) {
        if (model.transfer.kind != personality::TransferKind::eeprom) continue;
        const personality::EepromGeometry& chip = model.transfer.eeprom;
        if (chip.address_bits != 8 || chip.words > 256) return false;
        if (model.image_size != static_cast<std::size_t>(2 * chip.words)) return false;
      }
      return true;
    }(),
    "an EEPROM model's image is its words, reached by 8 address bits");

void clock_pulse() {
  bit_delay();
  line_set(kSerialClock, 1);
  bit_delay();
  line_set(kSerialClock, 0);
}

// The chip takes the bit on the rising edge.
void send_bit(int bit) {
  line_set(kDataIn, bit);
  clock_pulse();
}

void send_bits(unsigned value, int count) {
  for (int bit = count - 1; bit >= 0; --bit) send_bit(static_cast<int>((value >> bit) & 1));
}

// Chip select high, two leading zeros, the start bit, the opcode and the address.
void command_head(Command command, std::uint8_t address) {
  line_set(kDataIn, 0);
  line_set(kChipSelect, 1);
  clock_pulse();
  clock_pulse();
  send_bit(1);
  send_bit(command.first);
  send_bit(command.second);
  send_bits(address, 8);
}

void command_end() {
  line_set(kDataIn, 0);
  line_set(kSerialClock, 0);
  line_set(kChipSelect, 0);
}

// The pass lines all low.
void lines_low() {
  port_write_latch();
  line_set(kChipSelect, 0);
  line_set(kSerialClock, 0);
  line_set(kDataIn, 0);
  line_set(kPassMarker, 0);
}

// Cut when an ending signal stopped the pass between two words; over an adapter, the chip's
// serial engine clocks the words.
AdapterPass read_pass(PortSession& session, const personality::RadioModel& model,
                      std::vector<std::uint8_t>& image, bool show_progress) {
  if (platform::MpsseDevice* const adapter = session.io().mpsse()) {
    return adapter_eeprom_read_pass(*adapter, model, image, show_progress);
  }
  for (int address = 0; address < model.transfer.eeprom.words; ++address) {
    if (stopped_by_signal()) return AdapterPass::cut;
    const std::uint16_t word = eeprom_read_word(static_cast<std::uint8_t>(address));
    image[static_cast<std::size_t>(2 * address)] = static_cast<std::uint8_t>(word >> 8);
    image[static_cast<std::size_t>(2 * address + 1)] = static_cast<std::uint8_t>(word & 0xFF);
    if (show_progress) progress_show(address, model.transfer.progress);
  }
  return AdapterPass::whole;
}

// The write pass, each word enabled, written and disabled by itself, so that the chip is
// write-protected between words.
AdapterPass write_pass(PortSession& session, const personality::RadioModel& model,
                       const std::vector<std::uint8_t>& image, bool show_progress) {
  if (platform::MpsseDevice* const adapter = session.io().mpsse()) {
    return adapter_eeprom_write_pass(*adapter, model, image, show_progress);
  }
  for (int address = 0; address < model.transfer.eeprom.words; ++address) {
    if (stopped_by_signal()) return AdapterPass::cut;
    const std::size_t byte = static_cast<std::size_t>(2 * address);
    const auto word = static_cast<std::uint16_t>(image[byte] * 256 + image[byte + 1]);
    eeprom_write_enable();
    eeprom_write_word(static_cast<std::uint8_t>(address), word);
    // A chip that stays busy keeps its old word; the verify pass finds it.
    eeprom_wait_ready();
    eeprom_write_disable();
    if (show_progress) progress_show(address, model.transfer.progress);
  }
  return AdapterPass::whole;
}

// A pass that found the adapter silent: the window closed and the port released, then said.
void adapter_fell_silent(PortSession& session) {
  const std::string message = adapter_silent_message(*session.io().mpsse());
  if (close_transfer(session)) show_error(message);
}

// The transfer's end when an ending signal stopped it with words under way.
void cut(TransferReport& report) {
  report.end = TransferEnd::abandoned;
  report.cut_by_signal = true;
}

// A READ; with dummy_zero, also one look at data-out before the data: a chip shows its dummy
// zero there, a line with no chip on it stays high.
std::uint16_t read_word(std::uint8_t address, bool* dummy_zero) {
  command_head(kRead, address);
  // The chip puts out a dummy zero after the address, then bit 15 at the first clock.
  bit_delay();
  bit_delay();
  bit_delay();
  if (dummy_zero != nullptr) *dummy_zero = line_get(kDataOut) == 0;
  std::uint16_t word = 0;
  for (int bit = 0; bit < 16; ++bit) {
    line_set(kSerialClock, 1);
    bit_delay();
    line_set(kSerialClock, 0);
    word = static_cast<std::uint16_t>(word * 2 + line_get(kDataOut));
  }
  command_end();
  return word;
}

// The opening of an EEPROM read or write: the port is claimed once the radio shows PROG and
// the user pressed a key.
PortSession* start_eeprom_transfer(std::optional<PortSession>& session, TransferReport& report,
                                   int port_choice, const personality::RadioModel& model,
                                   const TransferOptions& options, const char* ready_line) {
  return start_transfer(
      session, report, port_choice, model.letter, options,
      {"Power up the radio with the", "'P' button pressed in.  When",
       "the word PROG comes up in the", "display, release the button.", ready_line, "press a key."},
      PortClaim::after_start_key);
}

}  // namespace

std::uint16_t eeprom_read_word(std::uint8_t address) {
  return read_word(address, nullptr);
}

EepromAnswer eeprom_probe_word(std::uint8_t address) {
  EepromAnswer answer;
  answer.word = read_word(address, &answer.answered);
  return answer;
}

void eeprom_write_word(std::uint8_t address, std::uint16_t word) {
  command_head(kWrite, address);
  send_bits(word, 16);
  command_end();  // chip select falling starts the self-timed write
  delay_ms(1);
}

void eeprom_write_enable() {
  command_head(kExtended, kEnableAddress);
  command_end();
}

void eeprom_write_disable() {
  command_head(kExtended, kDisableAddress);
  command_end();
}

bool eeprom_wait_ready() {
  bit_delay();  // chip select low long enough for the chip to show its status
  line_set(kChipSelect, 1);
  platform::MonotonicClock& clock = link_port().io->clock();
  const std::uint64_t start = clock.now_ns();
  bool ready = false;
  for (;;) {
    if (line_get(kDataOut) == 1) {
      ready = true;
      break;
    }
    if (clock.now_ns() - start >= kWriteReadyBoundNs) break;
  }
  line_set(kChipSelect, 0);
  return ready;
}

int eeprom_read(int port_choice, const personality::RadioModel& model) {
  return eeprom_read(port_choice, model, TransferOptions{});
}

int eeprom_read(int port_choice, const personality::RadioModel& model,
                const TransferOptions& options) {
  return eeprom_read_image(port_choice, model, options).end == TransferEnd::done ? 1 : 0;
}

int eeprom_write(int port_choice, const personality::RadioModel& model) {
  return eeprom_write(port_choice, model, TransferOptions{});
}

int eeprom_write(int port_choice, const personality::RadioModel& model,
                 const TransferOptions& options) {
  const TransferReport report = eeprom_write_image(port_choice, model, options);
  // Esc before anything moved is no failure; a write cut by a signal is.
  if (report.end == TransferEnd::abandoned) return report.cut_by_signal ? 0 : 1;
  return report.end == TransferEnd::done && report.read_back == report.image ? 1 : 0;
}

TransferReport eeprom_read_image(int port_choice, const personality::RadioModel& model,
                                 const TransferOptions& options) {
  TransferReport report;
  std::optional<PortSession> held;
  PortSession* const port = start_eeprom_transfer(held, report, port_choice, model, options,
                                                  "When you are ready to read,");
  if (port == nullptr) return report;
  PortSession& session = *port;
  lines_low();
  report.image.resize(model.image_size);
  const AdapterPass pass = read_pass(session, model, report.image, options.show_progress);
  if (pass == AdapterPass::silent) {
    adapter_fell_silent(session);
    report.image.clear();
    return report;
  }
  if (!close_transfer(session)) return report;
  if (pass == AdapterPass::cut) {
    report.image.clear();  // nothing whole came from the radio
    cut(report);
    return report;
  }
  if (options.store_read_image && !store_read_image(options.read_image, report.image)) {
    show_error(kNoTempFile);
    return report;
  }
  if (options.say_complete) show_complete();
  report.end = TransferEnd::done;
  return report;
}

TransferReport eeprom_write_image(int port_choice, const personality::RadioModel& model,
                                  const TransferOptions& options) {
  TransferReport report;
  if (!take_image_to_write(report, options, model.image_size)) return report;
  std::optional<PortSession> held;
  PortSession* const port = start_eeprom_transfer(held, report, port_choice, model, options,
                                                  "When you are ready to program,");
  if (port == nullptr) return report;
  PortSession& session = *port;

  // What the chip holds now, for the caller to keep before anything is written.
  if (options.before_write) {
    lines_low();
    std::vector<std::uint8_t> before(model.image_size);
    const AdapterPass pass = read_pass(session, model, before, false);
    if (pass == AdapterPass::silent) {
      adapter_fell_silent(session);
      return report;
    }
    line_set(kPassMarker, 1);
    link_port().out_latch = 0;
    // Stopped by a signal before a word was written: the chip holds what it held.
    if (pass != AdapterPass::whole || !options.before_write(before)) {
      close_transfer(session);
      report.end = TransferEnd::abandoned;
      return report;
    }
  }

  lines_low();
  const AdapterPass written = write_pass(session, model, report.image, options.show_progress);
  if (written == AdapterPass::silent) {
    adapter_fell_silent(session);
    return report;
  }
  if (written == AdapterPass::cut) {
    // Between two words: the chip is write-protected again and holds part of the image.
    line_set(kPassMarker, 1);
    close_transfer(session);
    cut(report);
    return report;
  }
  line_set(kPassMarker, 1);

  // Verify pass, on the same bar.
  draw_progress_bar();
  link_port().out_latch = 0;
  lines_low();
  report.read_back.resize(model.image_size);
  const AdapterPass verified = read_pass(session, model, report.read_back, options.show_progress);
  if (verified == AdapterPass::silent) {
    adapter_fell_silent(session);
    report.read_back.clear();
    return report;
  }
  line_set(kPassMarker, 1);
  if (!close_transfer(session)) return report;
  if (verified == AdapterPass::cut) {
    report.read_back.clear();
    cut(report);  // written whole, but not read back: the radio's state is not known
    return report;
  }
  report.end = TransferEnd::done;
  if (options.say_complete) {
    if (report.read_back != report.image) {
      show_error(kFailedVerify);
    } else {
      show_complete();
    }
  }
  return report;
}

}  // namespace radiolink
