#pragma once

// A recording of a transfer's lines as a Value Change Dump (IEEE 1364), the file that PulseView,
// GTKWave and sigrok-cli read: one wire per line, named by its role, and a change record only
// where a wire changed. Time 0 is the first change recorded; the timescale is the coarsest of
// 1 us, 100 ns, 10 ns and 1 ns at which every change keeps its exact time (a lock-step simulated
// radio's whole microseconds give 1 us, which keeps the file quick to decode). A wire stands at
// its register's first value from time 0; a register never written or read leaves its wires 'x'.
// The file ends a thousandth of its length after the last change. A recording over an adapter
// says in its header that its times are the order of the chip's commands.

#include <span>
#include <string>
#include <string_view>

#include "radiolink/capture_wires.h"
#include "radiolink/line_recorder.h"

namespace radiolink {

// The file's text. `comment` (one line) goes into its header; a recording that reached its
// bound says so there and where it stopped.
std::string vcd_text(const LineRecorder& recorder, std::span<const CaptureWire> wires,
                     std::string_view comment);

}  // namespace radiolink
