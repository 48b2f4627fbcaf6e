#pragma once

#include <cstdint>
#include <memory>

#include "platform/port_io.h"

namespace platform {

// Direct port I/O, the DOS way, for machines without the port driver: ioperm, then inb and outb.
// Only where the process has the right (root without kernel lockdown) and a port answers at the
// address: a data register that reads back what was written to it. The probe leaves the data
// lines low. Nothing otherwise.
std::unique_ptr<PortIo> open_direct_port(std::uint16_t base_address);

}  // namespace platform
