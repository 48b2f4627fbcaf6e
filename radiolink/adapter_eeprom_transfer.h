#pragma once

#include <cstdint>
#include <vector>

#include "personality/radio_model.h"
#include "platform/mpsse_device.h"

namespace radiolink {

// The 'M' chip's passes over an adapter: the chip's serial engine clocks every command and word
// (ADBUS0 the EEPROM's clock, ADBUS1 its data in, ADBUS2 its data out; chip select on ADBUS3
// set around them), many words to one USB transfer. The link port's latch holds the lines
// before and after each pass.
enum class AdapterPass {
  whole,
  cut,     // an ending signal came between two words
  silent,  // the adapter stopped answering ("ERROR: The FT232H adapter does not answer")
};

// Every word of the chip into `image` (high byte first).
AdapterPass adapter_eeprom_read_pass(platform::MpsseDevice& device,
                                     const personality::RadioModel& model,
                                     std::vector<std::uint8_t>& image, bool show_progress);

// Every word of `image` written, each enabled, written and disabled by itself; a chip that stays
// busy for longer than kWriteReadyBoundNs keeps its old word there (the verify pass finds it).
AdapterPass adapter_eeprom_write_pass(platform::MpsseDevice& device,
                                      const personality::RadioModel& model,
                                      const std::vector<std::uint8_t>& image, bool show_progress);

}  // namespace radiolink
