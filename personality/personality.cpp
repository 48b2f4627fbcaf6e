#include "personality/personality.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "personality/text_field.h"

namespace personality {

Personality& the_personality() {
  static Personality instance{};
  return instance;
}

namespace {

#define TEXT_FIELD(Block, block, field)                                         \
  TextFieldPlace {                                                              \
    offsetof(Personality, block) + offsetof(Block, field), sizeof(Block::field) \
  }

constexpr TextFieldPlace kBlockTextFields[] = {
    TEXT_FIELD(PersonalityMain, main, file_name),
    TEXT_FIELD(PersonalityMain, main, band_split),
    TEXT_FIELD(ScanOptions, scan, scan_wait),
    TEXT_FIELD(ScanOptions, scan, look_back),
    TEXT_FIELD(ScanOptions, scan, scan_enable_ch),
    TEXT_FIELD(ScanOptions, scan, scan_speed),
    TEXT_FIELD(ScanOptions, scan, priority_ch),
    TEXT_FIELD(PowerSaveOptions, power, rx_on_time),
    TEXT_FIELD(PowerSaveOptions, power, rx_off_time),
    TEXT_FIELD(PowerSaveOptions, power, ps_delay),
    TEXT_FIELD(ToneAB, tones, tone_a),
    TEXT_FIELD(ToneAB, tones, tone_b),
};

// In channel 1; the others follow at sizeof(Channel).
constexpr TextFieldPlace kChannelTextFields[] = {
    {offsetof(Channel, label), sizeof(Channel::label)},
    {offsetof(Channel, tx_freq), sizeof(Channel::tx_freq)},
    {offsetof(Channel, tx_vt), sizeof(Channel::tx_vt)},
    {offsetof(Channel, rx_freq), sizeof(Channel::rx_freq)},
    {offsetof(Channel, rx_vt), sizeof(Channel::rx_vt)},
};
#undef TEXT_FIELD

constexpr std::size_t kTextFieldCount =
    std::size(kBlockTextFields) +
    static_cast<std::size_t>(PersonalityMain::kChannelCount) * std::size(kChannelTextFields);

constexpr std::array<TextFieldPlace, kTextFieldCount> all_text_fields() {
  std::array<TextFieldPlace, kTextFieldCount> fields{};
  std::size_t next = 0;
  for (const TextFieldPlace& field : kBlockTextFields) fields[next++] = field;
  for (std::size_t c = 0; c < static_cast<std::size_t>(PersonalityMain::kChannelCount); ++c) {
    for (const TextFieldPlace& field : kChannelTextFields) {
      fields[next++] = {offsetof(Personality, main) + offsetof(PersonalityMain, channels) +
                            c * sizeof(Channel) + field.offset,
                        field.width};
    }
  }
  return fields;
}

constexpr std::array<TextFieldPlace, kTextFieldCount> kTextFields = all_text_fields();

}  // namespace

std::span<const TextFieldPlace> personality_text_fields() {
  return kTextFields;
}

void personality_terminate_texts(Personality& p) {
  auto* bytes = reinterpret_cast<char*>(&p);
  for (const TextFieldPlace& field : kTextFields) {
    char* text = bytes + field.offset;
    if (std::memchr(text, '\0', field.width) == nullptr) text[field.width - 1] = '\0';
  }
}

void personality_set_option_defaults(Personality& p) {
  p.main.cct = 0;
  p.main.tx_hang = 0;
  p.main.tx_lock = 0;
  p.main.mk_idle = 0;
  p.main.monitor_inhibit = 0;
  p.main.beep_on = 1;
  p.main.w_option = 0;

  p.power.power_save = 0;
  set_field(p.power.rx_on_time, "50");
  set_field(p.power.rx_off_time, "100");
  set_field(p.power.ps_delay, "5");

  set_field(p.tones.tone_a, "  0.0");
  set_field(p.tones.tone_b, "  0.0");

  set_field(p.scan.scan_wait, "4");
  set_field(p.scan.look_back, "1");
  set_field(p.scan.scan_enable_ch, "0");
  set_field(p.scan.scan_speed, "100");
  set_field(p.scan.priority_ch, "0");
  p.scan.scan_indicator = 1;
  p.scan.scan_in_pri = 0;
  p.scan.tx_on_pri = 0;
  p.scan.scan_with_vt = 1;
}

void personality_reset(Personality& p, const char* file_name, const char* setup_band_split) {
  std::memset(&p, 0, sizeof p);
  set_field(p.main.band_split, setup_band_split ? setup_band_split : "");
  set_field(p.main.file_name, file_name ? file_name : "");
  for (int k = 1; k <= PersonalityMain::kChannelCount; ++k) {
    Channel& channel = p.main.channels[k - 1];
    channel.number = static_cast<std::int16_t>(k);
    format_field(channel.label, sizeof channel.label, "CHAN %d", k);
    set_field(channel.tx_vt, kToneNone);
    set_field(channel.rx_vt, kToneNone);
    channel.c_flag = 1;
  }
  personality_set_option_defaults(p);
}

}  // namespace personality
