#include "platform/direct_port.h"

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define VARNHOLT_HAS_DIRECT_IO 1
#endif

namespace platform {

#ifdef VARNHOLT_HAS_DIRECT_IO
namespace {

constexpr unsigned long kRegisterCount = 3;  // data, status, control

class DirectPort final : public HostPort {
 public:
  explicit DirectPort(std::uint16_t base) : base_(base) {}
  ~DirectPort() override {
    interrupts_on();
    ioperm(base_, kRegisterCount, 0);
  }
  DirectPort(const DirectPort&) = delete;
  DirectPort& operator=(const DirectPort&) = delete;

  std::uint8_t port_in(std::uint16_t address) override { return inb(address); }
  void port_out(std::uint16_t address, std::uint8_t value) override { outb(value, address); }

 private:
  std::uint16_t base_;
};

// A printer port's data register reads back its latch; where no port is, the bus floats (0xFF).
// The patterns keep line 0x08 (the EEPROM's chip select) low, so a radio on the cable sees no
// command.
bool data_register_answers(std::uint16_t base) {
  constexpr std::uint8_t kPatterns[] = {0xA5, 0x52};
  bool answers = true;
  for (std::uint8_t pattern : kPatterns) {
    outb(pattern, base);
    if (inb(base) != pattern) answers = false;
  }
  outb(0, base);
  return answers;
}

}  // namespace

std::unique_ptr<PortIo> open_direct_port(std::uint16_t base_address) {
  if (ioperm(base_address, kRegisterCount, 1) != 0) return nullptr;
  if (!data_register_answers(base_address)) {
    ioperm(base_address, kRegisterCount, 0);
    return nullptr;
  }
  return std::make_unique<DirectPort>(base_address);
}

#else

std::unique_ptr<PortIo> open_direct_port(std::uint16_t) {
  return nullptr;
}

#endif

}  // namespace platform
