#include "shell/sample_personalities.h"

#include "personality/text_field.h"

namespace shell {
namespace {

using personality::Personality;

struct SampleChannel {
  const char* label;
  const char* tx_freq;
  const char* tx_vt;
  const char* rx_freq;
  const char* rx_vt;
};

Personality make(const char* file_name, const char* band_split,
                 std::initializer_list<SampleChannel> channels) {
  Personality p{};
  personality::personality_reset(p, file_name, band_split);
  int i = 0;
  for (const SampleChannel& c : channels) {
    personality::Channel& ch = p.main.channels[i++];
    personality::set_field(ch.label, c.label);
    personality::set_field(ch.tx_freq, c.tx_freq);
    personality::set_field(ch.tx_vt, c.tx_vt);
    personality::set_field(ch.rx_freq, c.rx_freq);
    personality::set_field(ch.rx_vt, c.rx_vt);
  }
  return p;
}

}  // namespace

std::vector<SamplePersonality> sample_personalities() {
  std::vector<SamplePersonality> samples;

  Personality county = make("COUNTY.vhx", personality::kBandSplitVhf,
                            {{"DISPATCH", "155.7450", "100.0", "155.7450", "100.0"},
                             {"FIRE 1", "154.2800", "123.0", "154.2800", "123.0"},
                             {"EMS", "155.3400", " NONE", "155.3400", " NONE"},
                             {"TALK", "151.6250", " 67.0", "151.6250", " 67.0"}});
  county.main.cct = 60;
  county.main.tx_hang = 1;
  personality::set_field(county.scan.scan_wait, "2");
  personality::set_field(county.scan.priority_ch, "1");
  samples.push_back({"COUNTY.vhx", county});

  Personality site = make("SITE_UHF.vhx", personality::kBandSplitUhf,
                          {{"SITE A", "460.1250", "131.8", "465.1250", "131.8"},
                           {"SITE B", "460.1500", "136.5", "465.1500", "136.5"},
                           {"SIMPLEX", "462.5625", " NONE", "462.5625", " NONE"}});
  site.main.mk_idle = 1;
  site.power.power_save = 1;
  samples.push_back({"SITE_UHF.vhx", site});

  Personality marine = make("MARINE.vhx", personality::kBandSplitVhf,
                            {{"CH 16", "156.8000", " NONE", "156.8000", " NONE"},
                             {"CH 9", "156.4500", " NONE", "156.4500", " NONE"},
                             {"WX 1", "", " NONE", "162.5500", " NONE"}});
  samples.push_back({"MARINE.vhx", marine});

  return samples;
}

}  // namespace shell
