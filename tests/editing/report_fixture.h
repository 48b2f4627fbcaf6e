#pragma once

// The personality whose report golden/fixture_report.prn holds: a fresh VHF personality with
// three programmed channels, flag bytes of 2 in the channel columns and in the options, and a
// negative CCT.

#include "personality/personality.h"
#include "personality/text_field.h"

namespace editing_test {

inline personality::Personality report_fixture() {
  using personality::set_field;
  personality::Personality p{};
  personality::personality_reset(p, "FIXTURE.VHX", personality::kBandSplitVhf);

  personality::Channel& one = p.main.channels[0];
  set_field(one.tx_freq, "146.5200");
  set_field(one.tx_vt, " 67.0");
  one.tx_i_flag = 1;
  set_field(one.rx_freq, "146.5200");
  set_field(one.rx_vt, " 67.0");
  one.s_flag = 1;
  one.l_flag = 1;

  personality::Channel& two = p.main.channels[1];
  set_field(two.label, "REPEATER");
  set_field(two.tx_freq, "147.1800");
  set_field(two.rx_freq, "147.7800");
  set_field(two.rx_vt, "100.0");
  two.rx_i_flag = 1;
  two.c_flag = 0;
  two.s_flag = 2;

  personality::Channel& three = p.main.channels[2];
  set_field(three.tx_freq, "150.00625");
  set_field(three.rx_freq, "150.00625");
  three.l_flag = 2;

  p.main.channels[15].c_flag = 2;

  p.main.cct = -30;
  p.main.tx_hang = 2;
  p.main.mk_idle = 1;
  p.power.power_save = 1;
  set_field(p.scan.scan_wait, "4.5");
  set_field(p.scan.scan_enable_ch, "3");
  set_field(p.scan.priority_ch, "2");
  p.scan.scan_indicator = 0;
  p.scan.scan_in_pri = 2;
  set_field(p.tones.tone_b, "192.8");
  return p;
}

}  // namespace editing_test
