#pragma once

// A stand-in for libftdi1: a bus of listed chips, a failure to give at a chosen call, and an
// MPSSE engine that answers only the bad command (0xFA and the command, as AN_108 says), so
// that every step of opening an adapter can be tried without a board.

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/ftdi_calls.h"

namespace test_support {

struct FakeFtdiBus {
  std::vector<platform::FtdiFound> chips;
  // The call that fails ("find_all", "open", "usb_reset", "set_latency_timer", "set_bitmode",
  // "purge", "write", "read") and what it returns then.
  std::string failing_call;
  int failure_code = -1;
  bool engine_answers = true;  // false: the chip takes commands and says nothing
  // What happened, one entry per call ("open 1", "set_bitmode 78 02", "write 8A 97 ..."), and
  // whether the device is still open (the calls object not yet destroyed after an open).
  std::vector<std::string> calls;
  bool device_open = false;
  int interface = 0;
};

inline platform::FtdiFound fake_chip(std::uint16_t product, std::uint16_t bcd_device,
                                     std::string serial, bool strings_read = true) {
  platform::FtdiFound chip;
  chip.product = product;
  chip.bcd_device = bcd_device;
  chip.serial = strings_read ? std::move(serial) : "";
  chip.strings_read = strings_read;
  chip.description = "Single RS232-HS";
  chip.bus = 1;
  chip.address = 7;
  return chip;
}

class FakeFtdiCalls final : public platform::FtdiCalls {
 public:
  explicit FakeFtdiCalls(FakeFtdiBus& bus) : bus_(&bus) {}
  ~FakeFtdiCalls() override {
    if (bus_->device_open) bus_->calls.push_back("close");
    bus_->device_open = false;
  }

  int find_all(std::span<const std::uint16_t> products,
               std::vector<platform::FtdiFound>& found) override {
    if (int code = fails("find_all"); code != 0) return code;
    found.clear();
    for (const std::uint16_t product : products) {
      for (const platform::FtdiFound& chip : bus_->chips) {
        if (chip.product == product) found.push_back(chip);
      }
    }
    listed_ = found;
    return static_cast<int>(found.size());
  }
  int set_interface(int interface) override {
    bus_->interface = interface;
    return fails("set_interface");
  }
  int open(std::size_t index) override {
    if (int code = fails("open"); code != 0) return code;
    bus_->calls.push_back("open " + listed_.at(index).serial);
    bus_->device_open = true;
    return 0;
  }
  int usb_reset() override { return fails("usb_reset"); }
  int set_latency_timer(std::uint8_t milliseconds) override {
    bus_->calls.push_back("latency " + std::to_string(milliseconds));
    return fails("set_latency_timer");
  }
  int set_bitmode(std::uint8_t directions, std::uint8_t mode) override {
    bus_->calls.push_back("bitmode " + hex({directions, mode}));
    return fails("set_bitmode");
  }
  int purge() override {
    answers_.clear();
    bus_->calls.push_back("purge");
    return fails("purge");
  }
  int write(std::span<const std::uint8_t> bytes) override {
    if (int code = fails("write"); code != 0) return code;
    bus_->calls.push_back("write " + hex({bytes.begin(), bytes.end()}));
    for (const std::uint8_t byte : bytes) {
      if (byte == 0xAA && bus_->engine_answers) {
        answers_.push_back(0xFA);
        answers_.push_back(0xAA);
      }
    }
    return static_cast<int>(bytes.size());
  }
  int read(std::span<std::uint8_t> bytes) override {
    if (int code = fails("read"); code != 0) return code;
    std::size_t count = 0;
    while (count < bytes.size() && !answers_.empty()) {
      bytes[count++] = answers_.front();
      answers_.pop_front();
    }
    return static_cast<int>(count);
  }
  std::string error_text() override { return "fake libftdi error"; }

 private:
  int fails(const char* call) const {
    return bus_->failing_call == call ? bus_->failure_code : 0;
  }
  static std::string hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : bytes) {
      if (!text.empty()) text += ' ';
      text += kDigits[byte >> 4];
      text += kDigits[byte & 0xF];
    }
    return text;
  }

  FakeFtdiBus* bus_;
  std::vector<platform::FtdiFound> listed_;
  std::deque<std::uint8_t> answers_;
};

inline std::unique_ptr<platform::FtdiCalls> fake_ftdi_calls(FakeFtdiBus& bus) {
  return std::make_unique<FakeFtdiCalls>(bus);
}

}  // namespace test_support
