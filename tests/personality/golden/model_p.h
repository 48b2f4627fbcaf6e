#pragma once

// Model 'P': 128 bytes, the channel block, then the band bytes and the options at 112 to 127.

#include "channels.h"

// The byte tables keep one byte and its reason per line.
// clang-format off
namespace golden {

inline const GoldenImage kGoldenPUhf{
    "P UHF",
    personality::ImageModel::P,
    personality::kBandSplitUhf,
    [](Personality& p) {
      program_channels_uhf(p);
      p.main.cct = 120;
      p.main.mk_idle = 1;
      p.main.monitor_inhibit = 1;
      p.main.tx_hang = 1;
      p.main.tx_lock = 1;
      p.main.beep_on = 0;  // 'P' keeps no beep
      p.power.power_save = 1;
      personality::set_field(p.power.rx_on_time, "200");
      personality::set_field(p.power.ps_delay, "8");
      personality::set_field(p.power.rx_off_time, "600");
      personality::set_field(p.tones.tone_a, "100.0");
    },
    [](Personality& p) {
      read_back_channels_uhf(p);
      p.main.cct = 120;
      p.main.mk_idle = 1;
      p.main.monitor_inhibit = 1;
      p.main.tx_hang = 1;
      p.main.tx_lock = 1;
      p.main.beep_on = 1;  // always, for 'P'
      p.power.power_save = 1;
      personality::set_field(p.power.rx_on_time, "200");
      personality::set_field(p.power.ps_delay, "8");
      personality::set_field(p.power.rx_off_time, " 600");
      personality::set_field(p.scan.scan_wait, "1.0");  // the fixed scan of 'P'
      personality::set_field(p.scan.scan_speed, "100");
      personality::set_field(p.scan.look_back, "1.0");
      // 13944 ticks of 0.71715 us: 100.0006 Hz.
      personality::set_field(p.tones.tone_a, "100.0");
      personality::set_field(p.tones.tone_b, "0.0");
    },
    join({kChannelsUhf,
          {
              0x18,  // 112: band, UHF
              0x6A,  // 113: band, second byte, UHF
              0x0C,  // 114: CCT 120 s: 12
              0x7C,  // 115: bit 6 tx lock, bit 5 CCT on, bit 4 tx hang, bit 3 monitor inhibit,
                     //      bit 2 mk idle; bit 1 = 0 for the UHF band split; bit 0 always 0
              0xFF,  // 116: bit 7 power save; bits 6..4 ps delay 8 - 1 = 7; bit 3 always 1;
                     //      bits 2..0 rx on time (200 - 130) / 10 = 7
              0x0A,  // 117: rx off time (600 - 100) / 50 = 10
              0x30,  // 118: constant
              0x03,  // 119: constant
              0x36,  // 120: tone A 100.0 Hz: 1000000 / (100.0 * 0.71715) = 13944 ticks = 0x3678
              0x78,  // 121
              0x00,  // 122: tone B 0.0: no tone
              0x00,  // 123
              0x00, 0x00, 0x00, 0x00,  // 124 to 127: unused
          }}),
    join({check_bytes(), {113, 118, 119}, offsets(124, 127)}),
};

inline const GoldenImage kGoldenPVhf{
    "P VHF",
    personality::ImageModel::P,
    personality::kBandSplitVhf,
    [](Personality& p) {
      program_channels_vhf(p);
      p.main.tx_hang = 1;
      personality::set_field(p.power.rx_on_time, "140");
      personality::set_field(p.power.ps_delay, "1");
      personality::set_field(p.tones.tone_b, "250.0");
    },
    [](Personality& p) {
      read_back_channels_vhf(p);
      p.main.tx_hang = 1;
      p.main.beep_on = 1;
      personality::set_field(p.power.rx_on_time, "140");
      personality::set_field(p.power.ps_delay, "1");
      personality::set_field(p.power.rx_off_time, " 100");
      personality::set_field(p.scan.scan_wait, "1.0");
      personality::set_field(p.scan.scan_speed, "100");
      personality::set_field(p.scan.look_back, "1.0");
      personality::set_field(p.tones.tone_a, "0.0");
      // 5577 ticks of 0.71715 us: 250.03 Hz.
      personality::set_field(p.tones.tone_b, "250.0");
    },
    join({kChannelsVhf,
          {
              0x13,  // 112: band, VHF
              0x88,  // 113: band, second byte, VHF
              0x00,  // 114: CCT off (not read while bit 5 of 115 is 0)
              0x12,  // 115: bit 4 tx hang; bit 1 = 1 for the VHF band split
              0x09,  // 116: power save off; ps delay 1 - 1 = 0; bit 3 always 1;
                     //      rx on time (140 - 130) / 10 = 1
              0x00,  // 117: rx off time (100 - 100) / 50 = 0
              0x30,  // 118: constant
              0x03,  // 119: constant
              0x00,  // 120: tone A 0.0: no tone
              0x00,  // 121
              0x15,  // 122: tone B 250.0 Hz: 1000000 / (250.0 * 0.71715) = 5577 ticks = 0x15C9
              0xC9,  // 123
              0x00, 0x00, 0x00, 0x00,  // 124 to 127: unused
          }}),
    join({check_bytes(), {113, 114, 118, 119}, offsets(124, 127)}),
};

}  // namespace golden
// clang-format on
