#include "radiolink/clocked_transfer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/port_io.h"
#include "radiolink/adapter_clocked_transfer.h"
#include "radiolink/adapter_pipeline.h"
#include "radiolink/clocked_frames.h"
#include "radiolink/link_port.h"
#include "radiolink/port_session.h"
#include "radiolink/temp_files.h"
#include "radiolink/transfer_signal.h"
#include "radiolink/transfer_steps.h"
#include "radiolink/transfer_window.h"

namespace radiolink {
namespace {

using personality::FrameLayout;
using personality::RadioModel;

// The most frames any model clocks on a read.
constexpr int kMostFramesRead = 82;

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

// The frames over the port, or over an adapter's engine when the port is one.
Clocking run_frames(PortSession& session, const ClockedFrames& frames, ClockWatch& watch,
                    const FrameHandler& handler, bool heads_checked) {
  platform::MpsseDevice* const adapter = session.io().mpsse();
  if (adapter == nullptr) return run_frames_on_port(frames, watch, handler);
  bool lost_edge = false;
  const Clocking clocking =
      run_frames_on_adapter(*adapter, frames, handler, heads_checked, lost_edge);
  if (lost_edge) watch.engine_lost_edge();
  return clocking;
}

Clocking receive_frames(PortSession& session, const FrameLayout& layout, ProgressScale scale,
                        std::array<std::uint16_t, kMostFramesRead>& bodies, ClockWatch& watch,
                        bool show_progress) {
  FrameHandler handler;
  handler.took_head = [&](std::size_t frame, const std::vector<std::uint16_t>& values) {
    bodies[frame] = values[1];
    return true;
  };
  handler.frame_done = [&](std::size_t frame) {
    const int counted = static_cast<int>(frame) - layout.dropped_frames;
    if (counted >= 0 && show_progress) progress_show(counted, scale);
  };
  return run_frames(session, read_frames(layout), watch, handler, false);
}

Clocking send_frames(PortSession& session, const FrameLayout& layout, ProgressScale scale,
                     const std::vector<std::uint8_t>& image, ClockWatch& watch,
                     bool show_progress) {
  // A long-frame radio's header frame comes first and carries no frame number.
  const int header = layout.header_frame ? 1 : 0;
  FrameHandler handler;
  handler.took_head = [&](std::size_t frame, const std::vector<std::uint16_t>& values) {
    const int word = static_cast<int>(frame) - header;
    return word < 0 || !layout.head_carries_frame_number || (values[0] & 0x3F) == word;
  };
  handler.frame_done = [&](std::size_t frame) {
    const int word = static_cast<int>(frame) - header;
    if (word >= 0 && show_progress) progress_show(word, scale);
  };
  return run_frames(session, write_frames(layout, image), watch, handler,
                    layout.head_carries_frame_number);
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

// What a clocked stretch that ended without the frames says, taken while the port is open.
std::string silence_message(PortSession& session, Clocking clocking) {
  platform::MpsseDevice* const adapter = session.io().mpsse();
  if (clocking == Clocking::adapter_silent && adapter != nullptr) {
    return adapter_silent_message(*adapter);
  }
  return kRadioSilent;
}

// An adapter whose buffers cannot hold the frames: the window closed and the port released, then
// said. True when so.
bool adapter_refused(PortSession& session, const ClockedFrames& frames) {
  platform::MpsseDevice* const adapter = session.io().mpsse();
  if (adapter == nullptr || adapter_holds_frames(adapter->chip(), frames)) return false;
  const std::string message = adapter_too_small_message(adapter->chip());
  if (close_transfer(session)) show_error(message);
  return true;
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
  if (adapter_refused(session, read_frames(layout))) return report;

  std::array<std::uint16_t, kMostFramesRead> bodies{};
  const auto [clocking, lost_edge] = run_timed(session, options, [&](ClockWatch& watch) {
    return receive_frames(session, layout, model.transfer.progress, bodies, watch,
                          options.show_progress);
  });
  const std::string silence = silence_message(session, clocking);
  if (!close_transfer(session)) return report;
  if (clocking == Clocking::stopped_by_signal) {
    warning_line_clear();
    report.end = TransferEnd::abandoned;
    report.cut_by_signal = true;
    return report;
  }
  if (clocking != Clocking::done) {
    show_error(silence);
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
  if (adapter_refused(session, write_frames(layout, report.image))) return report;

  const auto [clocking, lost_edge] = run_timed(session, options, [&](ClockWatch& watch) {
    const Clocking sent = send_frames(session, layout, model.transfer.progress, report.image, watch,
                                      options.show_progress);
    // The radio sent another frame than the one due, or the write was cut: tell it the write
    // is off.
    if (sent == Clocking::wrong_frame || sent == Clocking::stopped_by_signal) {
      line_set(kHeldLow, 1);
    }
    return sent;
  });
  if (clocking == Clocking::done) line_set(kFrameGate, 1);
  const std::string silence = silence_message(session, clocking);
  if (!close_transfer(session)) return report;
  if (clocking == Clocking::stopped_by_signal) {
    report.end = TransferEnd::abandoned;
    report.cut_by_signal = true;  // the warning line stays: the radio may hold part of it
    return report;
  }
  if (clocking == Clocking::radio_silent || clocking == Clocking::adapter_silent) {
    show_error(silence);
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
