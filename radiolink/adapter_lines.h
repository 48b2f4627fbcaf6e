#pragma once

// A transfer over an FT232H-class adapter as a capture shows it. The PC knows, in order, every
// value it had the chip set on the low byte, every wait for the radio's clock that the chip
// completed and every answer it gave; it does not know when the chip did each, for the chip
// keeps no time that it reports. So the recorder is fed, through the adapter's wiring, with the
// lines as the port's latch and status register name them, at times that are the order of the
// chip's commands (kCommandStepNs each), except the serial engine's bits, which keep the times
// of its own clock (TCK, from the divisor the stream set). Its clocking while chip select is low
// (the chip's timed pauses, which the EEPROM ignores) keeps only its length: recorded pulse by
// pulse, an 'M' write's pauses alone would fill the recording.
//
// A command counts as run once an answer that comes after it has arrived (the engine runs its
// commands in order), and the commands after the last answer once the stream went through whole,
// up to a wait whose end no answer shows. Nothing is allocated while it records.

#include <cstddef>
#include <cstdint>

#include "platform/mpsse_device.h"
#include "radiolink/line_recorder.h"
#include "radiolink/mpsse_commands.h"

namespace radiolink {

class AdapterLines {
 public:
  // Records nothing when `recorder` is null.
  AdapterLines(LineRecorder* recorder, const platform::MpsseChip& chip);

  // The chip answered `answer` in `stream` (the streams in the order they were sent, each kept
  // alive while it is walked).
  void answered(const MpsseStream& stream, std::uint8_t answer);
  // The last stream answered went through whole.
  void finished();

 private:
  // Walks the commands from at_ that give no answer; stops at one that does (owed_ set), at the
  // stream's end, at a wait when `up_to_wait`, and for good at a command it cannot follow.
  void walk(bool up_to_wait);
  void take(std::uint8_t answer);
  void set_pins(std::uint8_t pins, std::uint64_t ns);
  // `bits` periods of TCK; the bits of `out` go out on data in when `writing`, the bits of `in`
  // come back on data out when `reading`.
  void clock(std::size_t bits, bool writing, std::uint8_t out, bool reading, std::uint8_t in,
             bool lsb_first);
  std::uint64_t half_tck_ns() const;

  LineRecorder* recorder_;
  bool high_speed_;
  const MpsseStream* stream_ = nullptr;
  std::size_t at_ = 0;
  std::size_t owed_ = 0;   // answers still due from the command at at_
  std::size_t taken_ = 0;  // its answers so far
  std::uint8_t pins_ = 0;  // the low byte as last set
  std::uint8_t status_ = 0;
  std::uint16_t divisor_ = 0;
  bool divide_by_5_ = true;  // the -H chips' state after reset
  bool lost_ = false;
};

}  // namespace radiolink
