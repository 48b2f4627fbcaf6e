#include "radiolink/adapter_pipeline.h"

#include <array>

#include "platform/adapter_pins.h"
#include "radiolink/transfer_signal.h"

namespace radiolink {

bool AdapterPipeline::top_up(std::size_t ahead) {
  const platform::MpsseChip& chip = device_.chip();
  MpsseStream batch;
  const std::size_t sent_before = sent_;
  while (sent_ < pieces_.size() && sent_ - answered_ < ahead) {
    const StreamPiece& next = pieces_[sent_];
    // A piece larger than a buffer still goes when nothing else is out (the write then waits
    // for the engine to make room).
    if (sent_ > answered_ && (commands_out_ + next.commands.size() > chip.command_buffer_bytes ||
                              answers_out_ + next.answers > chip.answer_buffer_bytes)) {
      break;
    }
    batch.append(next.commands);
    commands_out_ += next.commands.size();
    answers_out_ += next.answers;
    ++sent_;
  }
  if (batch.empty()) return true;
  if (sent_before > 0 && answered_ == sent_before) ran_dry_ = true;
  if (answered_ < sent_before && round_trip_ns_ > 0) {
    writes_out_.push_back({sent_before - 1, device_.clock().now_ns()});
  }
  return device_.write(batch.bytes());
}

void AdapterPipeline::check_in_time(std::uint64_t answered_at) {
  // The piece just answered (answered_ - 1) ended in the chip half a round trip ago; a write
  // made after it was half a round trip on its way, so came too late if made less than a round
  // trip before this answer.
  while (!writes_out_.empty() && writes_out_.front().after_piece < answered_) {
    const Write write = writes_out_.front();
    writes_out_.pop_front();
    if (write.after_piece + 1 == answered_ && answered_at - write.at < round_trip_ns_) {
      ran_dry_ = true;
    }
  }
}

PipelineEnd AdapterPipeline::run(const Took& took, const std::function<std::size_t()>& ahead,
                                 std::uint64_t silence_bound_ns) {
  platform::MonotonicClock& clock = device_.clock();
  std::uint64_t last_answer = clock.now_ns();
  std::array<std::uint8_t, 512> buffer{};
  while (answered_ < pieces_.size()) {
    if (stopped_by_signal()) {
      device_.reset_engine();
      return PipelineEnd::cut;
    }
    if (!top_up(ahead())) return PipelineEnd::usb_failed;
    const int got = device_.read(buffer);
    if (got < 0) return PipelineEnd::usb_failed;
    const std::uint64_t now = clock.now_ns();
    if (got == 0) {
      if (now - last_answer < silence_bound_ns) continue;
      device_.reset_engine();
      return PipelineEnd::silent;
    }
    last_answer = now;
    for (int i = 0; i < got && answered_ < pieces_.size(); ++i) {
      const StreamPiece& piece = pieces_[answered_];
      const std::uint8_t answer = buffer[static_cast<std::size_t>(i)];
      if (!piece.outputs.empty() && (answer & kStreamDirection) != piece.outputs[answers_.size()]) {
        // Every later answer would be read in the wrong place too.
        out_of_order_ = true;
        device_.reset_engine();
        return PipelineEnd::out_of_order;
      }
      lines_.answered(piece.commands, answer);
      answers_.push_back(answer);
      if (!took(answered_, answers_)) {
        device_.reset_engine();
        return PipelineEnd::stopped;
      }
      if (answers_.size() < piece.answers) continue;
      commands_out_ -= piece.commands.size();
      answers_out_ -= piece.answers;
      answers_.clear();
      ++answered_;
      check_in_time(now);
    }
  }
  lines_.finished();
  return PipelineEnd::done;
}

std::optional<std::uint64_t> adapter_echo_round_trip(platform::MpsseDevice& device,
                                                     std::uint64_t bound_ns) {
  constexpr std::uint8_t kNoSuchCommand = 0xAB;
  platform::MonotonicClock& clock = device.clock();
  const std::uint64_t start = clock.now_ns();
  MpsseStream echo;
  echo.raw({kNoSuchCommand, mpsse::kSendImmediate});
  if (!device.write(echo.bytes())) return std::nullopt;
  switch (platform::await_bad_command_echo(device, kNoSuchCommand, start, bound_ns)) {
    case platform::EchoAnswer::answered:
      return clock.now_ns() - start;
    case platform::EchoAnswer::read_failed:
      return std::nullopt;
    case platform::EchoAnswer::silent:
      break;
  }
  device.reset_engine();
  return std::nullopt;
}

}  // namespace radiolink
