#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ftdi_calls.h"
#include "platform/mpsse_device.h"

namespace platform {

// The MPSSE chips by their USB product id and release, with the buffer sizes of their
// datasheets (per interface) and the interfaces whose MPSSE the adapter may use.
struct MpsseChipRow {
  std::uint16_t product;
  std::uint16_t lowest_bcd_device;  // 0x6010 is both the FT2232H (0x0700) and the FT2232C/D
  MpsseChip chip;
  const char* interfaces;           // the letters whose interface has an MPSSE engine
  // false for the FT2232D: full-speed USB and small buffers, enough for the 'M' radio's EEPROM
  // but not for the radios that clock the link (their transfers refuse it by name); taken
  // without a serial only when no faster chip is on the bus.
  bool high_speed;
};

// The chip that a listed device is; nothing for a product id that is no MPSSE chip of ours.
std::optional<MpsseChipRow> mpsse_chip_of(std::uint16_t product, std::uint16_t bcd_device);

// The product ids the adapter looks for (0403:6014, 0403:6010, 0403:6011).
std::span<const std::uint16_t> mpsse_products();

// Which adapter the setup's FT232H means (varnholt.toml's [port] adapter_serial and
// adapter_interface): "" = the first one found; interface 'A' to 'D'.
struct AdapterChoice {
  std::string serial;
  char interface = 'A';
};

// The program's choice, set from varnholt.toml at start and when the settings form is Done.
void set_adapter_choice(AdapterChoice choice);
const AdapterChoice& adapter_choice();

// The steps of opening an adapter in their order; the connection test names each.
enum class AdapterStep { find, access, detach, setup, echo, done };

struct AdapterOpening {
  std::unique_ptr<MpsseDevice> device;  // null when a step failed
  AdapterStep failed_at = AdapterStep::done;
  std::string failure;                  // "ERROR: ..." for the user ('@' starts a line)
  std::string chip_name;                // once the chip is known ("FT232H")
  std::string serial;                   // the opened chip's serial, as far as it could be read
};

// Finds the chosen adapter through the calls, opens its interface (the kernel's serial driver
// detached), resets it, sets its latency timer and MPSSE mode, sends the chip's set-up commands
// and clock divisor, empties its buffers and checks that the engine answers a bad command as
// AN_108 says. The device owns the calls: destroying it closes the adapter; a failed opening
// has closed it already.
AdapterOpening open_adapter(std::unique_ptr<FtdiCalls> calls, const AdapterChoice& choice,
                            MonotonicClock& clock = system_monotonic_clock());

// The udev rule that the package installs, for the messages that name it.
inline constexpr char kAdapterUdevRule[] = "/usr/lib/udev/rules.d/70-varnholt-ftdi.rules";

}  // namespace platform
