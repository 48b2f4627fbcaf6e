#include <cstdio>

#include "portfind/usb_adapters.h"

namespace portfind {
namespace {

// The chips by product id and release, as their datasheets tell them apart, and what
// varnholt's port FT232H can do with each.
struct ChipRow {
  std::uint16_t product;
  std::uint16_t lowest_bcd_device;
  const char* name;
  const char* use;
};

// clang-format off
constexpr ChipRow kChips[] = {
    {0x6014, 0x0000, "FT232H",  "interface A"},
    {0x6010, 0x0700, "FT2232H", "interfaces A, B"},
    {0x6010, 0x0000, "FT2232D", "interface A, for an M radio only"},
    {0x6011, 0x0000, "FT4232H", "interfaces A, B (C, D have no MPSSE)"},
};
// clang-format on

const ChipRow* chip_of(const UsbAdapter& adapter) {
  for (const ChipRow& row : kChips) {
    if (row.product == adapter.product && adapter.bcd_device >= row.lowest_bcd_device) return &row;
  }
  return nullptr;
}

}  // namespace

std::string adapter_report(const AdapterListing& listing) {
  std::string out = "\nUSB pin adapters (varnholt's port FT232H):\n\n";
  if (!listing.error.empty()) return out + "    cannot list USB: " + listing.error + "\n";
  if (listing.adapters.empty()) return out + "    none found\n";
  for (const UsbAdapter& adapter : listing.adapters) {
    const ChipRow* row = chip_of(adapter);
    const std::string serial =
        adapter.serial_read ? (adapter.serial.empty() ? "(none)" : adapter.serial) : "?";
    char line[160];
    std::snprintf(line, sizeof line, "    0403:%04X  %-7s  serial %-16s  %s\n", adapter.product,
                  row != nullptr ? row->name : "?", serial.c_str(),
                  row != nullptr ? row->use : "not an MPSSE chip");
    out += line;
    if (!adapter.serial_read) {
      char access[160];
      std::snprintf(access, sizeof access,
                    "        (USB %u:%u: no right to open it; see the varnholt package's udev "
                    "rule, group plugdev)\n",
                    adapter.bus, adapter.address);
      out += access;
    }
  }
  return out;
}

}  // namespace portfind
