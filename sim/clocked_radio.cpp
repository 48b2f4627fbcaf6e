#include "sim/clocked_radio.h"

namespace sim {
namespace {

// Lines of the clocked link.
constexpr std::uint8_t kClockLine = 0x08;  // status: the radio's clock
constexpr std::uint8_t kDataLine = 0x20;   // status: the radio's data; data register: the PC's
constexpr std::uint8_t kFrameGate = 0x40;  // data register: low while the PC sends a body

constexpr int kBodyBits = 16;
constexpr int kHeaderGapClocks = 54;

struct FrameFormat {
  int lead_in_clocks;
  int head_bits;
  int words;
  int frames_sent;  // on a read, frames 0 and 1 carry nothing
};
constexpr FrameFormat kLong{55, 10, 80, 82};
constexpr FrameFormat kShort{50, 8, 64, 66};

const FrameFormat& format_of(FrameLength frames) {
  return frames == FrameLength::long_frames ? kLong : kShort;
}

}  // namespace

ClockedRadio::ClockedRadio(FrameLength frames, std::vector<std::uint8_t> memory,
                           ClockedRadioSettings settings)
    : frames_(frames), memory_(std::move(memory)), settings_(std::move(settings)) {
  memory_.resize(static_cast<std::size_t>(words()) * 2);
}

int ClockedRadio::head_bits() const {
  return format_of(frames_).head_bits;
}

int ClockedRadio::words() const {
  return format_of(frames_).words;
}

std::uint16_t ClockedRadio::head_of(int frame) const {
  if (settings_.frame_head) return settings_.frame_head(frame);
  return static_cast<std::uint16_t>(frame & ((1 << head_bits()) - 1));
}

std::uint8_t ClockedRadio::status() const {
  return static_cast<std::uint8_t>((clock_high_ ? kClockLine : 0) | (data_bit_ ? kDataLine : 0));
}

void ClockedRadio::step(std::uint8_t pc_lines) {
  if (!clocking_) return;
  if (clock_high_) {
    clock_high_ = false;
    data_bit_ = bit_for_clock();
  } else {
    clock_high_ = true;
    rising_edge(pc_lines);
  }
}

int ClockedRadio::bit_for_clock() const {
  if (stage_ != Stage::frame) return 0;
  const int clock = clock_in_stage_;
  if (clock >= 1 && clock <= head_bits()) return (head_of(frame_) >> (head_bits() - clock)) & 1;
  const int body_bit = clock - head_bits() - 1;
  if (body_bit < 0 || body_bit >= kBodyBits) return 0;
  if (mode_ != Mode::sending || frame_ < 2) return 0;
  const std::size_t word = static_cast<std::size_t>(frame_ - 2);
  const unsigned value = memory_[2 * word] * 256u + memory_[2 * word + 1];
  return static_cast<int>((value >> (kBodyBits - 1 - body_bit)) & 1);
}

void ClockedRadio::rising_edge(std::uint8_t pc_lines) {
  ++rising_edges_;
  if (stage_ == Stage::frame) {
    const int body_bit = clock_in_stage_ - head_bits() - 1;
    const bool pc_sends = (pc_lines & kFrameGate) == 0;
    if (body_bit >= 0 && body_bit < kBodyBits && pc_sends) {
      body_ = static_cast<std::uint16_t>(body_ * 2 + ((pc_lines & kDataLine) != 0 ? 1 : 0));
      ++body_bits_taken_;
    }
  }
  next_clock();
}

void ClockedRadio::next_clock() {
  if (stage_ == Stage::idle) return;
  ++clock_in_stage_;
  const bool stage_over =
      (stage_ == Stage::lead_in && clock_in_stage_ == format_of(frames_).lead_in_clocks) ||
      (stage_ == Stage::header_gap && clock_in_stage_ == kHeaderGapClocks);
  if (stage_over) {
    stage_ = Stage::frame;
    frame_ = 0;
    clock_in_stage_ = 0;
    body_ = 0;
    body_bits_taken_ = 0;
  } else if (stage_ == Stage::frame && clock_in_stage_ == frame_clocks()) {
    end_frame();
  }
}

void ClockedRadio::end_frame() {
  if (mode_ == Mode::undecided) {
    mode_ = body_bits_taken_ > 0 ? Mode::taking : Mode::sending;
    if (mode_ == Mode::taking && frames_ == FrameLength::long_frames) {
      // The header frame, then the idle clocks before the words.
      header_word_ = body_;
      stage_ = Stage::header_gap;
      clock_in_stage_ = 0;
      return;
    }
  }
  if (mode_ == Mode::taking && body_bits_taken_ == kBodyBits) {
    const std::size_t word = static_cast<std::size_t>(frame_);
    const bool bad_cell = settings_.wrong_word == frame_;
    memory_[2 * word] = static_cast<std::uint8_t>(body_ >> 8);
    memory_[2 * word + 1] = static_cast<std::uint8_t>((body_ & 0xFF) ^ (bad_cell ? 1 : 0));
    ++words_taken_;
  }
  const int frames_in_run = mode_ == Mode::taking ? words() : format_of(frames_).frames_sent;
  if (frame_ + 1 >= frames_in_run) {
    stage_ = Stage::idle;
    return;
  }
  ++frame_;
  clock_in_stage_ = 0;
  body_ = 0;
  body_bits_taken_ = 0;
}

}  // namespace sim
