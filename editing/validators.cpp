#include "editing/validators.h"

#include <cstdint>
#include <string_view>

#include "personality/personality.h"
#include "personality/text_field.h"
#include "screen/toolkit.h"

namespace editing {
namespace {

// A refusal is one box in the error colours that waits for a key; the field is then refused.
int shown(const char* refusal) {
  if (refusal == nullptr) return 1;
  screen::message_box(refusal, screen::kErrorAttr, true);
  return 0;
}

double real_of(const char* text) {
  return personality::number_of(std::string_view(text));
}

// The integer parse of the radio's 16-bit tools: atoi, reduced to a signed 16-bit value.
int integer16_of(const char* text) {
  return static_cast<std::int16_t>(personality::integer_of(std::string_view(text)));
}

// A decimal value scaled to whole steps: the 0.0001 absorbs the representation error of decimal
// fractions, so 4.5 scales to 4500 and not 4499. Truncation is toward zero.
std::int16_t scaled16(double value, double scale) {
  return static_cast<std::int16_t>(static_cast<std::int32_t>(value * scale + 0.0001));
}

}  // namespace

const char* name_refusal(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    const bool allowed = c == ' ' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!allowed) return "ERROR: Only A to Z, 0 to 9, SPACE and _ allowed";
  }
  return nullptr;
}

const char* scan_wait_refusal(const char* text) {
  const double x = real_of(text);
  if (x < 0.5) return "ERROR: Scan wait must be at least 0.5 seconds";
  if (x > 10.0) return "ERROR: Scan wait must be no more than 10.0 seconds";
  if (scaled16(x, 1000.0) % 500 != 0)
    return "ERROR: Scan wait must be evenly divisible by 0.5 seconds";
  return nullptr;
}

const char* scan_delay_refusal(const char* text) {
  const double x = real_of(text);
  if (x < 10.0) return "ERROR: Scan delay must be at least 0.01 seconds";
  if (x > 4000.0) return "ERROR: Scan delay must be no more than 4.0 seconds";
  return nullptr;
}

const char* look_back_refusal(const char* text) {
  const double x = real_of(text);
  if (x < 0.25) return "ERROR: Scan look back must be at least 0.25 seconds";
  if (x > 4.0) return "ERROR: Scan look back must be no more than 4.0 seconds";
  if (scaled16(x, 1000.0) % 250 != 0)
    return "ERROR: Scan look back must be evenly divisible by 0.25 seconds";
  return nullptr;
}

const char* ps_delay_refusal(const char* text) {
  const int v = integer16_of(text);
  if (v < 1) return "ERROR: Power save delay time must be at least 1 second";
  if (v > 8) return "ERROR: Power save delay time must be no more than 8 seconds";
  return nullptr;
}

const char* ps_on_refusal(const char* text) {
  const int v = integer16_of(text);
  if (v < 100) return "ERROR: Power save on time must be at least 100 msec";
  if (v > 3200) return "ERROR: Power save on time must be no more than 3200 msec";
  return nullptr;
}

const char* ps_off_refusal(const char* text) {
  const int v = integer16_of(text);
  if (v < 50) return "ERROR: Power save off time must be at least 50 msec";
  if (v > 200) return "ERROR: Power save off time must be no more than 200 msec";
  return nullptr;
}

const char* tone_refusal(const char* text) {
  const double x = real_of(text);
  if (x == 0.0) return nullptr;  // no tone
  if (x < 55.0) return "ERROR: Tone VT frequency must be at least 55.0 Hz";
  if (x > 260.0) return "ERROR: Tone VT frequency must be no greater than 260.0 Hz";
  if (scaled16(x, 100.0) % 10 != 0) return "ERROR: Tone VT frequency must be divisible by 0.1 Hz";
  return nullptr;
}

const char* frequency_refusal(const char* text, const char* band_split) {
  // Only the band split's first character tells the band: '4' is UHF, anything else VHF.
  const bool uhf = band_split[0] == '4';
  const double low = uhf ? 400.0 : 136.0;
  const double high = uhf ? 520.0 : 174.0;

  const double x = real_of(text);
  if (x == 0.0) return nullptr;  // an empty frequency: this half of the channel is not programmed
  if (x < low) return "ERROR: Frequency too low";
  if (x > high) return "ERROR: Frequency too high";
  // In units of 10 Hz, on a 6.25 kHz or a 5 kHz raster.
  const auto n = static_cast<std::int32_t>(x * 100000.0 + 0.0001);
  if (n % 625 == 0 || n % 500 == 0) return nullptr;
  return "ERROR: Frequency must be evenly divisible by 0.00625 or 0.005";
}

int name_validate(const char* text) {
  return shown(name_refusal(text));
}
int scan_wait_val(const char* text) {
  return shown(scan_wait_refusal(text));
}
int scan_delay_val(const char* text) {
  return shown(scan_delay_refusal(text));
}
int look_back_val(const char* text) {
  return shown(look_back_refusal(text));
}
int ps_delay_val(const char* text) {
  return shown(ps_delay_refusal(text));
}
int ps_on_val(const char* text) {
  return shown(ps_on_refusal(text));
}
int ps_off_val(const char* text) {
  return shown(ps_off_refusal(text));
}
int tone_val(const char* text) {
  return shown(tone_refusal(text));
}

int tx_validate(const char* text) {
  return shown(frequency_refusal(text, personality::the_personality().main.band_split));
}

// The receive frequency follows the transmit rule unchanged.
int rx_validate(const char* text) {
  return tx_validate(text);
}

}  // namespace editing
