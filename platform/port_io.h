#pragma once

#include <sched.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/mpsse_device.h"
#include "platform/tick_clock.h"

namespace platform {

// The I/O registers of one parallel port and the platform services that the radio link needs
// around them. Implementations: the kernel's ppdev driver, direct port I/O, and the simulated
// radios of sim/.
class PortIo {
 public:
  virtual ~PortIo() = default;

  // One 8-bit I/O register, by its PC I/O address (base, base + 1, base + 2).
  virtual std::uint8_t port_in(std::uint16_t address) = 0;
  virtual void port_out(std::uint16_t address, std::uint8_t value) = 0;

  // The timed stretch, where DOS masked interrupts: entered before the radio starts clocking and
  // left after its last frame. Every interrupts_off is matched by one interrupts_on (use
  // TimedStretch).
  virtual void interrupts_off() = 0;
  virtual void interrupts_on() = 0;

  // The BIOS tick counter: ticks since local midnight (kTicksPerDay a day).
  virtual std::uint32_t tick_count() = 0;

  // The clock that delays and waits are measured by.
  virtual MonotonicClock& clock() { return system_monotonic_clock(); }

  // True when the radio's clock waits for the PC to look at its lines before it moves on (the
  // patient simulated radio): then a PC that is held up loses no edge. A real radio clocks on.
  virtual bool radio_waits_for_pc() const { return false; }

  // The first failure of the port since it was opened, as a message for the user ("ERROR: ...");
  // empty while all is well. Register reads and writes cannot report failures one by one, so
  // a transfer asks once at its end, after release().
  virtual std::string fault() const { return {}; }

  // At the end of a transfer: a port of this machine leaves the timed stretch and gives the port
  // back to the system here, so that a failure to do so still shows in fault(). Destroying the
  // port releases it too; a second release does nothing.
  virtual void release() {}

  // An adapter's port (FT232H and its kin): the MPSSE device behind it, which the transfers
  // drive with command streams instead of one register access per line. Null for a parallel
  // port, whose registers are the only way in.
  virtual MpsseDevice* mpsse() { return nullptr; }
};

// Enters the timed stretch on construction and leaves it when destroyed or at leave(), so that no
// path out of a transfer stays in it.
class TimedStretch {
 public:
  explicit TimedStretch(PortIo& io) : io_(&io) { io_->interrupts_off(); }
  ~TimedStretch() { leave(); }
  TimedStretch(const TimedStretch&) = delete;
  TimedStretch& operator=(const TimedStretch&) = delete;

  void leave() {
    if (io_ == nullptr) return;
    io_->interrupts_on();
    io_ = nullptr;
  }

 private:
  PortIo* io_;
};

// What the real-port backends do for the timed stretch: Linux user space cannot mask
// interrupts, so the thread locks its memory, takes real-time FIFO priority and stays on the CPU
// it runs on, each where the system permits it; leave() undoes exactly what enter() achieved.
class RealTimeStretch {
 public:
  RealTimeStretch() = default;
  ~RealTimeStretch() { leave(); }
  RealTimeStretch(const RealTimeStretch&) = delete;
  RealTimeStretch& operator=(const RealTimeStretch&) = delete;

  void enter();
  void leave();
  // What the last enter() achieved (kept after leave(), for reports).
  bool memory_locked() const { return achieved_memory_locked_; }
  bool priority_raised() const { return achieved_priority_raised_; }
  bool cpu_pinned() const { return achieved_cpu_pinned_; }

 private:
  bool achieved_memory_locked_ = false;
  bool achieved_priority_raised_ = false;
  bool achieved_cpu_pinned_ = false;
  bool entered_ = false;
  bool memory_locked_ = false;
  bool priority_raised_ = false;
  bool cpu_pinned_ = false;
  int old_policy_ = 0;
  int old_priority_ = 0;
  cpu_set_t old_cpus_{};
};

// A port of this machine (ppdev or direct I/O): the real timed stretch and the BIOS tick
// count from the wall clock.
class HostPort : public PortIo {
 public:
  void interrupts_off() override { stretch_.enter(); }
  void interrupts_on() override { stretch_.leave(); }
  std::uint32_t tick_count() override { return bios_tick_count(); }
  void release() override { interrupts_on(); }

 private:
  RealTimeStretch stretch_;
};

// Which port a transfer asks for: the base address of its PortChoice, and the radio model that
// will be on the other end ('M', 'P' or 'S'; the real ports ignore it, the simulated radios
// answer as that model).
// kernel_port is N for the setup's PARPORTn, which names /dev/parportN whatever its address
// (base_address is then the kernel's), and -1 for the DOS names, which name an address.
// adapter is set for the setup's FT232H, an FTDI MPSSE adapter on USB; base_address and
// kernel_port mean nothing then.
struct PortRequest {
  std::uint16_t base_address = 0x378;
  char model = 0;
  int kernel_port = -1;
  bool adapter = false;
};

// An opened port, or the reason there is none, as a message for the user.
struct PortOpening {
  std::unique_ptr<PortIo> port;
  std::string failure;
};

using PortProvider = std::function<PortOpening(const PortRequest&)>;

// Chooses where transfers find their port, for the whole program: the simulated radios of
// --simulate, or a test's. An empty provider restores the real port.
void set_port_provider(PortProvider provider);

// Opens the port for one transfer through the chosen provider. The port is released when the
// returned object is destroyed.
PortOpening open_port(const PortRequest& request);

// The real port: ppdev's port at that base address, else direct port I/O where the process may
// use it and a port answers there, else the failure that tells the user how to mend it.
PortOpening open_real_port(std::uint16_t base_address);
// The same for a request: the kernel's port N for PARPORTn, else the port at the address.
PortOpening open_real_port(const PortRequest& request);

// Whether this process may take real-time priority (tried, and given back at once).
bool realtime_priority_allowed();

// "0378": an I/O address as the messages show it.
std::string port_address_text(std::uint16_t address);

}  // namespace platform
