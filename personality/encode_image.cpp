// Personality to radio image, for every model. The image starts as zero bytes, so every bit
// not set here is 0.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "personality/image_bits.h"
#include "personality/radio_image.h"
#include "personality/text_field.h"

namespace personality {
namespace {

using image::Direction;
using image::low_byte;
using image::truncate;
using Image = std::vector<std::uint8_t>;

// Above this a frequency is UHF, whatever the band split says.
constexpr double kUhfFromMHz = 250.0;
// Keeps an exact step multiple from falling one step short.
constexpr double kStepGuard = 0.0000001;

bool uhf_band_split(const Personality& p) {
  return p.main.band_split[0] == '4';
}

double mhz_of(std::int64_t units) {
  return static_cast<double>(units) / 100000.0;
}

image::Divider divider_for(std::int64_t k, int prescaler) {
  return image::Divider{k / prescaler, k % prescaler};
}

// 'M', 'P' and 'S': one raster per band, the band per frequency.
void encode_channel(const Channel& channel, const RadioModel& model, std::span<std::uint8_t> b) {
  const double rx = number_of(channel.rx_freq);
  if (rx != 0) {
    const bool uhf = rx >= kUhfFromMHz;
    const double offset = mhz_of(uhf ? model.rx_offset_uhf : model.rx_offset_vhf);
    const double step = mhz_of(uhf ? model.step_uhf : model.step_vhf);
    const std::int64_t k = truncate((rx - offset) / step + kStepGuard);
    image::store_divider(b, Direction::receive,
                         divider_for(k, uhf ? model.prescaler_uhf : model.prescaler_vhf), model);
  }
  const double tx = number_of(channel.tx_freq);
  if (tx != 0) {
    const bool uhf = tx >= kUhfFromMHz;
    const double step = mhz_of(uhf ? model.step_uhf : model.step_vhf);
    const std::int64_t k = truncate(tx / step + kStepGuard);
    image::store_divider(b, Direction::transmit,
                         divider_for(k, uhf ? model.prescaler_uhf : model.prescaler_vhf), model);
  }
}

// 'S'+'W': the channel's step as the radio's rule picks it from one frequency.
std::int64_t described_step(double f) {
  const std::int64_t q = truncate(f * 100000.0 + 0.0001);  // 10 Hz units
  if (f >= kUhfFromMHz) return q % kStep6250Hz != 0 ? kStep5kHz : kStep6250Hz;
  return q % kStep5kHz == 0 ? kStep5kHz : kStep6250Hz;
}

bool on_raster(double f, std::int64_t step) {
  return f == 0 || truncate(f * 100000.0 + 0.0001) % step == 0;
}

// The rule picks the step from the receive frequency alone, which can truncate a transmit
// frequency on the other raster. Take its choice when it holds both frequencies, else the other
// step when that holds both, else its choice. With no receive frequency the transmit frequency
// decides.
std::int64_t channel_step(double rx, double tx) {
  const std::int64_t chosen = described_step(rx != 0 ? rx : tx);
  const std::int64_t other = chosen == kStep5kHz ? kStep6250Hz : kStep5kHz;
  if (on_raster(rx, chosen) && on_raster(tx, chosen)) return chosen;
  if (on_raster(rx, other) && on_raster(tx, other)) return other;
  return chosen;
}

// 'S'+'W': a step per channel, prescaler 64, the receive synthesizer 45 MHz off the frequency.
// Returns the channel's step bit.
bool encode_channel_w(const Channel& channel, const RadioModel& model, std::span<std::uint8_t> b) {
  const double rx = number_of(channel.rx_freq);
  const double tx = number_of(channel.tx_freq);
  if (rx == 0 && tx == 0) return false;
  const std::int64_t step_units = channel_step(rx, tx);
  const double step = mhz_of(step_units);
  if (rx != 0) {
    const double synthesizer =
        rx >= kUhfFromMHz ? rx - mhz_of(model.rx_offset_uhf) : rx - mhz_of(model.rx_offset_vhf);
    const std::int64_t k = truncate(synthesizer / step + kStepGuard);
    image::store_divider(b, Direction::receive, divider_for(k, model.prescaler_uhf), model);
  }
  if (tx != 0) {
    const std::int64_t k = truncate(tx / step + kStepGuard);
    image::store_divider(b, Direction::transmit, divider_for(k, model.prescaler_uhf), model);
  }
  return step_units == kStep6250Hz;
}

void encode_channels(const Personality& p, const ToneTable& tones, const RadioModel& model,
                     Image& out) {
  bool uhf_marker = false;  // set at the first UHF frequency of the image, never reset
  for (int i = 0; i < PersonalityMain::kChannelCount; ++i) {
    const Channel& channel = p.main.channels[i];
    const auto b = std::span(out).subspan(image::kChannelBytes * static_cast<std::size_t>(i),
                                          image::kChannelBytes);
    bool step_bit = false;
    if (model.step_rule == StepRule::per_channel) {
      step_bit = encode_channel_w(channel, model, b);
    } else {
      encode_channel(channel, model, b);
    }

    char vt[kToneTextWidth];
    set_field(vt, field_text(channel.rx_vt));
    b[3] = static_cast<std::uint8_t>((b[3] & 0x80) | (tones.tone_code_of(vt) & 0x7F));
    set_field(vt, field_text(channel.tx_vt));
    b[4] = static_cast<std::uint8_t>((b[4] & 0x80) | (tones.tone_code_of(vt) & 0x7F));

    int sum = 0;
    for (const std::uint8_t byte : b) sum += byte;
    out[image::kCheckBytes + static_cast<std::size_t>(i ^ 1)] = low_byte(-sum);

    if (!model.channel_bitmaps) continue;
    image::set_bitmap_bit(out, image::kSFlagBits, i, channel.s_flag != 0);
    image::set_bitmap_bit(out, image::kLFlagBits, i, channel.l_flag != 0);
    const bool tx_i = channel.tx_i_flag != 0;
    const bool rx_i = channel.rx_i_flag != 0;
    if (model.w_bitmaps) {
      if (number_of(channel.rx_freq) >= kUhfFromMHz || number_of(channel.tx_freq) >= kUhfFromMHz) {
        uhf_marker = true;
      }
      image::set_bitmap_bit(out, image::kTxIBits, i, tx_i != uhf_marker);
      image::set_bitmap_bit(out, image::kRxIBits, i, !(rx_i != uhf_marker));
      image::set_bitmap_bit(out, image::kCFlagBits, i, channel.c_flag != 0);
      image::set_bitmap_bit(out, image::kStepBits, i, step_bit);
    } else {
      image::set_bitmap_bit(out, image::kTxIBits, i, tx_i);
      image::set_bitmap_bit(out, image::kRxIBits, i, rx_i);
    }
  }
}

// The value a member holds, for a number field.
double member_value(const Personality& p, const OptionField& field) {
  switch (field.member.type) {
    case MemberType::integer: {
      std::int16_t integer = 0;
      std::memcpy(&integer, image::member_bytes(p, field.member), sizeof integer);
      return integer;
    }
    case MemberType::flag:
      return *image::member_bytes(p, field.member);
    case MemberType::text:
      break;
  }
  const std::string_view text = image::member_text(p, field.member);
  return field.numeral == Numeral::decimal ? number_of(text) : integer_of(text);
}

// raw = (value - base) / scale, truncated, into the bits under the mask.
std::uint8_t number_bits(const OptionField& field, double value) {
  value = std::clamp(value, field.lowest, field.highest);
  const std::int64_t raw = truncate((value - field.base) / field.scale);
  return low_byte(static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(raw) << std::countr_zero(field.mask)) & field.mask));
}

void encode_option(const Personality& p, const RadioModel& model, const OptionField& field,
                   Image& out) {
  if (field.ways == Ways::decode_only) return;
  std::uint8_t& byte = out[field.offset];
  switch (field.kind) {
    case FieldKind::flag: {
      const bool on = *image::member_bytes(p, field.member) != 0;
      if (on != field.inverted) byte |= field.mask;
      break;
    }
    case FieldKind::number:
      byte |= number_bits(field, member_value(p, field));
      break;
    case FieldKind::switched_number: {
      const double value = member_value(p, field);
      if (value == 0) break;
      byte |= number_bits(field, value);
      out[field.switch_offset] |= field.switch_mask;
      break;
    }
    case FieldKind::constant:
      byte |= field.value & field.mask;
      break;
    case FieldKind::band_mark:
      byte |= (uhf_band_split(p) ? field.uhf : field.vhf) & field.mask;
      break;
    case FieldKind::text_present:
      if (!image::member_text(p, field.member).empty()) byte |= field.mask;
      break;
    case FieldKind::text_chars: {
      // Nothing after the text's end.
      const std::string_view text =
          image::member_text(p, field.member).substr(0, std::size(field.places));
      for (std::size_t k = 0; k < text.size(); ++k) {
        out[field.places[k]] = static_cast<std::uint8_t>(text[k]);
      }
      break;
    }
    case FieldKind::arithmetic:
      if (field.arithmetic->encode) field.arithmetic->encode(p, model, field, out);
      break;
    case FieldKind::preset:
      break;  // only read
  }
}

}  // namespace

std::vector<std::uint8_t> encode_image(ImageModel model, const Personality& p,
                                       const ToneTable& tones) {
  const RadioModel& constants = radio_model(model);
  Image out(constants.image_size, 0);
  encode_channels(p, tones, constants, out);
  for (const OptionField& field : constants.options) encode_option(p, constants, field, out);
  for (const OptionField& field : constants.variant_options)
    encode_option(p, constants, field, out);
  return out;
}

}  // namespace personality
