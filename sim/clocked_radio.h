#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace sim {

// 'S' radios clock long frames (10 head bits, 80 words), 'P' radios short ones (8 head bits,
// 64 words).
enum class FrameLength { long_frames, short_frames };

struct ClockedRadioSettings {
  // The head the radio sends on frame n; empty: n in the head's bits. (A 'P' radio's head
  // carries the frame number in its low 6 bits; tests change the bits above, or the number.)
  std::function<std::uint16_t(int frame)> frame_head;
  // False: the radio is not in its programming mode (or not there) and never clocks.
  bool in_programming_mode = true;
  // A word that a write does not take as sent: the radio keeps it with its low bit flipped (a
  // bad cell), so that a read afterwards differs there.
  std::optional<int> wrong_word;
};

// A 'P' or 'S' radio in its programming mode, as the PC sees it on the cable: once the monitor
// button is pressed it clocks the lead-in and then frames, each a start clock, the head bits,
// 16 body bits and an end clock. It puts its bits out while its clock is low and takes the PC's
// bit at the rising edge. When the PC holds the frame gate low through the body of the first
// frame, the radio takes a write: a long-frame radio takes that body as the header, clocks 54
// idle clocks and then takes its 80 words in frames 0 to 79; a short-frame radio takes its 64
// words in frames 0 to 63. Otherwise it sends its memory: frames 0 and 1 carry nothing, frame
// n + 2 carries word n. Afterwards it goes on clocking idle clocks.
//
// The radio itself keeps no time: the port that carries it calls step() for every half period
// of its clock, in simulated time or in real time.
class ClockedRadio {
 public:
  enum class Mode { undecided, sending, taking };

  ClockedRadio(FrameLength frames, std::vector<std::uint8_t> memory,
               ClockedRadioSettings settings = {});

  // The lines the radio drives, as the status register shows them: clock 0x08, data 0x20.
  std::uint8_t status() const;

  void press_monitor_button() { clocking_ = settings_.in_programming_mode; }
  bool clocking() const { return clocking_; }

  // The next half period: the clock falls (and the radio puts out the bit of the new clock) or
  // rises (and the radio takes the PC's bit from the data register's lines). Does nothing
  // before the monitor button is pressed.
  void step(std::uint8_t pc_lines);

  const std::vector<std::uint8_t>& memory() const { return memory_; }
  FrameLength frames() const { return frames_; }
  Mode mode() const { return mode_; }
  // Rising edges of the radio's clock since the button was pressed.
  std::uint64_t rising_edges() const { return rising_edges_; }
  // True once the lead-in and all frames of the read or write have been clocked.
  bool finished() const { return stage_ == Stage::idle; }
  // The body of a long-frame write's header frame.
  std::optional<std::uint16_t> header_word() const { return header_word_; }
  int words_taken() const { return words_taken_; }

 private:
  enum class Stage { lead_in, frame, header_gap, idle };

  int head_bits() const;
  int words() const;
  int frame_clocks() const { return 1 + head_bits() + 16 + 1; }
  std::uint16_t head_of(int frame) const;
  int bit_for_clock() const;
  void rising_edge(std::uint8_t pc_lines);
  void next_clock();
  void end_frame();

  FrameLength frames_;
  std::vector<std::uint8_t> memory_;
  ClockedRadioSettings settings_;

  bool clocking_ = false;
  bool clock_high_ = true;  // the clock rests high
  int data_bit_ = 0;

  Stage stage_ = Stage::lead_in;
  int clock_in_stage_ = 0;  // the clock within the lead-in, the gap or the frame
  int frame_ = 0;
  Mode mode_ = Mode::undecided;
  std::uint16_t body_ = 0;
  int body_bits_taken_ = 0;
  std::optional<std::uint16_t> header_word_;
  int words_taken_ = 0;
  std::uint64_t rising_edges_ = 0;
};

}  // namespace sim
