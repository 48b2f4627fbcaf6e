// Radio image to personality, for every model.

#include <algorithm>
#include <cmath>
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
  const bool negative = units < 0;
  const std::int64_t magnitude = negative ? -units : units;
  const long long whole = magnitude / kUnitsPerMHz;
  const long long fraction = magnitude % kUnitsPerMHz;  // five decimals
  char digits[32];
  if (fraction % 10 == 0) {
    std::snprintf(digits, sizeof digits, "%s%lld.%04lld", negative ? "-" : "", whole,
                  fraction / 10);
    format_field(field, N, "%8s", digits);
  } else {
    std::snprintf(digits, sizeof digits, "%s%lld.%05lld", negative ? "-" : "", whole, fraction);
    format_field(field, N, "%9s", digits);
  }
}

// Tone A or B of 'M' and 'P' from its timer word. Truncated to 0.1 Hz, not rounded, so that a
// tone typed and programmed reads back as typed; the guard absorbs the floating-point error.
template <std::size_t N>
void write_timer_tone(char (&field)[N], unsigned word, double tick_us) {
  if (word == 0) {
    format_field(field, N, "0.0");
    return;
  }
  const double hz = 1000000.0 / (word * tick_us);
  const double tenths = std::floor(hz * 10.0 + 1e-6);
  format_field(field, N, "%4.1f", tenths / 10.0);
}

bool is_uhf(std::span<const std::uint8_t> bytes, const ModelConstants& model) {
  if (model.band_test == BandTest::byte_112) return bytes[112] == 24 || bytes[112] == 0;
  return !bit(bytes[115], 1);
}

void decode_channels(std::span<const std::uint8_t> bytes, const ModelConstants& model, bool uhf,
                     const ToneTable& tones, Personality& p) {
  const int prescaler = uhf ? model.prescaler_uhf : model.prescaler_vhf;
  const std::int64_t rx_offset = uhf ? model.rx_offset_uhf : model.rx_offset_vhf;
  for (int i = 0; i < kChannelCount; ++i) {
    Channel& channel = p.main.channels[i];
    const auto b =
        bytes.subspan(image::kChannelBytes * static_cast<std::size_t>(i), image::kChannelBytes);
    channel.number = static_cast<std::int16_t>(i + 1);
    format_field(channel.label, sizeof channel.label, "CHAN %d", i + 1);

    std::int64_t step = uhf ? model.step_uhf : model.step_vhf;
    if (model.step_per_channel) {
      step = image::bitmap_bit(bytes, image::kStepBits, i) ? kStep6250Hz : kStep5kHz;
    }
    const image::Divider rx = image::divider_of(b, Direction::receive, model);
    if (rx.n != 0) write_frequency(channel.rx_freq, (rx.n * prescaler + rx.a) * step + rx_offset);
    const image::Divider tx = image::divider_of(b, Direction::transmit, model);
    if (tx.n != 0) write_frequency(channel.tx_freq, (tx.n * prescaler + tx.a) * step);

    tones.tone_text_of(b[3] & 0x7F, channel.rx_vt);
    tones.tone_text_of(b[4] & 0x7F, channel.tx_vt);

    if (!model.channel_bitmaps) continue;
    channel.s_flag = image::bitmap_bit(bytes, image::kSFlagBits, i);
    channel.l_flag = image::bitmap_bit(bytes, image::kLFlagBits, i);
    const bool tx_bit = image::bitmap_bit(bytes, image::kTxIBits, i);
    const bool rx_bit = image::bitmap_bit(bytes, image::kRxIBits, i);
    if (model.w_bitmaps) {
      channel.c_flag = image::bitmap_bit(bytes, image::kCFlagBits, i);
      // The 'S'+'W' radio keeps one of the two "I" bits inverted, which one by band.
      channel.tx_i_flag = uhf ? !tx_bit : tx_bit;
      channel.rx_i_flag = uhf ? rx_bit : !rx_bit;
    } else {
      channel.tx_i_flag = tx_bit;
      channel.rx_i_flag = rx_bit;
    }
  }
}

void set_if(std::uint8_t& flag, bool on) {
  if (on) flag = 1;
}

void decode_cct(std::span<const std::uint8_t> bytes, Personality& p) {
  if (bit(bytes[115], 5)) p.main.cct = static_cast<std::int16_t>(bytes[114] * 10);
}

void decode_options_m(std::span<const std::uint8_t> bytes, Personality& p) {
  const std::uint8_t general = bytes[115];
  decode_cct(bytes, p);
  set_if(p.main.mk_idle, bit(general, 0));
  set_if(p.main.tx_hang, bit(general, 4));
  set_if(p.main.tx_lock, bit(general, 6));
  p.main.beep_on = 1;

  ScanOptions& scan = p.scan;
  format_field(scan.scan_speed, sizeof scan.scan_speed, "%4d", (bytes[117] & 0x0F) * 250 + 250);
  format_field(scan.scan_wait, sizeof scan.scan_wait, "%3.1f", (bytes[117] >> 4) * 0.5 + 0.5);
  format_field(scan.look_back, sizeof scan.look_back, "%4.2f", (bytes[116] >> 4) * 0.25 + 0.25);

  p.power.power_save = 0;
  set_field(p.power.rx_on_time, "50");
  set_field(p.power.rx_off_time, "100");
  set_field(p.power.ps_delay, "5");
}

void decode_power_save(std::span<const std::uint8_t> bytes, int on_time_mask, int on_time_base,
                       Personality& p) {
  PowerSaveOptions& power = p.power;
  set_if(power.power_save, bit(bytes[116], 7));
  format_field(power.rx_on_time, sizeof power.rx_on_time, "%3d",
               (bytes[116] & on_time_mask) * 10 + on_time_base);
  format_field(power.ps_delay, sizeof power.ps_delay, "%1d", ((bytes[116] >> 4) & 7) + 1);
  format_field(power.rx_off_time, sizeof power.rx_off_time, "%4d", bytes[117] * 50 + 100);
}

void decode_options_p(std::span<const std::uint8_t> bytes, Personality& p) {
  const std::uint8_t general = bytes[115];
  decode_cct(bytes, p);
  set_if(p.main.monitor_inhibit, bit(general, 3));
  set_if(p.main.tx_hang, bit(general, 4));
  set_if(p.main.mk_idle, bit(general, 2));
  set_if(p.main.tx_lock, bit(general, 6));
  p.main.beep_on = 1;

  decode_power_save(bytes, 0x07, 130, p);

  set_field(p.scan.scan_wait, "1.0");
  set_field(p.scan.scan_speed, "100");
  set_field(p.scan.look_back, "1.0");
}

void decode_options_s(std::span<const std::uint8_t> bytes, bool variant_w, Personality& p) {
  const std::uint8_t general = bytes[115];
  p.main.cct = bit(general, 5) ? static_cast<std::int16_t>(bytes[114] * 10) : 0;
  p.main.monitor_inhibit = !bit(general, 3);
  set_if(p.main.tx_hang, bit(general, 4));
  set_if(p.main.mk_idle, bit(general, 2));
  set_if(p.main.tx_lock, bit(general, 6));
  p.main.beep_on = !bit(general, 7);

  decode_power_save(bytes, 0x0F, 50, p);

  ScanOptions& scan = p.scan;
  format_field(scan.scan_wait, sizeof scan.scan_wait, "%2d", bytes[128] >> 4);
  format_field(scan.look_back, sizeof scan.look_back, "%1d", bytes[128] & 0x0F);
  format_field(scan.scan_speed, sizeof scan.scan_speed, "%4d", bytes[130] * 10 + 10);
  const std::uint8_t scan_bits = bytes[139];
  const std::uint8_t priority_bits = bytes[138];
  if (bit(scan_bits, 7)) {
    format_field(scan.scan_enable_ch, sizeof scan.scan_enable_ch, "%2d", (bytes[129] >> 4) + 1);
  } else {
    set_field(scan.scan_enable_ch, "0");
  }
  if (bit(priority_bits, 0)) {
    format_field(scan.priority_ch, sizeof scan.priority_ch, "%2d", (bytes[133] & 0x0F) + 1);
  } else {
    set_field(scan.priority_ch, "0");
  }
  scan.scan_indicator = !bit(scan_bits, 6);
  scan.scan_in_pri = bit(priority_bits, 6);
  scan.tx_on_pri = !bit(priority_bits, 1);
  scan.scan_with_vt = !bit(scan_bits, 5);

  // The radio keeps Tone A and B as text.
  for (std::size_t k = 0; k < 5; ++k) {
    p.tones.tone_a[k] = static_cast<char>(bytes[image::kToneATextBytes[k]]);
    p.tones.tone_b[k] = static_cast<char>(bytes[image::kToneBTextBytes[k]]);
  }
  p.tones.tone_a[5] = '\0';
  p.tones.tone_b[5] = '\0';

  if (variant_w) set_if(p.main.w_option, bit(priority_bits, 4));
}

}  // namespace

std::size_t image_size(ImageModel model) {
  return model_constants(model).image_size;
}

void decode_image(ImageModel model, std::span<const std::uint8_t> image, const ToneTable& tones,
                  Personality& p) {
  const ModelConstants& constants = model_constants(model);
  // Bytes the image lacks count as 0.
  std::uint8_t bytes[image::kMaxImageSize] = {};
  if (!image.empty()) {
    std::memcpy(bytes, image.data(), std::min(image.size(), constants.image_size));
  }

  const bool uhf = is_uhf(bytes, constants);
  set_field(p.main.band_split, uhf ? kBandSplitUhf : kBandSplitVhf);
  decode_channels(bytes, constants, uhf, tones, p);

  switch (model) {
    case ImageModel::M:
      decode_options_m(bytes, p);
      write_timer_tone(p.tones.tone_a, (bytes[120] << 8) | bytes[121], constants.tone_tick_us);
      write_timer_tone(p.tones.tone_b, (bytes[122] << 8) | bytes[123], constants.tone_tick_us);
      break;
    case ImageModel::P:
      decode_options_p(bytes, p);
      write_timer_tone(p.tones.tone_a, (bytes[120] << 8) | bytes[121], constants.tone_tick_us);
      write_timer_tone(p.tones.tone_b, (bytes[122] << 8) | bytes[123], constants.tone_tick_us);
      break;
    case ImageModel::S:
      decode_options_s(bytes, false, p);
      break;
    case ImageModel::SW:
      decode_options_s(bytes, true, p);
      break;
  }
}

}  // namespace personality
