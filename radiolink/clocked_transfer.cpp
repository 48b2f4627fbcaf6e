#include "radiolink/clocked_transfer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/port_io.h"
#include "radiolink/link_port.h"
#include "radiolink/port_session.h"
#include "radiolink/temp_files.h"
#include "radiolink/transfer_signal.h"
#include "radiolink/transfer_steps.h"
#include "radiolink/transfer_window.h"

namespace radiolink {
namespace {

// Lines of the clocked link.
constexpr std::uint8_t kHeldLow = kLineD3;    // raised when a write is abandoned
constexpr std::uint8_t kPcData = kLineD5;     // the PC's data bit to the radio
constexpr std::uint8_t kFrameGate = kLineD6;  // low while the PC sends a frame body
constexpr std::uint8_t kRadioData = kStatusPaperEnd;

using personality::FrameLayout;
using personality::RadioModel;

// The most frames any model clocks on a read.
constexpr int kMostFramesRead = 82;
// A frame: one clock, the head, 16 body bits, one clock.
constexpr int kBodyBits = 16;

static_assert(
    [] {
      for (const RadioModel& model : personality::kRadioModels) {
        const FrameLayout& frames = model.transfer.frames;
        if (model.transfer.kind != personality::TransferKind::radio_clocked) continue;
        if (frames.frames_read > kMostFramesRead) return false;
        if (frames.frames_read - frames.dropped_frames < static_cast<int>(model.image_size / 2)) {
          return false;
        }
      }
      return true;
    }(),
    "every clocked model's read holds its image");

// How the clocked stretch ended.
enum class Clocking { done, radio_silent, wrong_frame, stopped_by_signal };

// A wait that gave up because an ending signal came, not because the radio fell silent.
Clocking failed_wait() {
  return stopped_by_signal() ? Clocking::stopped_by_signal : Clocking::radio_silent;
}

bool receive_bits(int count, std::uint16_t& value) {
  for (int bit = 0; bit < count; ++bit) {
    if (!wait_clock_edge()) return false;
    value = static_cast<std::uint16_t>(value * 2 + line_get(kRadioData));
  }
  return true;
}

// The PC changes its data line only while the clock is low; the radio takes the bit at the
// rising edge.
bool send_bit(int bit) {
  line_set(kPcData, bit);
  return wait_clock_edge() && wait_clock_low();
}

bool send_byte(std::uint8_t byte) {
  for (int bit = 7; bit >= 0; --bit) {
    if (!send_bit((byte >> bit) & 1)) return false;
  }
  return true;
}

bool send_body(std::uint8_t high, std::uint8_t low) {
  line_set(kFrameGate, 0);
  if (!send_byte(high) || !send_byte(low) || !wait_clock_low()) return false;
  line_set(kFrameGate, 1);
  return wait_clock_edge();
}

bool clock_through(int clocks) {
  for (int clock = 0; clock < clocks; ++clock) {
    if (!wait_clock_edge()) return false;
  }
  return true;
}

// The lead-in, over which the watch measures the radio's clock period.
bool lead_in(const FrameLayout& layout, ClockWatch& watch) {
  if (!clock_through(layout.lead_in_clocks)) return false;
  watch.lead_in_done();
  return true;
}

Clocking receive_frames(const FrameLayout& layout, ProgressScale scale,
                        std::array<std::uint16_t, kMostFramesRead>& bodies, ClockWatch& watch,
                        bool show_progress) {
  if (!lead_in(layout, watch)) return failed_wait();
  for (int frame = 0; frame < layout.frames_read; ++frame) {
    if (stopped_by_signal()) return Clocking::stopped_by_signal;
    std::uint16_t head = 0;
    std::uint16_t body = 0;
    if (!wait_clock_edge() || !receive_bits(layout.head_bits, head) ||
        !receive_bits(kBodyBits, body) || !wait_clock_edge()) {
      return failed_wait();
    }
    bodies[static_cast<std::size_t>(frame)] = body;
    if (frame >= layout.dropped_frames && show_progress) {
      progress_show(frame - layout.dropped_frames, scale);
    }
  }
  return Clocking::done;
}

Clocking send_frames(const FrameLayout& layout, ProgressScale scale,
                     const std::vector<std::uint8_t>& image, ClockWatch& watch,
                     bool show_progress) {
  const std::uint8_t header_high = image[0];
  const std::uint8_t header_low = image[1];
  if (!lead_in(layout, watch)) return failed_wait();
  if (layout.header_frame) {
    std::uint16_t ignored_head = 0;
    if (!wait_clock_edge() || !receive_bits(layout.head_bits, ignored_head) ||
        !send_body(header_high, header_low) || !clock_through(layout.header_gap_clocks)) {
      return failed_wait();
    }
  }
  const int frames = static_cast<int>(image.size() / 2);
  for (int frame = 0; frame < frames; ++frame) {
    if (stopped_by_signal()) return Clocking::stopped_by_signal;
    std::uint16_t head = 0;
    if (!wait_clock_edge() || !receive_bits(layout.head_bits, head)) return failed_wait();
    if (layout.head_carries_frame_number && (head & 0x3F) != frame) return Clocking::wrong_frame;
    const std::size_t byte = static_cast<std::size_t>(frame) * 2;
    if (!send_body(image[byte], image[byte + 1])) return failed_wait();
    if (show_progress) progress_show(frame, scale);
  }
  return Clocking::done;
}

constexpr char kRadioSilent[] = "ERROR: Radio not responding";

// The link port times every look at the clock for the watch while this lives.
class WatchedClock {
 public:
  explicit WatchedClock(ClockWatch& watch) { link_port().watch = &watch; }
  ~WatchedClock() { link_port().watch = nullptr; }
  WatchedClock(const WatchedClock&) = delete;
  WatchedClock& operator=(const WatchedClock&) = delete;
};

// How a timed run of frames ended, and whether the PC may have missed a clock edge in it.
struct TimedFrames {
  Clocking clocking = Clocking::done;
  bool lost_edge = false;
};

// The frames of a read or write with the PC held to them: the warning on row 24, the lines at
// rest, then `frames` run with the thread at real-time priority and interrupts off, and the
// radio's clock watched over its gaps.
template <typename Frames>
TimedFrames run_timed(PortSession& session, const TransferOptions& options, Frames frames) {
  warning_line_show();
  clocked_lines_to_rest();
  ClockWatch watch(options.gaps);
  TimedFrames run;
  {
    platform::TimedStretch stretch(session.io());
    WatchedClock watched(watch);
    run.clocking = frames(watch);
  }
  // A radio that waits for the PC's looks (the patient radio of --simulate) loses no edge when
  // the PC is held up, so only a radio that clocks on, as every real one does, is disturbed.
  run.lost_edge = watch.disturbed() && !session.io().radio_waits_for_pc();
  return run;
}

}  // namespace

void clocked_lines_to_rest() {
  port_write_latch();
  line_set(kHeldLow, 0);
  line_set(kFrameGate, 1);
}

int clocked_read(int port_choice, const RadioModel& model) {
  return clocked_read(port_choice, model, TransferOptions{});
}

int clocked_read(int port_choice, const RadioModel& model, const TransferOptions& options) {
  return clocked_read_image(port_choice, model, options).end == TransferEnd::done ? 1 : 0;
}

int clocked_write(int port_choice, const RadioModel& model) {
  return clocked_write(port_choice, model, TransferOptions{});
}

int clocked_write(int port_choice, const RadioModel& model, const TransferOptions& options) {
  const TransferReport report = clocked_write_image(port_choice, model, options);
  // Esc before anything moved is no failure; a write cut by a signal is.
  if (report.end == TransferEnd::abandoned) return report.cut_by_signal ? 0 : 1;
  return report.end == TransferEnd::done ? 1 : 0;
}

TransferReport clocked_read_image(int port_choice, const RadioModel& model,
                                  const TransferOptions& options) {
  TransferReport report;
  const FrameLayout& layout = model.transfer.frames;
  std::optional<PortSession> held;
  PortSession* const port =
      start_transfer(held, report, port_choice, model.letter, options,
                     {"Power up the radio with the", "monitor button pressed in.  When",
                      "the busy light goes out, release", "the button.  When you are ready",
                      "to read the radio, press a key", "then immediately press and",
                      "release the monitor button."},
                     PortClaim::before_start_key);
  if (port == nullptr) return report;
  PortSession& session = *port;

  std::array<std::uint16_t, kMostFramesRead> bodies{};
  const auto [clocking, lost_edge] = run_timed(session, options, [&](ClockWatch& watch) {
    return receive_frames(layout, model.transfer.progress, bodies, watch, options.show_progress);
  });
  if (!close_transfer(session)) return report;
  if (clocking == Clocking::stopped_by_signal) {
    warning_line_clear();
    report.end = TransferEnd::abandoned;
    report.cut_by_signal = true;
    return report;
  }
  if (clocking != Clocking::done) {
    show_error(kRadioSilent);
    return report;
  }
  if (lost_edge) {
    show_error("ERROR: Read disturbed, read the radio again");
    report.end = TransferEnd::disturbed;
    return report;
  }

  // The dropped frames carry no memory; the frames after them carry the words in order.
  report.image.resize(model.image_size);
  const auto dropped = static_cast<std::size_t>(layout.dropped_frames);
  for (std::size_t word = 0; word < model.image_size / 2; ++word) {
    report.image[2 * word] = static_cast<std::uint8_t>(bodies[word + dropped] >> 8);
    report.image[2 * word + 1] = static_cast<std::uint8_t>(bodies[word + dropped] & 0xFF);
  }
  if (options.store_read_image && !store_read_image(options.read_image, report.image)) {
    show_error(kNoTempFile);  // the warning line stays on row 24
    return report;
  }
  warning_line_clear();
  if (options.say_complete) show_complete();
  report.end = TransferEnd::done;
  return report;
}

TransferReport clocked_write_image(int port_choice, const RadioModel& model,
                                   const TransferOptions& options) {
  TransferReport report;
  const FrameLayout& layout = model.transfer.frames;
  if (!take_image_to_write(report, options, model.image_size)) return report;
  std::optional<PortSession> held;
  PortSession* const port =
      start_transfer(held, report, port_choice, model.letter, options,
                     {"Power up the radio with the", "monitor button pressed in.  When",
                      "the busy light turns green for", "the second time, release the",
                      "button.  When you are ready to", layout.program_line,
                      "immediately press and release", "the monitor button."},
                     PortClaim::before_start_key);
  if (port == nullptr) return report;
  PortSession& session = *port;

  const auto [clocking, lost_edge] = run_timed(session, options, [&](ClockWatch& watch) {
    const Clocking sent =
        send_frames(layout, model.transfer.progress, report.image, watch, options.show_progress);
    // The radio sent another frame than the one due, or the write was cut: tell it the write
    // is off.
    if (sent == Clocking::wrong_frame || sent == Clocking::stopped_by_signal) {
      line_set(kHeldLow, 1);
    }
    return sent;
  });
  if (clocking == Clocking::done) line_set(kFrameGate, 1);
  if (!close_transfer(session)) return report;
  if (clocking == Clocking::stopped_by_signal) {
    report.end = TransferEnd::abandoned;
    report.cut_by_signal = true;  // the warning line stays: the radio may hold part of it
    return report;
  }
  if (clocking == Clocking::radio_silent) {
    show_error(kRadioSilent);
    return report;
  }
  // A frame number out of step after the PC was held up: the lost edge is the cause.
  if (lost_edge) {
    if (clocking == Clocking::done) warning_line_clear();
    show_error("ERROR: Write disturbed, program the radio again");
    report.end = TransferEnd::disturbed;
    return report;
  }
  if (clocking == Clocking::wrong_frame) return report;  // no message; the warning line stays
  warning_line_clear();
  if (options.say_complete) show_complete();
  report.end = TransferEnd::done;
  return report;
}

}  // namespace radiolink
