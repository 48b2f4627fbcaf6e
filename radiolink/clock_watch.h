#pragma once

#include <cstdint>

namespace radiolink {

// Takes every gap between looks at the clock line (the benchmarks keep them).
class GapRecorder {
 public:
  virtual ~GapRecorder() = default;
  virtual void gap(std::uint64_t ns) = 0;
};

// Watches a transfer that the radio clocks for a PC that was held up: it measures the radio's
// clock period over the lead-in and, from the first edge on, the time between the PC's looks at
// the clock line. A gap longer than half a period may have let an edge go by unseen, and every
// later bit would then be shifted: the transfer is disturbed. Nothing is allocated; a look costs
// one reading of the monotonic clock.
class ClockWatch {
 public:
  explicit ClockWatch(GapRecorder* recorder = nullptr) : recorder_(recorder) {}

  // The PC looked at the clock line at `now_ns`; `rising` when that look saw a new rising edge.
  void look(std::uint64_t now_ns, bool rising) {
    if (seen_edge_) {
      const std::uint64_t gap = now_ns - last_look_ns_;
      if (gap > widest_gap_ns_) widest_gap_ns_ = gap;
      if (recorder_ != nullptr) recorder_->gap(gap);
    }
    last_look_ns_ = now_ns;
    if (!rising) return;
    seen_edge_ = true;
    if (!measuring_) return;
    if (lead_in_edges_ == 0) first_edge_ns_ = now_ns;
    ++lead_in_edges_;
    last_lead_in_edge_ns_ = now_ns;
  }
  // The lead-in has been clocked: the period is known from here on.
  void lead_in_done() { measuring_ = false; }

  // The radio's clock period as the lead-in showed it; 0 before two edges.
  std::uint64_t period_ns() const {
    if (lead_in_edges_ < 2) return 0;
    return (last_lead_in_edge_ns_ - first_edge_ns_) / (lead_in_edges_ - 1);
  }
  std::uint64_t widest_gap_ns() const { return widest_gap_ns_; }
  // True when some gap between looks was longer than half the period.
  bool disturbed() const { return period_ns() > 0 && 2 * widest_gap_ns_ > period_ns(); }

 private:
  GapRecorder* recorder_;
  bool measuring_ = true;
  bool seen_edge_ = false;
  std::uint64_t lead_in_edges_ = 0;
  std::uint64_t first_edge_ns_ = 0;
  std::uint64_t last_lead_in_edge_ns_ = 0;
  std::uint64_t last_look_ns_ = 0;
  std::uint64_t widest_gap_ns_ = 0;
};

}  // namespace radiolink
