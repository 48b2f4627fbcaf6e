// The one place that includes libftdi1: each call of FtdiCalls passed straight through.

#include <ftdi.h>
#include <libusb.h>

#include <array>

#include "platform/ftdi_calls.h"

namespace platform {
namespace {

constexpr int kFtdiVendor = 0x0403;
constexpr int kNoSuchChip = -100;

class LibftdiCalls final : public FtdiCalls {
 public:
  explicit LibftdiCalls(ftdi_context* context) : context_(context) {
    // The serial driver comes back to the interface when varnholt lets the adapter go.
    context_->module_detach_mode = AUTO_DETACH_REATACH_SIO_MODULE;
  }
  ~LibftdiCalls() override {
    if (opened_) ftdi_usb_close(context_);
    free_lists();
    ftdi_free(context_);
  }
  LibftdiCalls(const LibftdiCalls&) = delete;
  LibftdiCalls& operator=(const LibftdiCalls&) = delete;

  int find_all(std::span<const std::uint16_t> products, std::vector<FtdiFound>& found) override {
    free_lists();
    devices_.clear();
    found.clear();
    for (const std::uint16_t product : products) {
      ftdi_device_list* list = nullptr;
      const int count = ftdi_usb_find_all(context_, &list, kFtdiVendor, product);
      if (count < 0) return count;
      lists_.push_back(list);
      for (ftdi_device_list* entry = list; entry != nullptr; entry = entry->next) {
        devices_.push_back(entry->dev);
        found.push_back(describe(entry->dev, product));
      }
    }
    return static_cast<int>(found.size());
  }

  int set_interface(int interface) override {
    return ftdi_set_interface(context_, static_cast<ftdi_interface>(interface));
  }

  int open(std::size_t index) override {
    // No such chip in the last listing: a code of none of libftdi's (its -3 would read as a
    // driver holding the chip).
    if (index >= devices_.size()) return kNoSuchChip;
    const int result = ftdi_usb_open_dev(context_, devices_[index]);
    opened_ = result == 0;
    return result;
  }

  int usb_reset() override { return ftdi_usb_reset(context_); }
  int set_latency_timer(std::uint8_t milliseconds) override {
    return ftdi_set_latency_timer(context_, milliseconds);
  }
  int set_bitmode(std::uint8_t directions, std::uint8_t mode) override {
    return ftdi_set_bitmode(context_, directions, mode);
  }
  int purge() override { return ftdi_tcioflush(context_); }
  int write(std::span<const std::uint8_t> bytes) override {
    return ftdi_write_data(context_, bytes.data(), static_cast<int>(bytes.size()));
  }
  int read(std::span<std::uint8_t> bytes) override {
    return ftdi_read_data(context_, bytes.data(), static_cast<int>(bytes.size()));
  }
  std::string error_text() override {
    const char* text = ftdi_get_error_string(context_);
    return text != nullptr ? text : "";
  }

 private:
  FtdiFound describe(libusb_device* device, std::uint16_t product) {
    FtdiFound chip;
    chip.product = product;
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(device, &descriptor) == 0) {
      chip.bcd_device = descriptor.bcdDevice;
    }
    chip.bus = libusb_get_bus_number(device);
    chip.address = libusb_get_device_address(device);
    std::array<char, 128> manufacturer{};
    std::array<char, 128> description{};
    std::array<char, 128> serial{};
    if (ftdi_usb_get_strings(context_, device, manufacturer.data(), manufacturer.size(),
                             description.data(), description.size(), serial.data(),
                             serial.size()) == 0) {
      chip.strings_read = true;
      chip.description = description.data();
      chip.serial = serial.data();
    }
    return chip;
  }

  void free_lists() {
    for (ftdi_device_list*& list : lists_) ftdi_list_free(&list);
    lists_.clear();
  }

  ftdi_context* context_;
  std::vector<ftdi_device_list*> lists_;
  std::vector<libusb_device*> devices_;
  bool opened_ = false;
};

}  // namespace

std::unique_ptr<FtdiCalls> make_libftdi_calls() {
  ftdi_context* context = ftdi_new();
  if (context == nullptr) return nullptr;
  return std::make_unique<LibftdiCalls>(context);
}

}  // namespace platform
