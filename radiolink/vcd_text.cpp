#include "radiolink/vcd_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace radiolink {
namespace {

struct Timescale {
  std::uint64_t ns;
  const char* text;
};
constexpr std::array<Timescale, 4> kTimescales{{
    {1000, "1 us"},
    {100, "100 ns"},
    {10, "10 ns"},
    {1, "1 ns"},
}};

// The coarsest timescale at which every change's time from the first is a whole number.
const Timescale& timescale_of(std::span<const LineChange> changes) {
  for (const Timescale& scale : kTimescales) {
    bool whole = true;
    for (const LineChange& change : changes) {
      if ((change.ns - changes.front().ns) % scale.ns != 0) {
        whole = false;
        break;
      }
    }
    if (whole) return scale;
  }
  return kTimescales.back();
}

// One letter each, from 'a': '#' and '$' would read as a time and a keyword.
char identifier(std::size_t wire) {
  return static_cast<char>('a' + wire);
}

// A comment may not hold "$end"; a line of its own.
std::string comment_text(std::string_view text) {
  std::string out;
  for (const char c : text) out += (c == '$' || c == '\n' || c == '\r') ? ' ' : c;
  return out;
}

}  // namespace

std::string vcd_text(const LineRecorder& recorder, std::span<const CaptureWire> wires,
                     std::string_view comment) {
  const std::span<const LineChange> changes = recorder.changes();
  const Timescale& scale = changes.empty() ? kTimescales.front() : timescale_of(changes);
  const std::uint64_t first_ns = changes.empty() ? 0 : changes.front().ns;
  const auto time_of = [&](const LineChange& change) { return (change.ns - first_ns) / scale.ns; };

  std::string text;
  text += "$comment " + comment_text(comment) + " $end\n";
  if (recorder.adapter_chip() != nullptr) {
    text += std::string("$comment over the ") + recorder.adapter_chip() +
            " adapter: times are the order of the chip's commands (1 us each), not the radio's"
            " time; only the bits of its serial engine keep their times, and its clocking with"
            " cs low (a timed pause) only its length $end\n";
  }
  if (recorder.full() && !changes.empty()) {
    text += "$comment the recording reached its bound of " + std::to_string(recorder.bound()) +
            " changes and stops at #" + std::to_string(time_of(changes.back())) + " $end\n";
  }
  text += "$version varnholt $end\n";
  text += std::string("$timescale ") + scale.text + " $end\n";
  text += "$scope module varnholt $end\n";
  for (std::size_t wire = 0; wire < wires.size(); ++wire) {
    text += "$var wire 1 ";
    text += identifier(wire);
    text += ' ';
    text += wires[wire].name;
    text += " $end\n";
  }
  text += "$upscope $end\n$enddefinitions $end\n";

  // Each wire's value as written so far. A wire stands at its register's first value from time
  // 0: an unknown 'x' before the first status read would be taken for 0 by sigrok, and the
  // clock's first reading high for a rising edge that the PC never counted.
  std::vector<char> shown(wires.size(), 'x');
  int latch = -1;
  int status = -1;
  for (const LineChange& change : changes) {
    int& lines = change.source == LineSource::latch ? latch : status;
    if (lines < 0) lines = change.lines;
    if (latch >= 0 && status >= 0) break;
  }
  // The changes of one time, with the wires that changed at it.
  const auto wire_value = [&](const CaptureWire& wire) {
    const int lines = wire.source == LineSource::latch ? latch : status;
    if (lines < 0) return 'x';
    return (lines & wire.bit) != 0 ? '1' : '0';
  };
  bool first = true;
  std::size_t at = 0;
  while (at < changes.size()) {
    const std::uint64_t time = time_of(changes[at]);
    for (; at < changes.size() && time_of(changes[at]) == time; ++at) {
      (changes[at].source == LineSource::latch ? latch : status) = changes[at].lines;
    }
    std::string changed;
    for (std::size_t wire = 0; wire < wires.size(); ++wire) {
      const char value = wire_value(wires[wire]);
      if (!first && value == shown[wire]) continue;
      shown[wire] = value;
      changed += value;
      changed += identifier(wire);
      changed += '\n';
    }
    if (first) {
      text += '#';
      text += std::to_string(time);
      text += "\n$dumpvars\n";
      text += changed;
      text += "$end\n";
      first = false;
    } else if (!changed.empty()) {
      text += '#';
      text += std::to_string(time);
      text += '\n';
      text += changed;
    }
  }
  // The end, a thousandth of the length (one step at least) after the last change, so that a
  // reader sees that change take effect: sigrok makes no sample of a change at the very end,
  // nor of one within its last sample when it is told to downsample.
  if (!changes.empty()) {
    const std::uint64_t last = time_of(changes.back());
    text += '#';
    text += std::to_string(last + std::max<std::uint64_t>(1, last / 1000));
    text += '\n';
  }
  return text;
}

}  // namespace radiolink
