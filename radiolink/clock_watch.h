#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace radiolink {

// Takes every gap between looks at the clock line (the benchmarks keep them).
class GapRecorder {
 public:
  virtual ~GapRecorder() = default;
  virtual void gap(std::uint64_t ns) = 0;
};

// Watches a transfer that the radio clocks for a PC that was held up: it measures the radio's
// clock period over the lead-in and the time between the PC's looks at the clock line. A gap
// longer than half a period may have let an edge go by unseen, and every later bit would then be
// shifted: the transfer is disturbed. Nothing is allocated; a look costs one reading of the
// monotonic clock.
class ClockWatch {
 public:
  explicit ClockWatch(GapRecorder* recorder = nullptr) : recorder_(recorder) {}

  // The PC looked at the clock line at `now_ns`; `rising` when that look saw a new rising edge.
  void look(std::uint64_t now_ns, bool rising) {
    if (looked_) {
      const std::uint64_t gap = now_ns - last_look_ns_;
      if (recorder_ != nullptr) recorder_->gap(gap);
      if (seen_edge_) {
        if (gap > widest_gap_ns_) widest_gap_ns_ = gap;
      } else if (gap >= kNotableGapNs) {
        early_gaps_[early_count_++ % kEarlyGaps] = {now_ns, gap};
      }
    }
    looked_ = true;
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
  // Over an adapter the chip watches the clock instead of the PC: its engine may have lost an
  // edge (its own check said so).
  void engine_lost_edge() { engine_lost_edge_ = true; }

  // The radio's clock period as the lead-in showed it; 0 before two edges.
  std::uint64_t period_ns() const {
    if (lead_in_edges_ < 2) return 0;
    return (last_lead_in_edge_ns_ - first_edge_ns_) / (lead_in_edges_ - 1);
  }
  std::uint64_t widest_gap_ns() const { return widest_gap_ns_; }
  // True when some gap between looks was longer than half the period: after the first edge
  // seen, or just before it (then the radio's first edges may have gone by unseen, and the
  // lead-in would be counted into the frames).
  bool disturbed() const {
    if (engine_lost_edge_) return true;
    const std::uint64_t period = period_ns();
    if (period == 0) return false;
    if (2 * widest_gap_ns_ > period) return true;
    // An edge before the first one seen came about one period before it, so only a gap that
    // ended after that can have hidden it (two periods, to be sure); a gap while the radio was
    // still silent loses nothing.
    for (const EarlyGap& early : early_gaps_) {
      if (early.end_ns + 2 * period > first_edge_ns_ && 2 * early.gap_ns > period) return true;
    }
    return false;
  }

 private:
  // Gaps before the first edge that are worth keeping (the PC looks every few tens of ns),
  // the newest few of them, with the time each ended.
  static constexpr std::uint64_t kNotableGapNs = 1'000;
  static constexpr std::size_t kEarlyGaps = 8;
  struct EarlyGap {
    std::uint64_t end_ns = 0;
    std::uint64_t gap_ns = 0;
  };

  GapRecorder* recorder_;
  std::array<EarlyGap, kEarlyGaps> early_gaps_{};
  std::size_t early_count_ = 0;
  bool engine_lost_edge_ = false;
  bool looked_ = false;
  bool measuring_ = true;
  bool seen_edge_ = false;
  std::uint64_t lead_in_edges_ = 0;
  std::uint64_t first_edge_ns_ = 0;
  std::uint64_t last_lead_in_edge_ns_ = 0;
  std::uint64_t last_look_ns_ = 0;
  std::uint64_t widest_gap_ns_ = 0;
};

}  // namespace radiolink
