#include "personality/personality.h"

#include <cstring>
#include <string_view>

#include "personality/text_field.h"

namespace personality {

Personality& the_personality() {
  static Personality instance{};
  return instance;
}

namespace {

template <std::size_t N>
void terminate(char (&field)[N]) {
  if (std::memchr(field, '\0', N) == nullptr) field[N - 1] = '\0';
}

}  // namespace

void personality_terminate_texts(Personality& p) {
  terminate(p.main.file_name);
  terminate(p.main.band_split);
  for (Channel& channel : p.main.channels) {
    terminate(channel.label);
    terminate(channel.tx_freq);
    terminate(channel.tx_vt);
    terminate(channel.rx_freq);
    terminate(channel.rx_vt);
  }
  terminate(p.scan.scan_wait);
  terminate(p.scan.look_back);
  terminate(p.scan.scan_enable_ch);
  terminate(p.scan.scan_speed);
  terminate(p.scan.priority_ch);
  terminate(p.power.rx_on_time);
  terminate(p.power.rx_off_time);
  terminate(p.power.ps_delay);
  terminate(p.tones.tone_a);
  terminate(p.tones.tone_b);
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
  for (int k = 1; k <= kChannelCount; ++k) {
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
