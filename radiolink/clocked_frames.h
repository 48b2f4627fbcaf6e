#pragma once

// The frames of a transfer that the radio clocks ('P', 'S'), as steps on the link: written down
// once and then either walked through on a parallel port, one register access at a time, or
// turned into command streams for an adapter's MPSSE engine.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "personality/radio_model.h"
#include "radiolink/clock_watch.h"
#include "radiolink/link_port.h"

namespace radiolink {

// Lines of the clocked link.
constexpr std::uint8_t kHeldLow = kLineD3;    // raised when a write is abandoned
constexpr std::uint8_t kPcData = kLineD5;     // the PC's data bit to the radio
constexpr std::uint8_t kFrameGate = kLineD6;  // low while the PC sends a frame body
constexpr std::uint8_t kRadioData = kStatusPaperEnd;

// How the clocked stretch ended.
// adapter_silent: the adapter itself gave no answer.
enum class Clocking { done, radio_silent, wrong_frame, stopped_by_signal, adapter_silent };

struct LinkStep {
  enum class Kind : std::uint8_t {
    edge,     // the clock high after low
    low,      // the clock low
    receive,  // `bits` bits from the radio, each taken after an edge (one value)
    set       // the lines of `mask` to `level`
  };
  Kind kind;
  std::uint8_t mask = 0;
  std::uint8_t level = 0;
  int bits = 0;
};
using LinkSteps = std::vector<LinkStep>;

// One frame: the steps up to what the PC must look at before it goes on (a write's head, its
// frame number checked before the body goes out), and the rest. Only the first part receives.
struct FrameSteps {
  LinkSteps head;
  LinkSteps rest;
};

// A whole read or write: the lead-in, over which the radio's clock is measured, then the frames.
struct ClockedFrames {
  LinkSteps lead_in;
  std::vector<FrameSteps> frames;
};

// A read: each frame a head and a 16-bit body received.
ClockedFrames read_frames(const personality::FrameLayout& layout);
// A write of the image: a long-frame radio's header frame (bytes 0 and 1) first, then one frame
// for each word.
ClockedFrames write_frames(const personality::FrameLayout& layout,
                           const std::vector<std::uint8_t>& image);

// What the transfer does as the frames go through: `took_head` has the values a frame's first
// part received and is false when the frame must not go on (a wrong frame number); `frame_done`
// follows once the whole frame is through.
struct FrameHandler {
  std::function<bool(std::size_t frame, const std::vector<std::uint16_t>& values)> took_head;
  std::function<void(std::size_t frame)> frame_done;
};

// The frames on the parallel port, with every look at the clock timed for the watch.
Clocking run_frames_on_port(const ClockedFrames& frames, ClockWatch& watch,
                            const FrameHandler& handler);

}  // namespace radiolink
