#pragma once

// The lines of each kind of link by their roles, as a capture names its wires: the 'M' radio's
// EEPROM (cs, sk, di, do and the pass marker) and the link a 'P' or 'S' radio clocks (its clock
// and data, the PC's data, the frame gate and D3, raised when a write is called off).

#include <cstdint>
#include <span>
#include <string_view>

#include "personality/radio_model.h"
#include "radiolink/line_recorder.h"
#include "radiolink/link_port.h"

namespace radiolink {

struct CaptureWire {
  std::string_view name;
  LineSource source;
  std::uint8_t bit;
};

// The EEPROM transfer drives and reads these lines (eeprom_transfer.cpp).
inline constexpr CaptureWire kEepromWires[] = {
    {"cs", LineSource::latch, kLineD3},   {"sk", LineSource::latch, kLineD4},
    {"di", LineSource::latch, kLineD5},   {"do", LineSource::status, kStatusSelect},
    {"pass", LineSource::latch, kLineD6},
};
// The clocked transfer drives and reads these lines (clocked_transfer.cpp).
inline constexpr CaptureWire kClockedWires[] = {
    {"clock", LineSource::status, kStatusError},
    {"radio_data", LineSource::status, kStatusPaperEnd},
    {"pc_data", LineSource::latch, kLineD5},
    {"gate", LineSource::latch, kLineD6},
    {"d3", LineSource::latch, kLineD3},
};

// The wires of the model's link.
inline std::span<const CaptureWire> capture_wires(const personality::RadioModel& model) {
  if (model.transfer.kind == personality::TransferKind::eeprom) return kEepromWires;
  return kClockedWires;
}

// The bits of one register that the wires take.
inline std::uint8_t wire_bits(std::span<const CaptureWire> wires, LineSource source) {
  std::uint8_t bits = 0;
  for (const CaptureWire& wire : wires) {
    if (wire.source == source) bits |= wire.bit;
  }
  return bits;
}

}  // namespace radiolink
