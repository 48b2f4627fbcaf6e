#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace portfind {

// An FTDI chip on USB that varnholt's port FT232H can use (or refuses by name).
struct UsbAdapter {
  std::uint16_t product = 0;     // USB product id; the vendor id is FTDI's 0403
  std::uint16_t bcd_device = 0;  // the chip's release: tells an FT2232H from an FT2232C/D
  std::uint8_t bus = 0;
  std::uint8_t address = 0;
  bool serial_read = false;      // false: no right to open it for its strings
  std::string serial;
};

struct AdapterListing {
  std::vector<UsbAdapter> adapters;
  std::string error;  // why USB could not be listed; empty when it was
};

// The FT232H (0403:6014), FT2232H and FT2232C/D (0403:6010) and FT4232H (0403:6011) chips on
// this machine's USB, through libftdi1.
AdapterListing list_usb_adapters();

// The report's part for them: one line per chip with its USB id, name, serial and the
// interfaces whose MPSSE engine varnholt can use.
std::string adapter_report(const AdapterListing& listing);

}  // namespace portfind
