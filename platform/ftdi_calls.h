#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// One FTDI chip on USB as the listing finds it, before it is opened.
struct FtdiFound {
  std::uint16_t product = 0;     // USB product id (vendor 0403)
  std::uint16_t bcd_device = 0;  // the chip's release, which tells an FT2232H from an FT2232D
  std::uint8_t bus = 0;
  std::uint8_t address = 0;
  // The strings need the device opened for a moment; without the right to open it they stay
  // empty and strings_read is false.
  bool strings_read = false;
  std::string serial;
  std::string description;
};

// The few calls of libftdi1 that opening an adapter and talking to it need, one context at a
// time, so that every step and its failure can be tried without a board. Return values are
// libftdi's: 0 or a count for success, negative for a failure, whose words error_text() gives.
// The real one (make_libftdi_calls) closes the device and frees the context when destroyed.
class FtdiCalls {
 public:
  virtual ~FtdiCalls() = default;

  // Every chip with one of these product ids of FTDI's vendor id, in the bus's order.
  virtual int find_all(std::span<const std::uint16_t> products, std::vector<FtdiFound>& found) = 0;
  // Which interface (1 = A ... 4 = D) the next open() takes; before open().
  virtual int set_interface(int interface) = 0;
  // Opens the index-th chip of the last find_all, detaching the kernel's ftdi_sio driver from
  // the interface (and giving it back at close). libftdi: -4 the device could not be opened
  // and -8 "inappropriate permissions" (no right to it), -3 and -5 its configuration or
  // interface could not be claimed (a driver still holds it).
  virtual int open(std::size_t index) = 0;
  virtual int usb_reset() = 0;
  virtual int set_latency_timer(std::uint8_t milliseconds) = 0;
  virtual int set_bitmode(std::uint8_t directions, std::uint8_t mode) = 0;
  // Empties the chip's buffers both ways.
  virtual int purge() = 0;
  // The bytes written, or a failure.
  virtual int write(std::span<const std::uint8_t> bytes) = 0;
  // The bytes that came within the chip's latency period (0 when none), or a failure.
  virtual int read(std::span<std::uint8_t> bytes) = 0;
  virtual std::string error_text() = 0;
};

// libftdi's bit modes that the adapter uses.
inline constexpr std::uint8_t kBitmodeReset = 0x00;
inline constexpr std::uint8_t kBitmodeMpsse = 0x02;

// A fresh libftdi context; null when libftdi cannot make one (no memory, no libusb).
std::unique_ptr<FtdiCalls> make_libftdi_calls();

}  // namespace platform
