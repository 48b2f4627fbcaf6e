#pragma once

// Model 'M': 128 bytes, the channel block, then the band bytes and the options at 112 to 127.

#include "channels.h"

// The byte tables keep one byte and its reason per line.
// clang-format off
namespace golden {

inline const GoldenImage kGoldenMUhf{
    "M UHF",
    personality::ImageModel::M,
    personality::kBandSplitUhf,
    [](Personality& p) {
      program_channels_uhf(p);
      p.main.cct = 250;
      p.main.mk_idle = 1;
      p.main.tx_hang = 1;
      p.main.tx_lock = 1;
      p.main.monitor_inhibit = 1;  // 'M' keeps no monitor inhibit, no beep and no power save
      p.main.beep_on = 0;
      p.power.power_save = 1;
      personality::set_field(p.scan.look_back, "4.00");
      personality::set_field(p.scan.scan_wait, "8.0");
      personality::set_field(p.scan.scan_speed, "4000");
      personality::set_field(p.tones.tone_a, "100.0");
      personality::set_field(p.tones.tone_b, " 50.0");  // below 55 Hz: not kept
    },
    [](Personality& p) {
      read_back_channels_uhf(p);
      p.main.cct = 250;
      p.main.mk_idle = 1;
      p.main.tx_hang = 1;
      p.main.tx_lock = 1;
      p.main.beep_on = 1;  // always, for 'M'
      personality::set_field(p.scan.scan_speed, "4000");
      personality::set_field(p.scan.scan_wait, "8.0");
      personality::set_field(p.scan.look_back, "4.00");
      personality::set_field(p.power.rx_on_time, "50");  // the fixed power save of 'M'
      personality::set_field(p.power.rx_off_time, "100");
      personality::set_field(p.power.ps_delay, "5");
      // 6912 ticks of 1.4467 us: 100.004 Hz, to 0.1 Hz.
      personality::set_field(p.tones.tone_a, "100.0");
      personality::set_field(p.tones.tone_b, "0.0");
    },
    join({kChannelsUhf,
          {
              0x18,  // 112: band, UHF ("400 - 520 Mhz"); the decoder's band test: 24 is UHF
              0x6A,  // 113: band, second byte, UHF
              0x19,  // 114: CCT 250 s in tens of seconds: 25
              0xF1,  // 115: bit 7 scan wait not empty, bit 6 tx lock, bit 5 CCT on, bit 4 tx hang,
                     //      bit 0 mk idle; bits 1 and 2 always 0
              0xF0,  // 116: look back 4.00: (4.00 - 0.25) / 0.25 = 15 in the high nibble; low 0
              0xFF,  // 117: scan wait 8.0: (8.0 - 0.5) / 0.5 = 15 high; scan speed 4000:
                     //      (4000 - 250) / 250 = 15 low
              0x30,  // 118: constant
              0x03,  // 119: constant
              0x1B,  // 120: tone A 100.0 Hz: 1000000 / (100.0 * 1.4467) = 6912 ticks = 0x1B00,
              0x00,  // 121:   high byte first
              0x00,  // 122: tone B 50.0 Hz is below 55.0: no tone, 0
              0x00,  // 123
              0x00, 0x00, 0x00, 0x00,  // 124 to 127: unused, 0
          }}),
    join({check_bytes(), {113, 118, 119}, offsets(124, 127)}),
};

inline const GoldenImage kGoldenMVhf{
    "M VHF",
    personality::ImageModel::M,
    personality::kBandSplitVhf,
    [](Personality& p) {
      program_channels_vhf(p);
      p.main.tx_lock = 1;
      personality::set_field(p.scan.look_back, "0.50");
      personality::set_field(p.scan.scan_wait, "1.0");
      personality::set_field(p.scan.scan_speed, "500");
      personality::set_field(p.tones.tone_b, "250.0");
    },
    [](Personality& p) {
      read_back_channels_vhf(p);
      p.main.tx_lock = 1;
      p.main.beep_on = 1;
      personality::set_field(p.scan.scan_speed, " 500");
      personality::set_field(p.scan.scan_wait, "1.0");
      personality::set_field(p.scan.look_back, "0.50");
      personality::set_field(p.power.rx_on_time, "50");
      personality::set_field(p.power.rx_off_time, "100");
      personality::set_field(p.power.ps_delay, "5");
      personality::set_field(p.tones.tone_a, "0.0");
      // 2764 ticks of 1.4467 us: 250.08 Hz.
      personality::set_field(p.tones.tone_b, "250.0");
    },
    join({kChannelsVhf,
          {
              0x13,  // 112: band, VHF ("136 - 174 Mhz"); anything but 24 and 0 is VHF
              0x88,  // 113: band, second byte, VHF
              0x00,  // 114: CCT off (not read while bit 5 of 115 is 0)
              0xC0,  // 115: bit 7 scan wait not empty, bit 6 tx lock; CCT, tx hang, mk idle off
              0x10,  // 116: look back 0.50: (0.50 - 0.25) / 0.25 = 1 in the high nibble
              0x11,  // 117: scan wait 1.0: (1.0 - 0.5) / 0.5 = 1 high; scan speed 500:
                     //      (500 - 250) / 250 = 1 low
              0x30,  // 118: constant
              0x03,  // 119: constant
              0x00,  // 120: tone A 0.0: no tone
              0x00,  // 121
              0x0A,  // 122: tone B 250.0 Hz: 1000000 / (250.0 * 1.4467) = 2764 ticks = 0x0ACC
              0xCC,  // 123
              0x00, 0x00, 0x00, 0x00,  // 124 to 127: unused
          }}),
    join({check_bytes(), {113, 114, 118, 119}, offsets(124, 127)}),
};

}  // namespace golden
// clang-format on
