#include "radiolink/adapter_clocked_transfer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/adapter_pins.h"
#include "radiolink/adapter_lines.h"
#include "radiolink/adapter_pipeline.h"
#include "radiolink/mpsse_commands.h"
#include "radiolink/transfer_signal.h"

namespace radiolink {
namespace {

using Kind = LinkStep::Kind;

// How long the chip's echo may take before the adapter is taken as silent.
constexpr std::uint64_t kEchoBoundNs = 1'000'000'000;

// Each frame's piece ends with a read of the pins and a send immediate, so that its end shows
// at the PC; a checked head is sent on at once too. The piece's first answers are the values
// its first part receives, by their bits.
struct FramePiece {
  StreamPiece stream;
  std::vector<int> value_bits;
  std::size_t head_answers = 0;
};

void compile(const LinkSteps& steps, FramePiece& piece, std::uint8_t& latch, std::uint8_t tag) {
  MpsseStream& commands = piece.stream.commands;
  for (const LinkStep& step : steps) {
    switch (step.kind) {
      case Kind::edge:
        commands.wait_clock_low();
        commands.wait_clock_high();
        break;
      case Kind::low:
        commands.wait_clock_low();
        break;
      case Kind::set:
        latch = step.level == 1 ? latch | step.mask : latch & ~step.mask;
        commands.set_lines(latch, tag);
        break;
      case Kind::receive:
        piece.value_bits.push_back(step.bits);
        for (int bit = 0; bit < step.bits; ++bit) {
          commands.wait_clock_low();
          commands.wait_clock_high();
          commands.read_pins();
          piece.stream.outputs.push_back(platform::adbus_of_data(latch) | tag);
        }
        break;
    }
  }
}

// `odd`: the piece's reads show the tag pin high. A lost answer shifts the next piece's first
// answer into this one's place, where its tag differs.
FramePiece make_piece(const LinkSteps& head, const LinkSteps& rest, std::uint8_t& latch,
                      bool send_head_at_once, bool odd) {
  FramePiece piece;
  const std::uint8_t tag = odd ? kAdbusTag : 0;
  piece.stream.commands.set_lines(latch, tag);
  compile(head, piece, latch, tag);
  piece.head_answers = piece.stream.outputs.size();
  if (send_head_at_once && piece.head_answers > 0) piece.stream.commands.send_immediate();
  compile(rest, piece, latch, tag);
  piece.stream.commands.read_pins();
  piece.stream.outputs.push_back(platform::adbus_of_data(latch) | tag);
  piece.stream.commands.send_immediate();
  piece.stream.answers = piece.stream.outputs.size();
  return piece;
}

std::vector<std::uint16_t> values_of(const FramePiece& piece,
                                     const std::vector<std::uint8_t>& answers) {
  std::vector<std::uint16_t> values;
  std::size_t answer = 0;
  for (const int bits : piece.value_bits) {
    std::uint16_t value = 0;
    for (int bit = 0; bit < bits; ++bit) {
      const bool data = (platform::status_of_adbus(answers[answer++]) & kRadioData) != 0;
      value = static_cast<std::uint16_t>(value * 2 + (data ? 1 : 0));
    }
    values.push_back(value);
  }
  return values;
}

// How many frames a write whose heads are checked keeps queued beyond the last one answered:
// enough that the chip does not run dry while a frame's answer travels to the PC and the next
// frame's commands travel to the chip (one USB round trip R, taken twice for the PC's own
// delays), and no more, so that a PC held up lets the radio take no more than that. Until the
// radio's frame time is known (two frames' ends seen) the chip's buffers alone decide: two frames
// would run it dry wherever R is longer than a frame.
std::size_t checked_ahead(std::uint64_t round_trip_ns, std::uint64_t frame_ns,
                          std::size_t pieces) {
  if (frame_ns == 0) return pieces;
  return std::max<std::size_t>(2, 1 + (2 * round_trip_ns + frame_ns - 1) / frame_ns);
}

}  // namespace

// The head check's lateness: a head's answer reaches the PC one USB path after the radio clocked
// it (a send immediate follows it), and the PC's stop (the engine's reset) reaches the chip one
// path later, one USB round trip R in all, so the radio may take the bodies of the frames it
// clocks in that time: within ceil(2R / T) frames after the wrong head, its own body the first,
// T being the radio's frame time (its clock period times the frame's clocks). A PC held up sees
// the head later; the radio then takes no more than the frames queued (checked_ahead). A 2 ms
// round trip (1 ms each way) against a 'P' radio at 1.2 kHz (T = 22 ms): the wrong frame's own
// body at most; 20 ms (10 ms each way): two frames.
Clocking run_frames_on_adapter(platform::MpsseDevice& device, const ClockedFrames& frames,
                               const FrameHandler& handler, bool heads_checked, bool& lost_edge) {
  platform::MonotonicClock& clock = device.clock();
  // The chip's echo first: it answers at all, and the time that takes is the USB round trip
  // that the look-ahead allows for.
  const std::optional<std::uint64_t> echo = adapter_echo_round_trip(device, kEchoBoundNs);
  if (!echo) return Clocking::adapter_silent;
  const std::uint64_t round_trip = *echo;

  std::uint8_t latch = static_cast<std::uint8_t>(link_port().out_latch);
  std::vector<FramePiece> pieces;
  pieces.push_back(make_piece(frames.lead_in, {}, latch, false, false));
  for (const FrameSteps& frame : frames.frames) {
    pieces.push_back(
        make_piece(frame.head, frame.rest, latch, heads_checked, pieces.size() % 2 == 1));
  }
  link_port().out_latch = latch;  // as the last stream leaves the lines
  std::vector<StreamPiece> streams;
  for (const FramePiece& piece : pieces) streams.push_back(piece.stream);
  AdapterPipeline pipeline(device, std::move(streams));
  pipeline.allow_for_round_trip(round_trip);

  // The radio's frame time, from the answers' coming (the lead-in is piece 0).
  std::uint64_t frame_ns = 0;
  std::uint64_t last_frame_end = 0;
  const auto took = [&](std::size_t index, const std::vector<std::uint8_t>& answers) {
    if (index == 0) return true;
    const FramePiece& piece = pieces[index];
    if (answers.size() == piece.head_answers &&
        !handler.took_head(index - 1, values_of(piece, answers))) {
      return false;
    }
    if (answers.size() < piece.stream.answers) return true;
    handler.frame_done(index - 1);
    const std::uint64_t now = clock.now_ns();
    if (last_frame_end != 0) frame_ns = now - last_frame_end;
    last_frame_end = now;
    return true;
  };
  const auto ahead = [&]() -> std::size_t {
    if (!heads_checked) return pieces.size();
    return checked_ahead(round_trip, frame_ns, pieces.size());
  };
  const PipelineEnd end = pipeline.run(took, ahead, kClockBoundNs);
  // An answer lost or out of order is always a fault; an engine that ran dry loses an edge only
  // where the radio clocks on without waiting for the chip.
  lost_edge = pipeline.out_of_order() || (pipeline.ran_dry() && !device.radio_waits_for_pc());
  switch (end) {
    case PipelineEnd::done:
      return Clocking::done;
    case PipelineEnd::stopped:
      return Clocking::wrong_frame;
    case PipelineEnd::cut:
      return Clocking::stopped_by_signal;
    case PipelineEnd::out_of_order:
      // A read ends disturbed; a write is called off as for a wrong frame, and disturbed.
      return frames.frames.empty() || frames.frames.front().rest.empty() ? Clocking::done
                                                                         : Clocking::wrong_frame;
    case PipelineEnd::silent:
    case PipelineEnd::usb_failed:  // the port's fault says why
      break;
  }
  return Clocking::radio_silent;
}

bool adapter_holds_frames(const platform::MpsseChip& chip, const ClockedFrames& frames) {
  std::uint8_t latch = 0;
  for (const FrameSteps& frame : frames.frames) {
    if (2 * make_piece(frame.head, frame.rest, latch, true, false).stream.commands.size() >
        chip.command_buffer_bytes) {
      return false;
    }
  }
  return true;
}

std::string adapter_too_small_message(const platform::MpsseChip& chip) {
  return std::string("ERROR: The ") + chip.name + " adapter's buffers are too small for this radio";
}

bool adapter_clock_seen(platform::MpsseDevice& device) {
  MpsseStream look;
  look.wait_clock_low();
  look.wait_clock_high();
  look.read_pins();
  look.send_immediate();
  if (!device.write(look.bytes())) return false;
  platform::MonotonicClock& clock = device.clock();
  const std::uint64_t start = clock.now_ns();
  std::array<std::uint8_t, 1> answer{};
  AdapterLines lines(link_port().recorder, device.chip());
  while (clock.now_ns() - start < kClockBoundNs) {
    const int got = device.read(answer);
    if (got < 0) return false;
    if (got == 1) {
      lines.answered(look, answer[0]);
      return true;
    }
  }
  device.reset_engine();
  return false;
}

}  // namespace radiolink
