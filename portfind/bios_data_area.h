#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace portfind {

// The BIOS keeps the base I/O address of each port in a table at the start of its data area
// (segment 0x0040, physical 0x400): four serial ports, then the printer ports, each a 16-bit
// little-endian word. A word of 0 means the BIOS found no such port. We report COM 1 to COM 4,
// LPT 1 and LPT 2, which are the first 12 bytes.
inline constexpr std::size_t kPortTableSize = 12;
inline constexpr std::uint64_t kPortTablePhysicalAddress = 0x400;

using PortTable = std::array<std::uint8_t, kPortTableSize>;

// Where the port table's bytes come from: the machine's own BIOS data area, a table rebuilt from
// what the kernel reports, or a test.
class BiosDataArea {
 public:
  virtual ~BiosDataArea() = default;
  // One byte of the port table; offsets past its end read as 0.
  virtual std::uint8_t read_byte(std::size_t offset) const = 0;
};

// A port table held in memory.
class FixedBiosDataArea final : public BiosDataArea {
 public:
  explicit FixedBiosDataArea(const PortTable& table) : table_(table) {}
  std::uint8_t read_byte(std::size_t offset) const override {
    return offset < table_.size() ? table_[offset] : 0;
  }

 private:
  PortTable table_;
};

}  // namespace portfind
