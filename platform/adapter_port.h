#pragma once

#include <memory>

#include "platform/mpsse_device.h"
#include "platform/port_io.h"

namespace platform {

// An adapter as a port: the transfers that know the adapter drive its MPSSE device with
// command streams (mpsse()); a plain register access still works, one USB round trip each,
// through the wiring of adapter_pins.h (data register writes set the low byte, status register
// reads read it). The chip keeps the time, so the timed stretch changes nothing here.
std::unique_ptr<PortIo> make_adapter_port(std::unique_ptr<MpsseDevice> device);

}  // namespace platform
