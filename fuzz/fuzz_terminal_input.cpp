// The terminal's key and mouse decoder on any bytes a terminal (or a line noise) may send: every
// decode step uses at least one byte and no more than it was given, a silent terminal leaves
// nothing unfinished, and every mouse report lands on the screen.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/terminal_input.h"
#include "platform/video_cells.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace platform;
  const std::span<const std::uint8_t> bytes(data, size);
  for (bool more_may_come : {true, false}) {
    MouseState mouse{};
    std::size_t at = 0;
    while (at < bytes.size()) {
      const DecodedInput decoded = decode_input(bytes.subspan(at), more_may_come);
      if (decoded.kind == DecodedInput::Kind::nothing) __builtin_trap();
      if (decoded.kind == DecodedInput::Kind::incomplete) {
        // Only the end of the bytes can be the start of a sequence still to come.
        if (!more_may_come || decoded.length != bytes.size() - at) __builtin_trap();
        break;
      }
      // A step that makes no progress would hang the console's read loop.
      if (decoded.length == 0 || decoded.length > bytes.size() - at) __builtin_trap();
      if (decoded.kind == DecodedInput::Kind::mouse) {
        mouse = apply_mouse_report(mouse, decoded.mouse);
        if (mouse.x < 0 || mouse.x >= kScreenCols * kMouseUnitsPerCell || mouse.y < 0 ||
            mouse.y >= kScreenRows * kMouseUnitsPerCell)
          __builtin_trap();
      }
      at += decoded.length;
    }
  }
  return 0;
}
