// Radio image to personality, for every model.

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "personality/image_bits.h"
#include "personality/radio_image.h"
#include "personality/text_field.h"

namespace personality {
namespace {

using image::bit;
using image::Direction;

constexpr std::int64_t kUnitsPerMHz = 100'000;  // frequencies in units of 10 Hz

// A frequency in 10 Hz units as "%8.4f" writes it; an odd multiple of 6.25 kHz, which four
// decimals would round, gets five decimals in nine characters.
template <std::size_t N>
void write_frequency(char (&field)[N], std::int64_t units) {
  // The sign is taken off first because whole MHz alone can lose it: -50'000 units give whole 0
  // and must still read "-0.5000".
  const bool negative = units < 0;
  const std::int64_t magnitude = negative ? -units : units;
  const long long whole = magnitude / kUnitsPerMHz;
  const long long fraction = magnitude % kUnitsPerMHz;  // five decimals
  char digits[32];
  // A last digit of 0 means four decimals are exact: 15'005'000 units leave 5'000 and give
  // "150.0500", while 15'000'625 leave 625 and give "150.00625".
  if (fraction % 10 == 0) {
    std::snprintf(digits, sizeof digits, "%s%lld.%04lld", negative ? "-" : "", whole,
                  fraction / 10);
    format_field(field, N, "%8s", digits);
  } else {
    std::snprintf(digits, sizeof digits, "%s%lld.%05lld", negative ? "-" : "", whole, fraction);
    format_field(field, N, "%9s", digits);
  }
}

// One band holds for the whole image, unlike in the encoder, which picks it per frequency. Zero
// bytes count as UHF in both tests, so an empty image decodes as UHF.
bool is_uhf(std::span<const std::uint8_t> bytes, const RadioModel& model) {
  if (model.band_test == BandTest::byte_112) return bytes[112] == 24 || bytes[112] == 0;
  return !bit(bytes[115], 1);
}

// Fills the channels from consecutive records of kChannelBytes each, with the flags taken from
// bitmaps elsewhere in the image. `uhf` selects prescaler, receive offset and step, so it must be
// settled before the call.
void decode_channels(std::span<const std::uint8_t> bytes, const RadioModel& model, bool uhf,
                     const ToneTable& tones, Personality& p) {
  const int prescaler = uhf ? model.prescaler_uhf : model.prescaler_vhf;
  const std::int64_t rx_offset = uhf ? model.rx_offset_uhf : model.rx_offset_vhf;
  for (int i = 0; i < PersonalityMain::kChannelCount; ++i) {
    Channel& channel = p.main.channels[i];
    const auto b =
        bytes.subspan(image::kChannelBytes * static_cast<std::size_t>(i), image::kChannelBytes);
    // Number and label come from the record's place, not from its bytes: the first record becomes
    // 1 and "CHAN 1".
    channel.number = static_cast<std::int16_t>(i + 1);
    format_field(channel.label, sizeof channel.label, "CHAN %d", i + 1);

    std::int64_t step = uhf ? model.step_uhf : model.step_vhf;
    if (model.step_rule == StepRule::per_channel) {
      step = image::bitmap_bit(bytes, image::kStepBits, i) ? kStep6250Hz : kStep5kHz;
    }
    const image::Divider rx = image::divider_of(b, Direction::receive, model);
    // A zero `n` marks an unused frequency, and the field keeps the text it had. The offset taken
    // off in encoding is added back here, for receive only. With prescaler 64 and a 5 kHz step
    // (500 units), n = 468 and a = 48 give 30'000 steps, or 150.0000 MHz.
    if (rx.n != 0) write_frequency(channel.rx_freq, (rx.n * prescaler + rx.a) * step + rx_offset);
    const image::Divider tx = image::divider_of(b, Direction::transmit, model);
    if (tx.n != 0) write_frequency(channel.tx_freq, (tx.n * prescaler + tx.a) * step);

    // The tone code is the low seven bits; the encoder keeps the top bit of these two bytes apart
    // from it.
    tones.tone_text_of(b[3] & 0x7F, channel.rx_vt);
    tones.tone_text_of(b[4] & 0x7F, channel.tx_vt);

    // Without bitmaps the channel's flags stay as the caller passed them.
    if (!model.channel_bitmaps) continue;
    channel.s_flag = image::bitmap_bit(bytes, image::kSFlagBits, i);
    channel.l_flag = image::bitmap_bit(bytes, image::kLFlagBits, i);
    const bool tx_bit = image::bitmap_bit(bytes, image::kTxIBits, i);
    const bool rx_bit = image::bitmap_bit(bytes, image::kRxIBits, i);
    if (model.w_bitmaps) {
      channel.c_flag = image::bitmap_bit(bytes, image::kCFlagBits, i);
      // The 'S'+'W' radio keeps one of the two "I" bits inverted, which one by band.
      channel.tx_i_flag = uhf ? !tx_bit : tx_bit;
      // Mirrors the encoder: on UHF, stored bits 0 and 0 mean transmit flag on and receive flag
      // off; on VHF the reverse.
      channel.rx_i_flag = uhf ? rx_bit : !rx_bit;
    } else {
      channel.tx_i_flag = tx_bit;
      channel.rx_i_flag = rx_bit;
    }
  }
}

// Undoes the encoder's (value - base) / scale: with scale 0.5 and base 1, raw 3 gives 2.5.
double number_value(const OptionField& field, unsigned raw) {
  return raw * field.scale + field.base;
}

// The number's value into its member: the text in the field's format, or the integer.
void put_number(const OptionField& field, unsigned raw, Personality& p) {
  const double value = number_value(field, raw);
  switch (field.member.type) {
    case MemberType::integer: {
      // The cast drops any fraction, so 2.5 is stored as 2. The copy goes bytewise because the
      // member is reached through a byte pointer.
      const auto integer = static_cast<std::int16_t>(value);
      std::memcpy(image::member_bytes(p, field.member), &integer, sizeof integer);
      break;
    }
    case MemberType::flag:
      *image::member_bytes(p, field.member) = static_cast<std::uint8_t>(value);
      break;
    case MemberType::text:
      // The argument's type has to suit the conversion in `field.format`: a double for decimal
      // numerals, an int for the others.
      if (field.numeral == Numeral::decimal) {
        format_field(image::member_field(p, field.member), field.member.width, field.format, value);
      } else {
        format_field(image::member_field(p, field.member), field.member.width, field.format,
                     static_cast<int>(value));
      }
      break;
  }
}

// The member cleared to "nothing": its off text, or 0.
void put_off(const OptionField& field, Personality& p) {
  if (field.member.type == MemberType::text) {
    image::set_member_text(p, field.member, field.off_text ? field.off_text : "");
  } else {
    std::memset(image::member_bytes(p, field.member), 0, field.member.width);
  }
}

// Moves the masked bits down to bit 0: byte 0x2B under mask 0x38 leaves 0x28, which shifts by 3 to
// 5.
unsigned bits_under(std::uint8_t byte, std::uint8_t mask) {
  return static_cast<unsigned>(byte & mask) >> std::countr_zero(mask);
}

// Offsets are not checked against the image's length; they must lie within the zero-filled buffer
// that decode_image passes.
void decode_option(std::span<const std::uint8_t> bytes, const RadioModel& model,
                   const OptionField& field, Personality& p) {
  const std::uint8_t byte = bytes[field.offset];
  switch (field.kind) {
    case FieldKind::flag: {
      const bool on = (byte & field.mask) != 0;
      std::uint8_t& member = *image::member_bytes(p, field.member);
      // A plain flag only ever sets its member, so a clear bit leaves an earlier value standing.
      // Inverted or assigning fields write both states; an inverted one turns a clear bit into 1.
      if (field.inverted || field.assigns) {
        member = on != field.inverted;
      } else if (on) {
        member = 1;
      }
      break;
    }
    case FieldKind::number:
      put_number(field, bits_under(byte, field.mask), p);
      break;
    case FieldKind::switched_number:
      // The number counts only while its switch bit is set. Otherwise an assigning field is
      // cleared, and another keeps its value.
      if ((bytes[field.switch_offset] & field.switch_mask) != 0) {
        put_number(field, bits_under(byte, field.mask), p);
      } else if (field.assigns) {
        put_off(field, p);
      }
      break;
    case FieldKind::preset:
      if (field.member.type == MemberType::text) {
        image::set_member_text(p, field.member, field.text);
      } else {
        *image::member_bytes(p, field.member) = field.value;
      }
      break;
    case FieldKind::text_chars: {
      char* text = image::member_field(p, field.member);
      // The characters may lie scattered in the image, so each is fetched by its own place. The
      // member needs one char more than there are places, for the terminator.
      for (std::size_t k = 0; k < std::size(field.places); ++k) {
        text[k] = static_cast<char>(bytes[field.places[k]]);
      }
      text[std::size(field.places)] = '\0';
      break;
    }
    case FieldKind::arithmetic:
      if (field.arithmetic->decode) field.arithmetic->decode(bytes, model, field, p);
      break;
    case FieldKind::constant:
    case FieldKind::band_mark:
    case FieldKind::text_present:
      break;  // only written
  }
}

}  // namespace

std::size_t image_size(ImageModel model) {
  return radio_model(model).image_size;
}

// Updates `p` in place. Whatever the image does not determine keeps its old value, so a caller who
// wants only the radio's content passes a cleared personality, as model_view does.
void decode_image(ImageModel model, std::span<const std::uint8_t> image, const ToneTable& tones,
                  Personality& p) {
  const RadioModel& constants = radio_model(model);
  // Bytes the image lacks count as 0.
  std::uint8_t bytes[kMaxImageSize] = {};
  if (!image.empty()) {
    // Bytes beyond the model's image size are ignored.
    std::memcpy(bytes, image.data(), std::min(image.size(), constants.image_size));
  }

  const bool uhf = is_uhf(bytes, constants);
  set_field(p.main.band_split, uhf ? kBandSplitUhf : kBandSplitVhf);
  decode_channels(bytes, constants, uhf, tones, p);

  // Options run in table order, the variant's last, so where two entries write the same member the
  // later one prevails.
  for (const OptionField& field : constants.options) decode_option(bytes, constants, field, p);
  for (const OptionField& field : constants.variant_options)
    decode_option(bytes, constants, field, p);
}

}  // namespace personality
