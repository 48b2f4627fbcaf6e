#include "radiolink/adapter_eeprom_transfer.h"

#include <algorithm>
#include <optional>
#include <string>

#include "radiolink/adapter_pipeline.h"
#include "radiolink/eeprom_transfer.h"
#include "radiolink/link_port.h"
#include "radiolink/mpsse_commands.h"
#include "radiolink/transfer_signal.h"
#include "radiolink/transfer_window.h"

namespace radiolink {
namespace {

using personality::RadioModel;

// Lines of the EEPROM, as the data register names them.
constexpr std::uint8_t kChipSelect = kLineD3;
constexpr std::uint8_t kSerialClock = kLineD4;
constexpr std::uint8_t kDataIn = kLineD5;

// The EEPROM takes data in at the rising edge of its clock and puts each bit out just after a
// rising edge (at most 400 ns after it on a 93C66 at 5 V), its clock high and low for at least
// 250 ns each and no faster than 2 MHz. So the engine clocks at 500 kHz (1 us high, 1 us low,
// as the parallel port's pulses), changes data in on the falling edge and takes data out at
// the falling edge, a whole microsecond after the chip put it there.
constexpr std::uint64_t kTckHz = 500'000;
constexpr std::uint64_t kTckPeriodNs = 1'000'000'000 / kTckHz;

// The command bits after chip select rises: two leading zeros, the start bit, two opcode bits
// and eight address bits, thirteen in all.
constexpr unsigned kReadBits = 0b00110u << 8;
constexpr unsigned kWriteBits = 0b00101u << 8;
constexpr unsigned kEnableBits = (0b00100u << 8) | 0xC0;  // EWEN
constexpr unsigned kDisableBits = 0b00100u << 8;          // EWDS

// After a WRITE: how far apart the looks at data out are, and how many follow the pause.
constexpr std::uint64_t kReadyLookNs = 100'000;
constexpr int kReadyLooks = 4;

// The silence after which the adapter is taken as gone.
constexpr std::uint64_t kAnswerBoundNs = 1'000'000'000;

bool high_speed(const platform::MpsseDevice& device) {
  return device.chip().kind != platform::MpsseChipKind::ft2232d;
}

// The engine set for the EEPROM's clock: two-phase, not adaptive, no loopback, 500 kHz.
void set_up_engine(MpsseStream& stream, const platform::MpsseDevice& device) {
  std::uint16_t divisor = 11;  // 12 MHz / ((1 + 11) * 2)
  if (high_speed(device)) {
    stream.raw({mpsse::kDivideBy5Off, mpsse::kAdaptiveOff, mpsse::kThreePhaseOff});
    divisor = 59;  // 60 MHz / ((1 + 59) * 2)
  }
  stream.raw({mpsse::kLoopbackOff, mpsse::kClockDivisor, static_cast<std::uint8_t>(divisor & 0xFF),
              static_cast<std::uint8_t>(divisor >> 8)});
}

// A command to the chip: chip select up around its bits, data in and the clock low after.
void command(MpsseStream& stream, std::uint8_t& latch, unsigned bits) {
  latch = static_cast<std::uint8_t>((latch & ~(kDataIn | kSerialClock)) | kChipSelect);
  stream.set_lines(latch);
  stream.bits_out(static_cast<std::uint8_t>(bits >> 8), 5);
  stream.bits_out(static_cast<std::uint8_t>(bits & 0xFF), 8);
}
void command_end(MpsseStream& stream, std::uint8_t& latch) {
  latch = static_cast<std::uint8_t>(latch & ~(kDataIn | kSerialClock | kChipSelect));
  stream.set_lines(latch);
}

// A pause of about `ns` in which the engine clocks with chip select low (the chip ignores it).
void pause(MpsseStream& stream, const platform::MpsseDevice& device, std::uint64_t ns) {
  const std::uint64_t bytes = ns / (8 * kTckPeriodNs);
  if (bytes == 0) return;
  if (high_speed(device)) {
    stream.clock_bytes(static_cast<std::uint16_t>(std::min<std::uint64_t>(bytes, 65536) - 1));
    return;
  }
  // The FT2232D has no clock-only command: zeros clocked out on data in stand for it.
  for (std::uint64_t done = 0; done < bytes; done += 64) {
    stream.zero_bytes_out(static_cast<int>(std::min<std::uint64_t>(bytes - done, 64)));
  }
}

StreamPiece read_word(std::uint8_t& latch, int address) {
  StreamPiece piece;
  command(piece.commands, latch, kReadBits | static_cast<unsigned>(address));
  // The dummy zero came with the address's last rising edge; bit 15 comes with the next.
  piece.commands.bytes_in(2);
  command_end(piece.commands, latch);
  piece.answers = 2;
  return piece;
}

// A write pass's word: EWEN, WRITE (chip select falling starts the write cycle), a pause as
// long as the chip's cycle is expected to last, then chip select up and a few looks at data
// out (ready high), and EWDS.
StreamPiece write_word(const platform::MpsseDevice& device, std::uint8_t& latch, int address,
                       std::uint16_t word, std::uint64_t pause_ns, int looks) {
  StreamPiece piece;
  MpsseStream& stream = piece.commands;
  command(stream, latch, kEnableBits);
  command_end(stream, latch);
  command(stream, latch, kWriteBits | static_cast<unsigned>(address));
  stream.bits_out(static_cast<std::uint8_t>(word >> 8), 8);
  stream.bits_out(static_cast<std::uint8_t>(word & 0xFF), 8);
  command_end(stream, latch);
  pause(stream, device, pause_ns);
  latch = static_cast<std::uint8_t>(latch | kChipSelect);
  stream.set_lines(latch);
  for (int look = 0; look < looks; ++look) {
    if (look > 0) {
      latch = static_cast<std::uint8_t>(latch & ~kChipSelect);
      stream.set_lines(latch);
      pause(stream, device, kReadyLookNs);
      latch = static_cast<std::uint8_t>(latch | kChipSelect);
      stream.set_lines(latch);
    }
    stream.read_pins();
  }
  command_end(stream, latch);
  command(stream, latch, kDisableBits);
  command_end(stream, latch);
  stream.send_immediate();
  piece.answers = static_cast<std::size_t>(looks);
  return piece;
}

std::size_t pipeline_piece_answers(bool learning) {
  return learning ? kWriteReadyBoundNs / kReadyLookNs : kReadyLooks;
}

bool shows_ready(std::uint8_t pins) {
  return (pins & kAdbusDataOut) != 0;
}

AdapterPass pass_end(PipelineEnd end) {
  switch (end) {
    case PipelineEnd::done:
    case PipelineEnd::stopped:
      return AdapterPass::whole;
    case PipelineEnd::cut:
      return AdapterPass::cut;
    case PipelineEnd::silent:
    case PipelineEnd::usb_failed:
    case PipelineEnd::out_of_order:  // the 'M' streams check no pins
      break;
  }
  return AdapterPass::silent;
}

std::size_t no_limit() {
  return static_cast<std::size_t>(-1);
}

}  // namespace

AdapterPass adapter_eeprom_read_pass(platform::MpsseDevice& device, const RadioModel& model,
                                     std::vector<std::uint8_t>& image, bool show_progress) {
  std::uint8_t latch = static_cast<std::uint8_t>(link_port().out_latch);
  std::vector<StreamPiece> pieces;
  for (int address = 0; address < model.transfer.eeprom.words; ++address) {
    pieces.push_back(read_word(latch, address));
  }
  MpsseStream first;
  set_up_engine(first, device);
  first.append(pieces.front().commands);
  pieces.front().commands = first;
  pieces.back().commands.send_immediate();
  link_port().out_latch = latch;
  AdapterPipeline pipeline(device, std::move(pieces));
  const auto took = [&](std::size_t word, const std::vector<std::uint8_t>& answers) {
    if (answers.size() < 2) return true;
    image[2 * word] = answers[0];
    image[2 * word + 1] = answers[1];
    if (show_progress) progress_show(static_cast<int>(word), model.transfer.progress);
    return true;
  };
  return pass_end(pipeline.run(took, no_limit, kAnswerBoundNs));
}

// The pipeline keeps words queued back to back, each with a pause as long as the chip's write
// cycle was found to be and a few looks after it, so that the engine writes the next word as
// soon as the chip is ready, without a USB round trip between words. The first word finds the
// cycle: it is written by itself and followed by looks for as long as kWriteReadyBoundNs, and
// the first look that shows ready tells the cycle. A later word that still finds the chip busy
// at its looks is waited for the same way (the cycle learnt again), and the words queued after
// it are sent again: one that the busy chip ignored would otherwise be missing, and one written
// twice holds the same.
AdapterPass adapter_eeprom_write_pass(platform::MpsseDevice& device, const RadioModel& model,
                                      const std::vector<std::uint8_t>& image, bool show_progress) {
  const int words = model.transfer.eeprom.words;
  constexpr int kLearningLooks = static_cast<int>(kWriteReadyBoundNs / kReadyLookNs);
  std::optional<std::uint64_t> cycle_ns;  // from the first ready look of a learning word
  bool learning = true;
  int next = 0;
  bool set_up = false;
  while (next < words) {
    if (stopped_by_signal()) return AdapterPass::cut;
    std::uint8_t latch = static_cast<std::uint8_t>(link_port().out_latch);
    std::vector<StreamPiece> pieces;
    const int last = learning ? next + 1 : words;
    for (int address = next; address < last; ++address) {
      const std::size_t byte = static_cast<std::size_t>(2 * address);
      const auto word = static_cast<std::uint16_t>(image[byte] * 256 + image[byte + 1]);
      if (learning) {
        pieces.push_back(write_word(device, latch, address, word, 0, kLearningLooks));
      } else {
        // The first look one step before the cycle's end, the others after it.
        const std::uint64_t pause_ns = *cycle_ns > kReadyLookNs ? *cycle_ns - kReadyLookNs : 0;
        pieces.push_back(write_word(device, latch, address, word, pause_ns, kReadyLooks));
      }
    }
    if (!set_up) {
      MpsseStream first;
      set_up_engine(first, device);
      first.append(pieces.front().commands);
      pieces.front().commands = first;
      set_up = true;
    }
    // The lines as the last word leaves them (a word cut short by a stop leaves them the same:
    // every word ends with chip select, clock and data in low).
    link_port().out_latch = latch;
    std::optional<int> busy_word;
    AdapterPipeline pipeline(device, std::move(pieces));
    const auto took = [&](std::size_t piece, const std::vector<std::uint8_t>& answers) {
      if (answers.size() < pipeline_piece_answers(learning)) return true;
      const int address = next + static_cast<int>(piece);
      const auto ready = std::find_if(answers.begin(), answers.end(), shows_ready);
      if (learning && ready != answers.end()) {
        cycle_ns = static_cast<std::uint64_t>(ready - answers.begin()) * kReadyLookNs;
      }
      if (show_progress) progress_show(address, model.transfer.progress);
      if (ready != answers.end()) return true;
      busy_word = address;
      return false;
    };
    const PipelineEnd end = pipeline.run(
        took, [] { return no_limit(); }, kAnswerBoundNs);
    if (end == PipelineEnd::stopped) {
      // The engine was reset with the busy word's EWDS unsent: chip select low and the chip
      // write-protected again.
      StreamPiece protect;
      command_end(protect.commands, latch);
      command(protect.commands, latch, kDisableBits);
      command_end(protect.commands, latch);
      protect.commands.read_pins();
      protect.commands.send_immediate();
      protect.answers = 1;
      link_port().out_latch = latch;
      AdapterPipeline protecting(device, {protect});
      const PipelineEnd protected_end =
          protecting.run([](std::size_t, const std::vector<std::uint8_t>&) { return true; },
                         [] { return no_limit(); }, kAnswerBoundNs);
      if (protected_end != PipelineEnd::done) return pass_end(protected_end);
    } else if (end != PipelineEnd::done) {
      return pass_end(end);
    }
    if (busy_word) {
      // A learning word that never showed ready is given up (the verify pass finds it); a
      // later one is written again by itself to learn the cycle anew.
      next = learning ? *busy_word + 1 : *busy_word;
      learning = true;
      continue;
    }
    next = last;
    learning = !cycle_ns.has_value();
  }
  return AdapterPass::whole;
}

}  // namespace radiolink
