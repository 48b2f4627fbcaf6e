#pragma once

// Models 'S' and 'S'+'W': 160 bytes, the channel block, then per-channel bitmaps and the options
// at 112 to 159. A bitmap is a pair of bytes: channels 1 to 8 in bits 0 to 7 of the second byte,
// channels 9 to 16 in bits 0 to 7 of the first.

#include "channels.h"

// The byte tables keep one byte and its reason per line.
// clang-format off
namespace golden {

// The options of the UHF images, 'S' and 'S'+'W' alike; bytes 114 to 133 and 138 to 139 and
// 150 to 159 of both.
inline void program_options_s_uhf(Personality& p) {
  p.main.cct = 30;
  p.main.mk_idle = 1;
  p.main.monitor_inhibit = 0;
  p.main.tx_hang = 1;
  p.main.tx_lock = 1;
  p.main.beep_on = 0;
  p.power.power_save = 1;
  personality::set_field(p.power.rx_on_time, "200");
  personality::set_field(p.power.ps_delay, "8");
  personality::set_field(p.power.rx_off_time, "1000");
  personality::set_field(p.scan.scan_wait, "15");
  personality::set_field(p.scan.look_back, "15");
  personality::set_field(p.scan.scan_enable_ch, "16");
  personality::set_field(p.scan.scan_speed, "2560");
  personality::set_field(p.scan.priority_ch, "16");
  p.scan.scan_indicator = 0;
  p.scan.scan_in_pri = 1;
  p.scan.tx_on_pri = 0;
  p.scan.scan_with_vt = 0;
  personality::set_field(p.tones.tone_a, "100.0");
  personality::set_field(p.tones.tone_b, "200.0");
}

// Every UHF option reads back as it was typed.
inline void read_back_options_s_uhf(Personality& p) {
  program_options_s_uhf(p);
}

inline void program_options_s_vhf(Personality& p) {
  p.main.monitor_inhibit = 1;
  personality::set_field(p.power.rx_on_time, "60");
  personality::set_field(p.power.ps_delay, "2");
  personality::set_field(p.power.rx_off_time, "150");
  personality::set_field(p.scan.scan_speed, "20");
  personality::set_field(p.scan.priority_ch, "1");
  p.scan.tx_on_pri = 1;
  personality::set_field(p.tones.tone_a, "180.0");
  personality::set_field(p.tones.tone_b, " 50.0");
}

inline void read_back_options_s_vhf(Personality& p) {
  program_options_s_vhf(p);
  p.main.beep_on = 1;
  personality::set_field(p.power.rx_on_time, " 60");
  personality::set_field(p.power.rx_off_time, " 150");
  personality::set_field(p.scan.scan_wait, " 4");
  personality::set_field(p.scan.look_back, "1");
  personality::set_field(p.scan.scan_enable_ch, "0");
  personality::set_field(p.scan.scan_speed, "  20");
  personality::set_field(p.scan.priority_ch, " 1");
  p.scan.scan_indicator = 1;
  p.scan.scan_with_vt = 1;
}

// Bytes 114 to 133 of the UHF images.
inline const Bytes kOptionsSUhf114To133 = {
    0x03,  // 114: CCT 30 s: 3
    0xFC,  // 115: bit 7 = NOT beep on (off), bit 6 tx lock, bit 5 CCT on, bit 4 tx hang,
           //      bit 3 = NOT monitor inhibit (off), bit 2 mk idle; bit 1 = 0 for the UHF band
           //      split; bit 0 always 0
    0xFF,  // 116: bit 7 power save; bits 6..4 ps delay 8 - 1 = 7; bits 3..0 rx on time
           //      (200 - 50) / 10 = 15
    0x12,  // 117: rx off time (1000 - 100) / 50 = 18
    // Tone A 100.0 Hz: above 94.8, so multiplier 3.0, fraction 1/64, code 2.
    // x = 6991.3 / 100.0 * 3.0 = 209.739; L = 63/64 x = 206 (0x0CE); H = 65/64 x = 213 (0x0D5);
    // u = 256 - trunc(447444 / 10400 = 43.02) = 213; v = 256 - trunc(111861 / 100 / 8 = 139.8)
    // = 117.
    0x2C,  // 118: code 2, L bits 7..4 = 0xC
    0xE0,  // 119: L bits 3..0 = 0xE, L bits 9..8 = 0, H bits 9..8 = 0
    0xD5,  // 120: H bits 7..0
    0xD5,  // 121: u
    // Tone B 200.0 Hz: above 179.9, so multiplier 7.0, fraction 1/32, code 8.
    // x = 6991.3 / 200.0 * 7.0 = 244.6955; L = 31/32 x = 237 (0x0ED); H = 33/32 x = 252 (0x0FC);
    // u = 256 - trunc(447444 / 20800 = 21.5) = 235; v = 256 - trunc(111861 / 200 / 8 = 69.9)
    // = 187.
    0x8E,  // 122: code 8, L bits 7..4 = 0xE
    0xD0,  // 123: L bits 3..0 = 0xD, L and H bits 9..8 = 0
    0xFC,  // 124: H bits 7..0
    0xEB,  // 125: u
    0xBB,  // 126: v
    0x75,  // 127: v of tone A
    0xFF,  // 128: scan wait 15 in the high nibble, look back 15 in the low
    0xF0,  // 129: scan enable channel 16 - 1 = 15 in the high nibble
    0xFF,  // 130: scan speed (2560 - 10) / 10 = 255
    0x00,  // 131: unused
    0x00,  // 132: unused
    0x0F,  // 133: priority channel 16 - 1 = 15 in the low nibble
};

// Bytes 138 and 139 of the UHF images.
inline const Bytes kOptionsSUhf138To139 = {
    0x43,  // 138: bit 6 scan in priority; bit 1 = 1 as tx on priority is off; bit 0 a priority
           //      channel is set (the W option's bit 4 is never written)
    0xE1,  // 139: bit 7 a scan enable channel is set; bit 6 = 1 as the scan indicator is off;
           //      bit 5 = 1 as scan with VT is off; bits 3..0 always 0001
};

// Bytes 150 to 159 of the UHF images: the tone texts, each pair of characters swapped.
inline const Bytes kOptionsSUhf150To159 = {
    '0',  // 150: tone A "100.0" character 2
    '1',  // 151: character 1
    '.',  // 152: character 4
    '0',  // 153: character 3
    '0',  // 154: character 5
    '2',  // 155: tone B "200.0" character 1
    '0',  // 156: character 3
    '0',  // 157: character 2
    '0',  // 158: character 5
    '.',  // 159: character 4
};

inline const Bytes kOptionsSVhf114To133 = {
    0x00,  // 114: CCT off (not read while bit 5 of 115 is 0)
    0x02,  // 115: bit 7 = NOT beep on (on) = 0, bit 3 = NOT monitor inhibit (on) = 0; tx lock,
           //      CCT, tx hang, mk idle off; bit 1 = 1 for the VHF band split
    0x11,  // 116: power save off; ps delay 2 - 1 = 1 in bits 6..4; rx on time (60 - 50) / 10 = 1
    0x01,  // 117: rx off time (150 - 100) / 50 = 1
    // Tone A 180.0 Hz: above 179.9, so multiplier 7.0, fraction 1/32, code 8.
    // x = 6991.3 / 180.0 * 7.0 = 271.884; L = 31/32 x = 263 (0x107); H = 33/32 x = 280 (0x118);
    // u = 256 - trunc(447444 / 18720 = 23.9) = 233; v = 256 - trunc(111861 / 180 / 8 = 77.7)
    // = 179.
    0x80,  // 118: code 8, L bits 7..4 = 0x0
    0x75,  // 119: L bits 3..0 = 0x7, L bits 9..8 = 01, H bits 9..8 = 01
    0x18,  // 120: H bits 7..0
    0xE9,  // 121: u
    // Tone B 50.0 Hz: up to 94.8, so multiplier 2.0, fraction 1/64, code 1.
    // x = 6991.3 / 50.0 * 2.0 = 279.652; L = 63/64 x = 275 (0x113); H = 65/64 x = 284 (0x11C);
    // u = 256 - trunc(447444 / 5200 = 86.0) = 170; v = 256 - trunc(111861 / 50 / 8 = 279.7)
    // = -23, modulo 256 = 233.
    0x11,  // 122: code 1, L bits 7..4 = 0x1
    0x35,  // 123: L bits 3..0 = 0x3, L bits 9..8 = 01, H bits 9..8 = 01
    0x1C,  // 124: H bits 7..0
    0xAA,  // 125: u
    0xE9,  // 126: v
    0xB3,  // 127: v of tone A
    0x41,  // 128: scan wait 4 in the high nibble, look back 1 in the low (the defaults)
    0x00,  // 129: no scan enable channel (not read while bit 7 of 139 is 0)
    0x01,  // 130: scan speed (20 - 10) / 10 = 1
    0x00,  // 131: unused
    0x00,  // 132: unused
    0x00,  // 133: priority channel 1 - 1 = 0 in the low nibble
};

inline const Bytes kOptionsSVhf138To139 = {
    0x01,  // 138: bit 0 a priority channel is set; tx on priority on, so bit 1 = 0
    0x01,  // 139: no scan enable channel; scan indicator and scan with VT on; bits 3..0 0001
};

inline const Bytes kOptionsSVhf150To159 = {
    '8',  // 150: tone A "180.0" character 2
    '1',  // 151: character 1
    '.',  // 152: character 4
    '0',  // 153: character 3
    '0',  // 154: character 5
    ' ',  // 155: tone B " 50.0" character 1
    '0',  // 156: character 3
    '5',  // 157: character 2
    '0',  // 158: character 5
    '.',  // 159: character 4
};

// What no 'S' or 'S'+'W' decoder reads: the check bytes, the tone generator (kept as text
// besides), and the unused bytes.
inline std::vector<std::size_t> unread_s() {
  return join({check_bytes(), offsets(118, 127), {131, 132}, offsets(146, 149)});
}
// The VHF images also leave the CCT byte and the scan enable channel unread: both are off.
inline std::vector<std::size_t> unread_s_vhf() {
  return join({unread_s(), {114, 129}});
}

inline const GoldenImage kGoldenSUhf{
    "S UHF",
    personality::ImageModel::S,
    personality::kBandSplitUhf,
    [](Personality& p) {
      program_channels_uhf(p);
      personality::Channel* ch = p.main.channels;
      ch[0].s_flag = 1;
      ch[0].tx_i_flag = 1;
      ch[8].l_flag = 1;
      ch[8].rx_i_flag = 1;
      ch[15].s_flag = ch[15].l_flag = ch[15].tx_i_flag = ch[15].rx_i_flag = 1;
      program_options_s_uhf(p);
    },
    [](Personality& p) {
      read_back_channels_uhf(p);
      personality::Channel* ch = p.main.channels;
      ch[0].s_flag = 1;
      ch[0].tx_i_flag = 1;
      ch[8].l_flag = 1;
      ch[8].rx_i_flag = 1;
      ch[15].s_flag = ch[15].l_flag = ch[15].tx_i_flag = ch[15].rx_i_flag = 1;
      read_back_options_s_uhf(p);
    },
    join({kChannelsUhf,
          {
              0x80,  // 112: S flag of channel 16
              0x01,  // 113: S flag of channel 1
          },
          kOptionsSUhf114To133,
          {
              0x81,  // 134: receive "I" bits of channels 16 and 9
              0x00,  // 135: receive "I" bits of channels 1 to 8: none
              0x80,  // 136: transmit "I" bit of channel 16
              0x01,  // 137: transmit "I" bit of channel 1
          },
          kOptionsSUhf138To139,
          {
              0x81,  // 140: L flags of channels 16 and 9
              0x00,  // 141: L flags of channels 1 to 8: none
              0x00, 0x00,  // 142, 143: no C bitmap on 'S' (the C flags are not kept)
              0x00, 0x00,  // 144, 145: no step bitmap on 'S'
              0x00, 0x00, 0x00, 0x00,  // 146 to 149: unused
          },
          kOptionsSUhf150To159}),
    join({unread_s(), offsets(142, 145)}),
};

inline const GoldenImage kGoldenSVhf{
    "S VHF",
    personality::ImageModel::S,
    personality::kBandSplitVhf,
    [](Personality& p) {
      program_channels_vhf(p);
      personality::Channel* ch = p.main.channels;
      ch[0].l_flag = 1;
      ch[0].rx_i_flag = 1;
      ch[8].s_flag = 1;
      ch[8].tx_i_flag = 1;
      program_options_s_vhf(p);
    },
    [](Personality& p) {
      read_back_channels_vhf(p);
      personality::Channel* ch = p.main.channels;
      ch[0].l_flag = 1;
      ch[0].rx_i_flag = 1;
      ch[8].s_flag = 1;
      ch[8].tx_i_flag = 1;
      read_back_options_s_vhf(p);
    },
    join({kChannelsVhf,
          {
              0x01,  // 112: S flag of channel 9
              0x00,  // 113: no S flag on channels 1 to 8
          },
          kOptionsSVhf114To133,
          {
              0x00,  // 134: no receive "I" bit on channels 9 to 16
              0x01,  // 135: receive "I" bit of channel 1
              0x01,  // 136: transmit "I" bit of channel 9
              0x00,  // 137: no transmit "I" bit on channels 1 to 8
          },
          kOptionsSVhf138To139,
          {
              0x00,  // 140: no L flag on channels 9 to 16
              0x01,  // 141: L flag of channel 1
              0x00, 0x00,  // 142, 143: no C bitmap on 'S'
              0x00, 0x00,  // 144, 145: no step bitmap on 'S'
              0x00, 0x00, 0x00, 0x00,  // 146 to 149: unused
          },
          kOptionsSVhf150To159}),
    join({unread_s_vhf(), offsets(142, 145)}),
};

// 'S'+'W': the C flags and the step bits; the "I" bits follow the UHF marker, which is 0 until
// the first frequency of 250 MHz and up and 1 from that channel on: the transmit bit is the flag
// XOR the marker, the receive bit NOT (the flag XOR the marker).
inline const GoldenImage kGoldenSwUhf{
    "SW UHF",
    personality::ImageModel::SW,
    personality::kBandSplitUhf,
    [](Personality& p) {
      program_channels_sw_uhf(p);
      personality::Channel* ch = p.main.channels;
      for (int i = 0; i < 16; ++i) ch[i].c_flag = 0;
      ch[0].tx_i_flag = ch[0].c_flag = ch[0].l_flag = 1;
      ch[8].rx_i_flag = ch[8].s_flag = 1;
      ch[15].tx_i_flag = ch[15].rx_i_flag = ch[15].c_flag = ch[15].s_flag = ch[15].l_flag = 1;
      p.main.w_option = 1;  // not written
      program_options_s_uhf(p);
    },
    [](Personality& p) {
      read_back_channels_sw_uhf(p);
      personality::Channel* ch = p.main.channels;
      ch[0].tx_i_flag = ch[0].c_flag = ch[0].l_flag = 1;
      ch[8].rx_i_flag = ch[8].s_flag = 1;
      ch[15].tx_i_flag = ch[15].rx_i_flag = ch[15].c_flag = ch[15].s_flag = ch[15].l_flag = 1;
      read_back_options_s_uhf(p);
    },
    join({kChannelsSwUhf,
          {
              0x81,  // 112: S flags of channels 16 and 9
              0x00,  // 113: no S flag on channels 1 to 8
          },
          kOptionsSUhf114To133,
          {
              // The marker is 1 from channel 1 (receive 450.00625) on.
              0x81,  // 134: receive bits, channels 9 to 16: NOT (flag XOR 1) = the flag: 16, 9
              0x00,  // 135: channels 1 to 8: no receive flag, so 0 on every one
              0x7F,  // 136: transmit bits, channels 9 to 16: NOT the flag: all but 16
              0xFE,  // 137: channels 1 to 8: NOT the flag: all but channel 1
          },
          kOptionsSUhf138To139,
          {
              0x80,  // 140: L flag of channel 16
              0x01,  // 141: L flag of channel 1
              0x80,  // 142: C flag of channel 16
              0x01,  // 143: C flag of channel 1
              0x00,  // 144: channels 9 to 16 on 5 kHz (channel 16 has no frequency: 0)
              0x01,  // 145: channel 1 on 6.25 kHz
              0x00, 0x00, 0x00, 0x00,  // 146 to 149: unused
          },
          kOptionsSUhf150To159}),
    unread_s(),
};

inline const GoldenImage kGoldenSwVhf{
    "SW VHF",
    personality::ImageModel::SW,
    personality::kBandSplitVhf,
    [](Personality& p) {
      program_channels_sw_vhf(p);
      personality::Channel* ch = p.main.channels;
      for (int i = 0; i < 16; ++i) ch[i].c_flag = 0;
      ch[0].rx_i_flag = ch[0].s_flag = 1;
      ch[8].tx_i_flag = ch[8].c_flag = ch[8].l_flag = 1;
      program_options_s_vhf(p);
    },
    [](Personality& p) {
      read_back_channels_sw_vhf(p);
      personality::Channel* ch = p.main.channels;
      ch[0].rx_i_flag = ch[0].s_flag = 1;
      ch[8].tx_i_flag = ch[8].c_flag = ch[8].l_flag = 1;
      read_back_options_s_vhf(p);
    },
    join({kChannelsSwVhf,
          {
              0x00,  // 112: no S flag on channels 9 to 16
              0x01,  // 113: S flag of channel 1
          },
          kOptionsSVhf114To133,
          {
              // No frequency of 250 MHz and up: the marker stays 0.
              0xFF,  // 134: receive bits, channels 9 to 16: NOT the flag: all
              0xFE,  // 135: channels 1 to 8: NOT the flag: all but channel 1
              0x01,  // 136: transmit bits, channels 9 to 16: the flag: channel 9
              0x00,  // 137: channels 1 to 8: none
          },
          kOptionsSVhf138To139,
          {
              0x01,  // 140: L flag of channel 9
              0x00,  // 141: no L flag on channels 1 to 8
              0x01,  // 142: C flag of channel 9
              0x00,  // 143: no C flag on channels 1 to 8
              0x00,  // 144: channels 9 to 16 on 5 kHz
              0x01,  // 145: channel 1 on 6.25 kHz
              0x00, 0x00, 0x00, 0x00,  // 146 to 149: unused
          },
          kOptionsSVhf150To159}),
    unread_s_vhf(),
};

}  // namespace golden
// clang-format on
