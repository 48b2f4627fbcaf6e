#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/mpsse_device.h"
#include "radiolink/adapter_lines.h"
#include "radiolink/link_port.h"
#include "radiolink/mpsse_commands.h"

namespace radiolink {

// One piece of a command stream for an adapter's engine (a frame, a word) and the answers it
// gives. With `outputs`, each answer is a read of the pins that must show those driven pins: they
// tell every answer's place in the stream.
struct StreamPiece {
  MpsseStream commands;
  std::size_t answers = 0;
  std::vector<std::uint8_t> outputs;
};

enum class PipelineEnd {
  done,
  stopped,       // the caller stopped it (the engine is reset)
  cut,           // an ending signal came (the engine is reset)
  silent,        // no answer for the bound (the engine is reset)
  out_of_order,  // an answer out of its place: one was lost or is not the chip's (reset)
  usb_failed     // the device failed; its fault says why
};

// Runs the pieces through the engine: queued ahead in large writes, whole pieces at a time, no
// more command bytes than the chip's command buffer holds (a write never waits for room) and no
// more answers than its answer buffer holds (it never fills, so the engine never stalls for
// it), and at most `ahead()` pieces beyond the last one answered. The answers are read as they
// come and handed over, with those of the piece so far; `took` false stops the run. While the
// link port's lines are recorded, what the chip did goes to the recorder as the answers show it.
class AdapterPipeline {
 public:
  using Took = std::function<bool(std::size_t piece, const std::vector<std::uint8_t>& answers)>;

  AdapterPipeline(platform::MpsseDevice& device, std::vector<StreamPiece> pieces)
      : device_(device), pieces_(std::move(pieces)), lines_(link_port().recorder, device.chip()) {}

  PipelineEnd run(const Took& took, const std::function<std::size_t()>& ahead,
                  std::uint64_t silence_bound_ns);

  // The USB round trip (the echo's time): with it, a write is known to have reached the chip
  // only after the chip had done everything sent before, when the last answer of that came back
  // within a round trip of the write.
  void allow_for_round_trip(std::uint64_t ns) { round_trip_ns_ = ns; }
  // Everything sent had come back, or was done in the chip, before more reached it: the engine
  // sat with nothing to do.
  bool ran_dry() const { return ran_dry_; }
  // An answer showed other driven pins than its place in the stream should.
  bool out_of_order() const { return out_of_order_; }
  std::size_t answered() const { return answered_; }

 private:
  bool top_up(std::size_t ahead);
  void check_in_time(std::uint64_t answered_at);

  platform::MpsseDevice& device_;
  std::vector<StreamPiece> pieces_;
  std::size_t sent_ = 0;
  std::size_t answered_ = 0;
  std::size_t commands_out_ = 0;
  std::size_t answers_out_ = 0;
  std::vector<std::uint8_t> answers_;
  bool ran_dry_ = false;
  std::uint64_t round_trip_ns_ = 0;
  // A write made while pieces were out: the last piece sent before it, and when it went.
  struct Write {
    std::size_t after_piece;
    std::uint64_t at;
  };
  std::deque<Write> writes_out_;
  bool out_of_order_ = false;
  AdapterLines lines_;
};

using platform::adapter_silent_message;

// The chip's own echo check: a bad command (0xAB) answered with 0xFA and the command, within
// `bound_ns`. The time it took (one USB round trip), or nothing when no echo came.
std::optional<std::uint64_t> adapter_echo_round_trip(platform::MpsseDevice& device,
                                                     std::uint64_t bound_ns);

}  // namespace radiolink
