// portfind's list of USB adapters, from a listing made up here: each chip named by its USB id
// and release, its serial, what varnholt can use of it, and a chip it may not open.
#include <gtest/gtest.h>

#include "portfind/usb_adapters.h"

namespace {

using portfind::AdapterListing;
using portfind::UsbAdapter;

UsbAdapter adapter(std::uint16_t product, std::uint16_t bcd, const char* serial,
                   bool read = true) {
  UsbAdapter a;
  a.product = product;
  a.bcd_device = bcd;
  a.bus = 3;
  a.address = 12;
  a.serial_read = read;
  a.serial = read ? serial : "";
  return a;
}

TEST(AdapterReport, NamesEachChipWithItsSerialAndInterfaces) {
  AdapterListing listing;
  listing.adapters = {adapter(0x6014, 0x0900, "FT4Q8X2B"), adapter(0x6010, 0x0700, "FT2H01"),
                      adapter(0x6010, 0x0500, "OLD1"), adapter(0x6011, 0x0800, "", false)};
  EXPECT_EQ(portfind::adapter_report(listing),
            "\nUSB pin adapters (varnholt's port FT232H):\n\n"
            "    0403:6014  FT232H   serial FT4Q8X2B          interface A\n"
            "    0403:6010  FT2232H  serial FT2H01            interfaces A, B\n"
            "    0403:6010  FT2232D  serial OLD1              interface A, for an M radio only\n"
            "    0403:6011  FT4232H  serial ?                 interfaces A, B (C, D have no "
            "MPSSE)\n"
            "        (USB 3:12: no right to open it; see the varnholt package's udev rule, group "
            "plugdev)\n");
}

TEST(AdapterReport, SaysWhenThereAreNoneOrUsbCannotBeListed) {
  EXPECT_EQ(portfind::adapter_report(AdapterListing{}),
            "\nUSB pin adapters (varnholt's port FT232H):\n\n    none found\n");
  AdapterListing failed;
  failed.error = "libusb_init() failed";
  EXPECT_EQ(portfind::adapter_report(failed),
            "\nUSB pin adapters (varnholt's port FT232H):\n\n"
            "    cannot list USB: libusb_init() failed\n");
}

}  // namespace
