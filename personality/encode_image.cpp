// Personality to radio image, for every model. The image starts as zero bytes, so every bit
// not set here is 0.

#include <algorithm>
#include <cmath>

#include "personality/image_bits.h"
#include "personality/radio_image.h"
#include "personality/text_field.h"

namespace personality {
namespace {

using image::Direction;
using Image = std::vector<std::uint8_t>;

// Above this a frequency is UHF, whatever the band split says.
constexpr double kUhfFromMHz = 250.0;
// Keeps an exact step multiple from falling one step short.
constexpr double kStepGuard = 0.0000001;

// Truncation toward zero, as a C cast does, but defined for every input: what no integer can
// hold gives 0 (not finite) or the nearest bound.
std::int64_t truncate(double x) {
  constexpr double kBound = 1e15;
  if (!std::isfinite(x)) return 0;
  return static_cast<std::int64_t>(std::clamp(x, -kBound, kBound));
}

std::uint8_t low_byte(std::int64_t value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}

// A flag byte other than 0 counts as ON.
std::uint8_t bit_if(bool on, int number) {
  return static_cast<std::uint8_t>(on ? 1u << number : 0);
}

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
void encode_channel(const Channel& channel, const ModelConstants& model,
                    std::span<std::uint8_t> b) {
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
bool encode_channel_w(const Channel& channel, const ModelConstants& model,
                      std::span<std::uint8_t> b) {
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

void encode_channels(const Personality& p, const ToneTable& tones, const ModelConstants& model,
                     Image& out) {
  bool uhf_marker = false;  // set at the first UHF frequency of the image, never reset
  for (int i = 0; i < kChannelCount; ++i) {
    const Channel& channel = p.main.channels[i];
    const auto b = std::span(out).subspan(image::kChannelBytes * static_cast<std::size_t>(i),
                                          image::kChannelBytes);
    bool step_bit = false;
    if (model.step_per_channel) {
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

// CCT in tens of seconds in byte 114, bit 5 of byte 115 when it is on.
void encode_cct(const Personality& p, Image& out) {
  if (p.main.cct == 0) return;
  out[114] = low_byte(p.main.cct / 10);
  out[115] |= bit_if(true, 5);
}

// 'M' and 'P' time a tone by a 16-bit count of timer ticks, high byte first.
void encode_timer_tone(double hz, double tick_us, Image& out, std::size_t at) {
  const std::int64_t word = hz != 0 ? truncate(1000000.0 / (hz * tick_us)) : 0;
  out[at] = low_byte(word >> 8);
  out[at + 1] = low_byte(word);
}

void encode_options_m(const Personality& p, const ModelConstants& model, Image& out) {
  const PersonalityMain& main = p.main;
  encode_cct(p, out);
  out[115] |= bit_if(main.mk_idle, 0) | bit_if(main.tx_hang, 4) | bit_if(main.tx_lock, 6) |
              bit_if(!field_text(p.scan.scan_wait).empty(), 7);

  const double look_back = std::min(number_of(p.scan.look_back), 4.0);
  out[116] = low_byte((truncate((look_back - 0.25) / 0.25) & 0x0F) << 4);

  const double scan_wait = std::min(number_of(p.scan.scan_wait), 8.0);
  const long long scan_speed = std::max(integer_of(p.scan.scan_speed), 0);
  out[117] = low_byte(((truncate((scan_wait - 0.5) / 0.5) & 0x0F) << 4) |
                      (((scan_speed - 250) / 250) & 0x0F));

  out[118] = 0x30;
  out[119] = 0x03;

  // Tones below 55 Hz are not kept.
  auto kept = [](double hz) { return hz < 55.0 ? 0.0 : hz; };
  encode_timer_tone(kept(number_of(p.tones.tone_a)), model.tone_tick_us, out, 120);
  encode_timer_tone(kept(number_of(p.tones.tone_b)), model.tone_tick_us, out, 122);
}

void encode_options_p(const Personality& p, const ModelConstants& model, Image& out) {
  const PersonalityMain& main = p.main;
  encode_cct(p, out);
  out[115] |= bit_if(!uhf_band_split(p), 1) | bit_if(main.mk_idle, 2) |
              bit_if(main.monitor_inhibit, 3) | bit_if(main.tx_hang, 4) | bit_if(main.tx_lock, 6);

  const PowerSaveOptions& power = p.power;
  const long long on_time = integer_of(power.rx_on_time);
  const long long delay = integer_of(power.ps_delay);
  out[116] = low_byte(bit_if(power.power_save, 7) | (((on_time - 130) / 10) & 0x07) | 0x08 |
                      (((delay - 1) & 0x07) << 4));
  out[117] = low_byte((integer_of(power.rx_off_time) - 100LL) / 50);

  out[118] = 0x30;
  out[119] = 0x03;
  encode_timer_tone(number_of(p.tones.tone_a), model.tone_tick_us, out, 120);
  encode_timer_tone(number_of(p.tones.tone_b), model.tone_tick_us, out, 122);
}

// The 'S' radio's tone generator: a range code, the low and high counts L and H, and two
// timer reloads u and v.
struct ToneSetting {
  std::uint8_t bytes[5] = {};  // code and L, L and the top bits of L and H, H, u, v
};

ToneSetting tone_setting(double hz) {
  ToneSetting setting;
  if (hz == 0) return setting;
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
  setting.bytes[0] = low_byte((code << 4) | ((low >> 4) & 0x0F));
  setting.bytes[1] =
      low_byte(((low & 0x0F) << 4) | (((low >> 8) & 0x03) << 2) | ((high >> 8) & 0x03));
  setting.bytes[2] = low_byte(high);
  setting.bytes[3] = low_byte(u);
  setting.bytes[4] = low_byte(v);
  return setting;
}

void encode_options_s(const Personality& p, Image& out) {
  const PersonalityMain& main = p.main;
  encode_cct(p, out);
  out[115] |= bit_if(!uhf_band_split(p), 1) | bit_if(main.mk_idle, 2) |
              bit_if(!main.monitor_inhibit, 3) | bit_if(main.tx_hang, 4) | bit_if(main.tx_lock, 6) |
              bit_if(!main.beep_on, 7);

  const PowerSaveOptions& power = p.power;
  const long long on_time = integer_of(power.rx_on_time);
  const long long delay = integer_of(power.ps_delay);
  out[116] = low_byte(bit_if(power.power_save, 7) | (((on_time - 50) / 10) & 0x0F) |
                      (((delay - 1) & 0x07) << 4));
  out[117] = low_byte((integer_of(power.rx_off_time) - 100LL) / 50);

  const ScanOptions& scan = p.scan;
  out[128] =
      low_byte(((integer_of(scan.scan_wait) & 0x0F) << 4) | (integer_of(scan.look_back) & 0x0F));
  out[130] = low_byte((integer_of(scan.scan_speed) - 10LL) / 10);
  const long long scan_enable = integer_of(scan.scan_enable_ch);
  if (scan_enable != 0) {
    out[129] = low_byte(((scan_enable - 1) & 0x0F) << 4);
    out[139] |= bit_if(true, 7);
  }
  const long long priority = integer_of(scan.priority_ch);
  if (priority != 0) {
    out[133] = low_byte((priority - 1) & 0x0F);
    out[138] |= bit_if(true, 0);
  }
  out[139] |= bit_if(!scan.scan_indicator, 6) | bit_if(!scan.scan_with_vt, 5) | 0x01;
  out[138] |= bit_if(scan.scan_in_pri, 6) | bit_if(!scan.tx_on_pri, 1);

  // The tone texts; nothing after a text's end.
  const std::string_view tone_a = field_text(p.tones.tone_a).substr(0, 5);
  const std::string_view tone_b = field_text(p.tones.tone_b).substr(0, 5);
  for (std::size_t k = 0; k < tone_a.size(); ++k)
    out[image::kToneATextBytes[k]] = static_cast<std::uint8_t>(tone_a[k]);
  for (std::size_t k = 0; k < tone_b.size(); ++k)
    out[image::kToneBTextBytes[k]] = static_cast<std::uint8_t>(tone_b[k]);

  const ToneSetting a = tone_setting(number_of(tone_a));
  const ToneSetting b = tone_setting(number_of(tone_b));
  out[118] = a.bytes[0];
  out[119] = a.bytes[1];
  out[120] = a.bytes[2];
  out[121] = a.bytes[3];
  out[127] = a.bytes[4];
  for (std::size_t k = 0; k < 5; ++k) out[122 + k] = b.bytes[k];
}

}  // namespace

std::vector<std::uint8_t> encode_image(ImageModel model, const Personality& p,
                                       const ToneTable& tones) {
  const ModelConstants& constants = model_constants(model);
  Image out(constants.image_size, 0);
  encode_channels(p, tones, constants, out);
  switch (model) {
    case ImageModel::M:
    case ImageModel::P:
      if (uhf_band_split(p)) {
        out[112] = 0x18;
        out[113] = 0x6A;
      } else {
        out[112] = 0x13;
        out[113] = 0x88;
      }
      if (model == ImageModel::M) {
        encode_options_m(p, constants, out);
      } else {
        encode_options_p(p, constants, out);
      }
      break;
    case ImageModel::S:
    case ImageModel::SW:
      encode_options_s(p, out);
      break;
  }
  return out;
}

}  // namespace personality
