#include "radiolink/clocked_frames.h"

#include "radiolink/transfer_signal.h"

namespace radiolink {
namespace {

using personality::FrameLayout;
using Kind = LinkStep::Kind;

// A frame: one clock, the head, 16 body bits, one clock.
constexpr int kBodyBits = 16;

void through(LinkSteps& steps, int clocks) {
  for (int clock = 0; clock < clocks; ++clock) steps.push_back({Kind::edge});
}

// The PC changes its data line only while the clock is low; the radio takes the bit at the
// rising edge. The gate is low through the body.
void send_body(LinkSteps& steps, std::uint8_t high, std::uint8_t low) {
  steps.push_back({Kind::set, kFrameGate, 0});
  const unsigned word = high * 256u + low;
  for (int bit = kBodyBits - 1; bit >= 0; --bit) {
    steps.push_back({Kind::set, kPcData, static_cast<std::uint8_t>((word >> bit) & 1)});
    steps.push_back({Kind::edge});
    steps.push_back({Kind::low});
  }
  steps.push_back({Kind::low});
  steps.push_back({Kind::set, kFrameGate, 1});
  steps.push_back({Kind::edge});
}

// The frame's start clock and its head.
LinkSteps head_of_frame(const FrameLayout& layout) {
  return {{Kind::edge}, {Kind::receive, 0, 0, layout.head_bits}};
}

// A wait that gave up because an ending signal came, not because the radio fell silent.
Clocking failed_wait() {
  return stopped_by_signal() ? Clocking::stopped_by_signal : Clocking::radio_silent;
}

bool run_on_port(const LinkSteps& steps, std::vector<std::uint16_t>& values) {
  for (const LinkStep& step : steps) {
    switch (step.kind) {
      case Kind::edge:
        if (!wait_clock_edge()) return false;
        break;
      case Kind::low:
        if (!wait_clock_low()) return false;
        break;
      case Kind::set:
        line_set(step.mask, step.level);
        break;
      case Kind::receive: {
        std::uint16_t value = 0;
        for (int bit = 0; bit < step.bits; ++bit) {
          if (!wait_clock_edge()) return false;
          value = static_cast<std::uint16_t>(value * 2 + line_get(kRadioData));
        }
        values.push_back(value);
        break;
      }
    }
  }
  return true;
}

}  // namespace

ClockedFrames read_frames(const FrameLayout& layout) {
  ClockedFrames frames;
  through(frames.lead_in, layout.lead_in_clocks);
  for (int frame = 0; frame < layout.frames_read; ++frame) {
    FrameSteps steps;
    steps.head = head_of_frame(layout);
    steps.head.push_back({Kind::receive, 0, 0, kBodyBits});
    steps.head.push_back({Kind::edge});
    frames.frames.push_back(std::move(steps));
  }
  return frames;
}

ClockedFrames write_frames(const FrameLayout& layout, const std::vector<std::uint8_t>& image) {
  ClockedFrames frames;
  through(frames.lead_in, layout.lead_in_clocks);
  if (layout.header_frame) {
    FrameSteps header;
    header.head = head_of_frame(layout);
    send_body(header.rest, image[0], image[1]);
    through(header.rest, layout.header_gap_clocks);
    frames.frames.push_back(std::move(header));
  }
  for (std::size_t byte = 0; byte + 1 < image.size(); byte += 2) {
    FrameSteps steps;
    steps.head = head_of_frame(layout);
    send_body(steps.rest, image[byte], image[byte + 1]);
    frames.frames.push_back(std::move(steps));
  }
  return frames;
}

Clocking run_frames_on_port(const ClockedFrames& frames, ClockWatch& watch,
                            const FrameHandler& handler) {
  std::vector<std::uint16_t> values;
  if (!run_on_port(frames.lead_in, values)) return failed_wait();
  watch.lead_in_done();
  for (std::size_t frame = 0; frame < frames.frames.size(); ++frame) {
    if (stopped_by_signal()) return Clocking::stopped_by_signal;
    values.clear();
    if (!run_on_port(frames.frames[frame].head, values)) return failed_wait();
    if (!handler.took_head(frame, values)) return Clocking::wrong_frame;
    if (!run_on_port(frames.frames[frame].rest, values)) return failed_wait();
    handler.frame_done(frame);
  }
  return Clocking::done;
}

}  // namespace radiolink
