#include "radiolink/line_recorder.h"

namespace radiolink {

LineRecorder::LineRecorder(std::uint8_t latch_bits, std::uint8_t status_bits,
                           std::size_t most_changes)
    : latch_bits_(latch_bits), status_bits_(status_bits), changes_(most_changes) {
  // Made whole (and so touched) here: no page is first touched while the radio clocks.
}

void LineRecorder::note(LineSource source, std::uint64_t ns, std::uint8_t value) {
  const bool latch = source == LineSource::latch;
  const std::uint8_t lines = value & (latch ? latch_bits_ : status_bits_);
  bool& seen = latch ? latch_seen_ : status_seen_;
  std::uint8_t& last = latch ? last_latch_ : last_status_;
  if (seen && lines == last) return;
  if (full_) return;
  if (count_ == changes_.size()) {
    full_ = true;
    return;
  }
  changes_[count_++] = {ns, source, lines};
  seen = true;
  last = lines;
}

}  // namespace radiolink
