#pragma once

#include <cstdint>

namespace platform {

// How the radio's DB-25 cable meets an FT232H-class adapter: each line of the parallel port
// that the radio link uses, by its bit in the port's data or status register, and the pin of
// the chip's low byte (ADBUS0 to ADBUS7) that stands in for it. ADBUS0 to ADBUS2 are the serial
// engine's clock, data out and data in, which the 'M' chip's clock, data in and data out use;
// ADBUS5 (GPIOL1) is the pin the engine's wait commands watch, so the 'P'/'S' radio's clock
// comes in there.
struct AdapterPin {
  std::uint8_t port_bit;   // in the data register (out) or the status register (in)
  std::uint8_t adbus_bit;  // in the chip's low byte
  const char* name;        // the DB-25 line, as the wiring table names it
};

// PC to radio: data register bits.
// clang-format off
inline constexpr AdapterPin kAdapterOutputs[] = {
    {0x08, 0x08, "D3 (pin 5)"},   // ADBUS3: 'M' chip select, 'P'/'S' write held off
    {0x10, 0x01, "D4 (pin 6)"},   // ADBUS0 (TCK/SK): 'M' serial clock
    {0x20, 0x02, "D5 (pin 7)"},   // ADBUS1 (TDI/DO): 'M' data in, 'P'/'S' PC data
    {0x40, 0x10, "D6 (pin 8)"},   // ADBUS4 (GPIOL0): 'M' pass marker, 'P'/'S' frame gate
};
// Radio to PC: status register bits, read as they stand.
inline constexpr AdapterPin kAdapterInputs[] = {
    {0x08, 0x20, "nERROR (pin 15)"},     // ADBUS5 (GPIOL1): 'P'/'S' radio clock
    {0x10, 0x04, "SELECT (pin 13)"},     // ADBUS2 (TDO/DI): 'M' data out
    {0x20, 0x40, "PAPER END (pin 12)"},  // ADBUS6 (GPIOL2): 'P'/'S' radio data
};
// clang-format on

// The low byte's direction: the outputs driven, every other pin an input.
inline constexpr std::uint8_t kAdapterDirection = [] {
  std::uint8_t direction = 0;
  for (const AdapterPin& pin : kAdapterOutputs) direction |= pin.adbus_bit;
  return direction;
}();

// The chip's low byte for a data register value, and the status register value for a read of
// the low byte (lines the adapter does not carry read 0).
constexpr std::uint8_t adbus_of_data(std::uint8_t data) {
  std::uint8_t pins = 0;
  for (const AdapterPin& pin : kAdapterOutputs) {
    if ((data & pin.port_bit) != 0) pins |= pin.adbus_bit;
  }
  return pins;
}
// The data register value that a low byte the PC set stands for (what a capture shows).
constexpr std::uint8_t data_of_adbus(std::uint8_t pins) {
  std::uint8_t data = 0;
  for (const AdapterPin& pin : kAdapterOutputs) {
    if ((pins & pin.adbus_bit) != 0) data |= pin.port_bit;
  }
  return data;
}
constexpr std::uint8_t status_of_adbus(std::uint8_t pins) {
  std::uint8_t status = 0;
  for (const AdapterPin& pin : kAdapterInputs) {
    if ((pins & pin.adbus_bit) != 0) status |= pin.port_bit;
  }
  return status;
}

static_assert((kAdapterDirection & 0x64) == 0, "the radio's lines come in on ADBUS2, 5 and 6");
static_assert(status_of_adbus(0x64) == 0x38 && adbus_of_data(0x78) == kAdapterDirection &&
                  data_of_adbus(kAdapterDirection) == 0x78,
              "every line of the radio link has its pin");

}  // namespace platform
