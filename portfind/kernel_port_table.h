#pragma once

#include <filesystem>

#include "portfind/bios_data_area.h"

namespace portfind {

// A port table rebuilt from what the kernel reports, filled as a BIOS fills its own: the serial
// ports present, in ttyS order, take COM 1 to COM 4; the parallel ports, in parport order, take
// LPT 1 and LPT 2. Slots with no port stay 0.
//
// `tty_root` is normally /sys/class/tty: ttySN/port holds the base address in hex ("0x3F8") and
// ttySN/type the UART type, 0 when the kernel found no UART there. A ttyS whose type is 0 or
// unreadable, or whose port is 0 (a memory-mapped UART), is not a port a BIOS would list.
// `parport_root` is normally /proc/sys/dev/parport: parportN/base-addr holds the base address in
// decimal, followed by the extended-mode base.
PortTable kernel_port_table(const std::filesystem::path& tty_root,
                            const std::filesystem::path& parport_root);

}  // namespace portfind
