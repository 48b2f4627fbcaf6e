#include "platform/adapter_port.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/adapter_pins.h"
#include "platform/mpsse_opcodes.h"

namespace platform {
namespace {

using mpsse::kReadLowByte;
using mpsse::kSendImmediate;
using mpsse::kSetLowByte;

// How long one register read waits for the chip's answer.
constexpr std::uint64_t kAnswerBoundNs = 1'000'000'000;

class AdapterPort final : public PortIo {
 public:
  explicit AdapterPort(std::unique_ptr<MpsseDevice> device) : device_(std::move(device)) {}

  std::uint8_t port_in(std::uint16_t address) override {
    if (address != kStatusRegister) return address == kDataRegister ? data_ : 0xFF;
    const std::array<std::uint8_t, 2> read{kReadLowByte, kSendImmediate};
    if (!device_->write(read)) return fail_read();
    std::array<std::uint8_t, 1> pins{};
    const std::uint64_t start = device_->clock().now_ns();
    while (device_->clock().now_ns() - start < kAnswerBoundNs) {
      const int got = device_->read(pins);
      if (got < 0) return fail_read();
      if (got == 1) return status_of_adbus(pins[0]);
    }
    note(adapter_silent_message(*device_));
    return 0;
  }

  void port_out(std::uint16_t address, std::uint8_t value) override {
    if (address != kDataRegister) return;
    data_ = value;
    const std::array<std::uint8_t, 3> set{kSetLowByte, adbus_of_data(value), kAdapterDirection};
    if (!device_->write(set)) note(device_->fault());
  }

  void interrupts_off() override {}
  void interrupts_on() override {}
  std::uint32_t tick_count() override { return bios_tick_count(); }
  MonotonicClock& clock() override { return device_->clock(); }

  std::string fault() const override { return fault_.empty() ? device_->fault() : fault_; }
  void release() override {
    if (released_) return;
    released_ = true;
    device_->reset_engine();
  }
  MpsseDevice* mpsse() override { return device_.get(); }

 private:
  // The adapter stands in for a port at 0378: the link port's addresses for it are these.
  static constexpr std::uint16_t kDataRegister = 0x378;
  static constexpr std::uint16_t kStatusRegister = 0x379;

  std::uint8_t fail_read() {
    note(device_->fault());
    return 0;
  }
  void note(const std::string& failure) {
    if (fault_.empty()) fault_ = failure;
  }

  std::unique_ptr<MpsseDevice> device_;
  std::uint8_t data_ = 0;
  std::string fault_;
  bool released_ = false;
};

}  // namespace

std::unique_ptr<PortIo> make_adapter_port(std::unique_ptr<MpsseDevice> device) {
  return std::make_unique<AdapterPort>(std::move(device));
}

}  // namespace platform
