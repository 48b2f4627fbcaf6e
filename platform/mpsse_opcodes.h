#pragma once

// The MPSSE commands that the program sends an FT232H-class chip (FTDI AN_108), for the
// adapter's opening, its port and the transfers alike. The simulated chip of sim/ keeps its own
// list, made from the note and not from these.

#include <cstdint>

namespace platform::mpsse {

constexpr std::uint8_t kSetLowByte = 0x80;   // value, direction
constexpr std::uint8_t kReadLowByte = 0x81;  // answers the pins
constexpr std::uint8_t kLoopbackOff = 0x85;
constexpr std::uint8_t kClockDivisor = 0x86;  // low, high
constexpr std::uint8_t kSendImmediate = 0x87;
constexpr std::uint8_t kWaitHigh = 0x88;  // GPIOL1, the 'P'/'S' radio's clock
constexpr std::uint8_t kWaitLow = 0x89;
constexpr std::uint8_t kDivideBy5Off = 0x8A;      // -H chips only
constexpr std::uint8_t kThreePhaseOff = 0x8D;     // -H chips only
constexpr std::uint8_t kClockBytesNoData = 0x8F;  // -H chips only: (n + 1) x 8 clocks
constexpr std::uint8_t kAdaptiveOff = 0x97;       // -H chips only
// MSB first, as the EEPROM takes and gives its bits.
constexpr std::uint8_t kBytesOutFalling = 0x11;  // length - 1 low, high, bytes
constexpr std::uint8_t kBitsOutFalling = 0x13;   // length - 1, byte
constexpr std::uint8_t kBytesInFalling = 0x24;   // length - 1 low, high
// The engine's answer to a command it does not know, before the command byte itself.
constexpr std::uint8_t kBadCommandAnswer = 0xFA;

}  // namespace platform::mpsse
