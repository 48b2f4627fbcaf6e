#pragma once

// What a transfer did on the cable, as a logic analyser would have seen it: every write of the
// output latch and every read of the status register, with its time, kept where a line changed.
// The memory is set aside whole when the recorder is made (before the transfer's timed stretch)
// and nothing is allocated while it records; a recording that reaches its bound stops there and
// says so (a radio that clocks on for minutes must not fill the memory or the disk).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace radiolink {

// About ten times the changes of the longest transfer ('M' with its backup pass, the write and
// the verify pass): 4 MiB of memory, and a file of a few MiB at most.
inline constexpr std::size_t kMostLineChanges = 262'144;

// Over an FT232H-class adapter the chip reports no time of its own: each of its commands that
// sets the lines or waits for the radio's clock takes one step of this after the one before.
inline constexpr std::uint64_t kCommandStepNs = 1'000;

enum class LineSource : std::uint8_t { latch, status };

// One change: the lines of one register (only the bits being recorded) from `ns` on.
struct LineChange {
  std::uint64_t ns;
  LineSource source;
  std::uint8_t lines;
};

class LineRecorder {
 public:
  // Records the bits of `latch_bits` of the output latch and of `status_bits` of the status
  // register; the others are never looked at.
  LineRecorder(std::uint8_t latch_bits, std::uint8_t status_bits,
               std::size_t most_changes = kMostLineChanges);

  // The latch was written with `value` at `ns`.
  void latch_written(std::uint64_t ns, std::uint8_t value) {
    last_latch_ns_ = ns;
    latch_since_status_ = true;
    note(LineSource::latch, ns, value);
  }
  // The status register read `value` at `ns`. A change came somewhere between the PC's last
  // status read and this one: when the PC wrote the latch in that span the change is kept at
  // that write (where the chip's or radio's answer to it is due, and where a decoder looks for
  // it, as it would on a logic analyser's recording), otherwise at the read.
  void status_read(std::uint64_t ns, std::uint8_t value) {
    note(LineSource::status, latch_since_status_ ? last_latch_ns_ : ns, value);
    latch_since_status_ = false;
  }
  // Whether a read of `value` would be a change (the link port reads the clock only then)...
  bool status_changes(std::uint8_t value) const {
    return (value & status_bits_) != last_status_ || !status_seen_;
  }
  // ... and a read that changed nothing.
  void status_unchanged() { latch_since_status_ = false; }
  // The status register stood at `value` from `ns` on, as an adapter's chip saw it (the end of
  // a wait for the clock, a read of its pins): kept at that time.
  void status_at(std::uint64_t ns, std::uint8_t value) {
    note(LineSource::status, ns, value);
    latch_since_status_ = false;
  }

  // Over an adapter: the times are the order of the chip's commands from here on, the chip
  // named in the file. The time of the chip's last command, and of its next (one step later).
  void time_by_commands(const char* chip) { adapter_chip_ = chip; }
  const char* adapter_chip() const { return adapter_chip_; }
  std::uint64_t command_ns() const { return command_ns_; }
  std::uint64_t next_command_ns() { return command_ns_ += kCommandStepNs; }
  // The chip's own clock went on for `ns` (the serial engine's bits).
  std::uint64_t clocked_ns(std::uint64_t ns) { return command_ns_ += ns; }

  std::span<const LineChange> changes() const { return {changes_.data(), count_}; }
  // True once a change had to be dropped at the bound: the recording ends there.
  bool full() const { return full_; }
  // The most changes it keeps.
  std::size_t bound() const { return changes_.size(); }
  std::uint8_t latch_bits() const { return latch_bits_; }
  std::uint8_t status_bits() const { return status_bits_; }

 private:
  void note(LineSource source, std::uint64_t ns, std::uint8_t value);

  std::uint8_t latch_bits_;
  std::uint8_t status_bits_;
  std::uint8_t last_latch_ = 0;
  std::uint8_t last_status_ = 0;
  bool latch_seen_ = false;
  bool status_seen_ = false;
  bool full_ = false;
  bool latch_since_status_ = false;
  std::uint64_t last_latch_ns_ = 0;
  const char* adapter_chip_ = nullptr;  // null: the times are the port's clock
  std::uint64_t command_ns_ = 0;
  std::vector<LineChange> changes_;
  std::size_t count_ = 0;
};

}  // namespace radiolink
