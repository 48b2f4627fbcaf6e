#pragma once

#include <cstdint>

#include "platform/port_io.h"
#include "radiolink/clock_watch.h"
#include "radiolink/line_recorder.h"

namespace radiolink {

// Output lines: bits of the data register.
constexpr std::uint8_t kLineD3 = 0x08;
constexpr std::uint8_t kLineD4 = 0x10;
constexpr std::uint8_t kLineD5 = 0x20;
constexpr std::uint8_t kLineD6 = 0x40;
// Input lines: bits of the status register, read as they stand (no inversion).
constexpr std::uint8_t kStatusError = 0x08;     // nERROR
constexpr std::uint8_t kStatusSelect = 0x10;    // SELECT
constexpr std::uint8_t kStatusPaperEnd = 0x20;  // PAPER END

// The radio's clock (on nERROR) must show an edge within this time, or the radio is taken as
// not answering.
constexpr std::uint64_t kClockBoundNs = 3'000'000'000;

// Port registers by PortChoice and the setup's port name that chooses them ("ALTRNATE" is
// spelled so). The DOS names have fixed addresses; the BIOS printer-port table is not consulted.
// Choices 1 and 4 address the same registers. PARPORT0 to PARPORT3 name the kernel's
// /dev/parportN, wherever the card sits (a PCIe card at D010, say): their registers are at the
// address the kernel gives when the port opens. FT232H is an FTDI MPSSE adapter on USB (which
// one: varnholt.toml's [port] settings), whose port answers at 0378 and 0379.
struct PortAddresses {
  int choice;
  const char* name;
  std::uint16_t data_port;
  std::uint16_t status_port;
  int kernel_port = -1;  // N of PARPORTn
  bool adapter = false;  // the USB adapter
};
// clang-format off
inline constexpr PortAddresses kPortAddresses[] = {
    {1, "STANDARD LPT1", 0x378, 0x379},
    {2, "STANDARD LPT2", 0x278, 0x279},
    {3, "ALTRNATE LPT1", 0x3BC, 0x3BD},
    {4, "ALTRNATE LPT2", 0x378, 0x379},
    {5, "PARPORT0", 0, 0, 0},
    {6, "PARPORT1", 0, 0, 1},
    {7, "PARPORT2", 0, 0, 2},
    {8, "PARPORT3", 0, 0, 3},
    {9, "FT232H", 0x378, 0x379, -1, true},
};
// clang-format on
// The row of a choice; any value outside 1 to 9 counts as 1.
const PortAddresses& port_addresses(int choice);

// The port of the transfer under way: its registers, the copy of the output byte (the data
// register is never read back) and the port it reaches them through.
struct LinkPort {
  std::uint16_t data_port = 0;
  std::uint16_t status_port = 0;
  std::uint16_t control_port = 0;  // never written
  std::uint16_t out_latch = 0;     // low 8 bits used
  int kernel_port = -1;            // N of PARPORTn, -1 for a DOS name
  bool adapter = false;            // the setup's FT232H
  platform::PortIo* io = nullptr;
  // While a clocked transfer runs: every look at the clock line is timed for it.
  ClockWatch* watch = nullptr;
  // While a transfer's lines are recorded: every latch write and status read goes to it, timed
  // by the port's clock.
  LineRecorder* recorder = nullptr;
};

// The program's one link port.
LinkPort& link_port();

// The link port's lines go to `recorder` while this lives (the transfers open and close their
// port sessions inside it); the recorder that was there before comes back afterwards.
class LinesRecorded {
 public:
  explicit LinesRecorded(LineRecorder* recorder) : before_(link_port().recorder) {
    link_port().recorder = recorder;
  }
  ~LinesRecorded() { link_port().recorder = before_; }
  LinesRecorded(const LinesRecorded&) = delete;
  LinesRecorded& operator=(const LinesRecorded&) = delete;

 private:
  LineRecorder* before_;
};

// Sets the addresses of the choice (for PARPORTn the kernel's base address of the port, 0 when
// the kernel has no such port) and clears the latch; writes nothing to the port. The port I/O
// attached to the link stays as it is.
void port_open(int choice);
// Writes the latch to the data register.
void port_write_latch();
// Level 1 sets the lines of the mask, any other level clears them; the whole latch is written,
// also when nothing changed.
void line_set(std::uint8_t mask, int level);
// One read of the status register: 1 if a bit of the mask is set, else 0.
int line_get(std::uint8_t mask);

// Waits for the radio's clock to be high after being low: reads while it is high, then while it
// is low, and returns at the first read that sees it high again. False when the clock stayed
// in one state for kClockBoundNs.
bool wait_clock_edge();
// Reads the status register until the radio's clock is low. False as wait_clock_edge.
bool wait_clock_low();

// A short pause of at least one microsecond (the EEPROM's clock high and low times).
void bit_delay();

// Busy-waits at least n milliseconds by the port's monotonic clock and returns loops_per_ms.
// The first call, and every call with n = 0, calibrates the counting loop first: its turns,
// each a look at the tick counter, in one millisecond.
std::uint32_t delay_ms(std::uint32_t n);
// Turns of the counting loop per millisecond found by the last calibration; 0 before the first.
std::uint32_t loops_per_ms();

// Waits until the tick counter has advanced by n (across midnight too) and returns the ticks
// elapsed, low 16 bits.
std::uint16_t wait_ticks(std::uint16_t n);

}  // namespace radiolink
