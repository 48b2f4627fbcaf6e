#pragma once

#include <cstddef>
#include <cstdint>

#include "personality/radio_model.h"
#include "radiolink/transfer_options.h"

namespace radiolink {

// The 'M' radio's Microwire EEPROM, of the geometry its model record gives (16-bit words, high
// byte first in the image).
// How long a WRITE may keep the chip busy before the word is given up (real parts: 2 to 10 ms).
constexpr std::uint64_t kWriteReadyBoundNs = 20'000'000;

// Reads every word into TEMPRD.MAX. 1 when the file holds a new image, else 0.
int eeprom_read(int port_choice, const personality::RadioModel& model);
int eeprom_read(int port_choice, const personality::RadioModel& model,
                const TransferOptions& options);

// Writes the image in TEMPWRT.MAX (deleted once read) word by word and reads it back. 1 when
// every word read back equal, or the user abandoned at the start key; 0 on a failure.
int eeprom_write(int port_choice, const personality::RadioModel& model);
int eeprom_write(int port_choice, const personality::RadioModel& model,
                 const TransferOptions& options);

// The same transfers, telling how they ended, with the image read or sent and, for a write, the
// image its verify pass read back. A write whose read-back differs says " Radio Failed Verify"
// only when options.say_complete is set (the programming steps then list the differences).
TransferReport eeprom_read_image(int port_choice, const personality::RadioModel& model,
                                 const TransferOptions& options);
TransferReport eeprom_write_image(int port_choice, const personality::RadioModel& model,
                                  const TransferOptions& options);

// The chip's commands, on the link port as it stands.
std::uint16_t eeprom_read_word(std::uint8_t address);
// A READ that also tells whether a chip answered it (its dummy zero before the data).
struct EepromAnswer {
  std::uint16_t word = 0;
  bool answered = false;
};
EepromAnswer eeprom_probe_word(std::uint8_t address);
// Ends with the chip starting its self-timed write cycle and delay_ms(1).
void eeprom_write_word(std::uint8_t address, std::uint16_t word);
void eeprom_write_enable();
void eeprom_write_disable();
// After a WRITE: raises chip select again and waits for data-out to show ready, at most
// kWriteReadyBoundNs; chip select is low again afterwards. False when the chip stayed busy.
bool eeprom_wait_ready();

}  // namespace radiolink
