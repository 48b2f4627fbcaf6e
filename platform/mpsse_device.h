#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/mpsse_opcodes.h"
#include "platform/tick_clock.h"

namespace platform {

// The FTDI chips whose MPSSE engine can stand in for the parallel port, as their USB product
// ids and datasheets tell them apart.
enum class MpsseChipKind { ft232h, ft2232h, ft4232h, ft2232d };

// What a transfer must know of the chip behind an adapter: its name for messages and the sizes
// of the buffers between USB and the engine (the engine stalls when its answer buffer is full,
// and takes no more commands while its command buffer is).
struct MpsseChip {
  MpsseChipKind kind = MpsseChipKind::ft232h;
  const char* name = "FT232H";
  std::size_t command_buffer_bytes = 1024;  // PC to chip
  std::size_t answer_buffer_bytes = 1024;   // chip to PC
};

// One opened MPSSE interface of an adapter, already in MPSSE mode with its clock divisor set:
// the command stream goes in, the answers come back. Implementations: libftdi1 on a real
// board, and the simulated chip of sim/, which runs the stream against the simulated radios'
// lines in simulated time.
class MpsseDevice {
 public:
  virtual ~MpsseDevice() = default;

  virtual const MpsseChip& chip() const = 0;

  // Hands the bytes to the chip's command processor, all of them or, on a USB failure, false
  // (fault() then says why).
  virtual bool write(std::span<const std::uint8_t> commands) = 0;
  // The answers that have come back, at most answers.size() bytes, without waiting longer than
  // one USB latency period for them; 0 when none came. -1 on a USB failure.
  virtual int read(std::span<std::uint8_t> answers) = 0;
  // Stops whatever the engine runs (a wait for a pin that never comes) and empties both
  // buffers, so that the next command stream starts clean. False on a USB failure.
  virtual bool reset_engine() = 0;

  // The clock that the PC side measures its bounds by (simulated time for the simulated chip).
  virtual MonotonicClock& clock() = 0;

  // The first failure since the device was opened ("ERROR: ..."); empty while all is well.
  virtual std::string fault() const = 0;

  // True when the radio behind the chip waits for the chip's looks at its lines before its clock
  // moves on (the patient simulated radio of --simulate): an engine that ran dry while the PC was
  // held up then lost no edge. A real radio clocks on.
  virtual bool radio_waits_for_pc() const { return false; }
};

// The engine's own check (AN_108 section 3.1, "BadCommands"): a command no chip knows, sent with
// bit 7 high, comes back as 0xFA and the command. Waits for that answer to `command`, already
// sent, until `bound_ns` after `start_ns` by the device's clock.
enum class EchoAnswer { answered, silent, read_failed };
inline EchoAnswer await_bad_command_echo(MpsseDevice& device, std::uint8_t command,
                                         std::uint64_t start_ns, std::uint64_t bound_ns) {
  MonotonicClock& clock = device.clock();
  std::array<std::uint8_t, 2> answer{};
  std::size_t got = 0;
  while (got < answer.size() && clock.now_ns() - start_ns < bound_ns) {
    const int count = device.read(std::span(answer).subspan(got));
    if (count < 0) return EchoAnswer::read_failed;
    got += static_cast<std::size_t>(count);
  }
  const bool echoed =
      got == answer.size() && answer[0] == mpsse::kBadCommandAnswer && answer[1] == command;
  return echoed ? EchoAnswer::answered : EchoAnswer::silent;
}

// "ERROR: The FT232H adapter does not answer", by the chip's name: the port's register read and
// the transfers say it alike.
inline std::string adapter_silent_message(const MpsseDevice& device) {
  return std::string("ERROR: The ") + device.chip().name + " adapter does not answer";
}

}  // namespace platform
