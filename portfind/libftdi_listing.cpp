// portfind's own look at USB through libftdi1: the chips and their serials, nothing opened for
// longer than reading its strings.

#include <ftdi.h>
#include <libusb.h>

#include <array>
#include <memory>

#include "portfind/usb_adapters.h"

namespace portfind {
namespace {

constexpr int kFtdiVendor = 0x0403;
constexpr std::uint16_t kProducts[] = {0x6014, 0x6010, 0x6011};

struct ContextFree {
  void operator()(ftdi_context* context) const { ftdi_free(context); }
};

UsbAdapter describe(ftdi_context* context, libusb_device* device, std::uint16_t product) {
  UsbAdapter adapter;
  adapter.product = product;
  libusb_device_descriptor descriptor{};
  if (libusb_get_device_descriptor(device, &descriptor) == 0) {
    adapter.bcd_device = descriptor.bcdDevice;
  }
  adapter.bus = libusb_get_bus_number(device);
  adapter.address = libusb_get_device_address(device);
  std::array<char, 128> manufacturer{};
  std::array<char, 128> description{};
  std::array<char, 128> serial{};
  if (ftdi_usb_get_strings(context, device, manufacturer.data(),
                           static_cast<int>(manufacturer.size()), description.data(),
                           static_cast<int>(description.size()), serial.data(),
                           static_cast<int>(serial.size())) == 0) {
    adapter.serial_read = true;
    adapter.serial = serial.data();
  }
  return adapter;
}

}  // namespace

AdapterListing list_usb_adapters() {
  AdapterListing listing;
  const std::unique_ptr<ftdi_context, ContextFree> context(ftdi_new());
  if (context == nullptr) {
    listing.error = "libftdi cannot start";
    return listing;
  }
  for (const std::uint16_t product : kProducts) {
    ftdi_device_list* list = nullptr;
    if (ftdi_usb_find_all(context.get(), &list, kFtdiVendor, product) < 0) {
      listing.error = ftdi_get_error_string(context.get());
      return listing;
    }
    for (ftdi_device_list* entry = list; entry != nullptr; entry = entry->next) {
      listing.adapters.push_back(describe(context.get(), entry->dev, product));
    }
    ftdi_list_free(&list);
  }
  return listing;
}

}  // namespace portfind
