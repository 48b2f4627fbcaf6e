// The option fields that take more than a scale and a base, named by the model record.

#include <cmath>

#include "personality/image_bits.h"
#include "personality/radio_model.h"
#include "personality/text_field.h"

namespace personality {
namespace {

using image::low_byte;
using image::truncate;

// ---- Tone A and B of 'M' and 'P': a count of timer ticks ----

// Truncated to 0.1 Hz, not rounded, so that a tone typed and programmed reads back as typed; the
// guard absorbs the floating-point error.
void decode_timer_tone(std::span<const std::uint8_t> image, const RadioModel& model,
                       const OptionField& field, Personality& p) {
  const unsigned word = (image[field.offset] << 8) | image[field.offset + 1];
  char* text = image::member_field(p, field.member);
  if (word == 0) {
    format_field(text, field.member.width, "0.0");
    return;
  }
  const double hz = 1000000.0 / (word * model.tone_tick_us);
  const double tenths = std::floor(hz * 10.0 + 1e-6);
  format_field(text, field.member.width, "%4.1f", tenths / 10.0);
}

void encode_timer_tone(const Personality& p, const RadioModel& model, const OptionField& field,
                       std::span<std::uint8_t> image) {
  double hz = number_of(image::member_text(p, field.member));
  if (hz < field.tone_floor_hz) hz = 0;
  const std::int64_t word = hz != 0 ? truncate(1000000.0 / (hz * model.tone_tick_us)) : 0;
  image[field.offset] = low_byte(word >> 8);
  image[field.offset + 1] = low_byte(word);
}

// ---- Tone A and B of 'S': the tone generator ----

// A range code, the low and high counts L and H, and two timer reloads u and v, into the five
// bytes: code and L bits 7..4; L bits 3..0, L bits 9..8 and H bits 9..8; H; u; v.
void encode_tone_generator(const Personality& p, const RadioModel&, const OptionField& field,
                           std::span<std::uint8_t> image) {
  const double hz = number_of(image::member_text(p, field.member).substr(0, 5));
  if (hz == 0) return;
  double multiplier = 2.0;
  double fraction = 1.0 / 64;
  int code = 1;
  if (hz > 94.8) multiplier = 3.0, code = 2;
  if (hz > 131.8) multiplier = 4.0, code = 4;
  if (hz > 179.9) multiplier = 7.0, fraction = 1.0 / 32, code = 8;
  const double x = 6991.3 / hz * multiplier;
  const std::int64_t low = truncate((1 - fraction) * x);
  const std::int64_t high = truncate((1 + fraction) * x);
  const std::int64_t u = 256 - truncate(447444 / (hz * 104.0));
  const std::int64_t v = 256 - truncate(111861 / hz / 8.0);
  const std::uint8_t bytes[5] = {
      low_byte((code << 4) | ((low >> 4) & 0x0F)),
      low_byte(((low & 0x0F) << 4) | (((low >> 8) & 0x03) << 2) | ((high >> 8) & 0x03)),
      low_byte(high),
      low_byte(u),
      low_byte(v),
  };
  for (std::size_t k = 0; k < 5; ++k) image[field.places[k]] = bytes[k];
}

}  // namespace

const FieldArithmetic kTimerTone{"timer tone", decode_timer_tone, encode_timer_tone};
const FieldArithmetic kToneGenerator{"tone generator", nullptr, encode_tone_generator};

}  // namespace personality
