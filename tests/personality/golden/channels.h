#pragma once

// The channel blocks of the golden images: bytes 0 to 111, six bytes per channel (b0..b5 at
// 6 * (c - 1)) and one check byte per channel at 96 + ((c - 1) XOR 1).
//
//   b0 receive N bits 8..1         b1 N bit 0 in bit 7, A below    b2 the same for transmit
//   b3 N bit 9 in bit 7, receive VT code below    b4 the same for transmit
//   b5 transmit N bits 8..1
//
// The check byte is minus the sum of the six bytes, so that all seven sum to 0 modulo 256.
// Channels 1 and 9 are programmed (channel 9 puts its check byte at 105 and its bitmap bits in the
// first byte of a pair); the others are empty: N = 0, A = 0, VT code 0 (" NONE"), check byte 0.

#include "golden_image.h"

// The byte tables keep one byte and its reason per line.
// clang-format off
namespace golden {

// 'M', 'P' and 'S', one raster per band: UHF (250 MHz and up) k = (f - 21.4) / 0.00625 on the
// receive side, f / 0.00625 on the transmit side, N = k / 128, A = k mod 128.
inline const Bytes kChannelsUhf = join({
    // Channel 1, receive 460.0000: k = 438.6 / 0.00625 = 70176, N = 548 (0b10'0010'0100), A = 32.
    // Transmit 450.0000: k = 72000, N = 562 (0b10'0011'0010), A = 64.
    {0x12,   // b0: receive N bits 8..1 = 274 & 0xFF = 18
     0x20,   // b1: N bit 0 = 0, A = 32
     0x40,   // b2: transmit N bit 0 = 0, A = 64
     0x81,   // b3: receive N bit 9 = 1, VT " 67.0" = code 1
     0x82,   // b4: transmit N bit 9 = 1, VT " 71.9" = code 2
     0x19},  // b5: transmit N bits 8..1 = 281 & 0xFF = 25
    Bytes(6 * 7, 0),  // channels 2 to 8: empty
    // Channel 9, receive 435.3125: k = 413.9125 / 0.00625 = 66226, N = 517 (0b10'0000'0101),
    // A = 50. No transmit frequency.
    {0x02,   // b0: receive N bits 8..1 = 258 & 0xFF = 2
     0xB2,   // b1: N bit 0 = 1, A = 50
     0x00,   // b2: no transmit: N = 0, A = 0
     0x80,   // b3: receive N bit 9 = 1, VT " NONE" = code 0
     0x00,   // b4: transmit N bit 9 = 0, VT code 0
     0x00},  // b5: transmit N = 0
    Bytes(6 * 7, 0),  // channels 10 to 16: empty
    // Check bytes, channel pairs swapped.
    {0x00,   // 96: channel 2, empty
     0x72,   // 97: channel 1: -(0x12 + 0x20 + 0x40 + 0x81 + 0x82 + 0x19 = 398) mod 256 = 114
     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 98 to 104: channels 4, 3, 6, 5, 8, 7, 10
     0xCC,   // 105: channel 9: -(0x02 + 0xB2 + 0x80 = 308) mod 256 = 204
     0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 106 to 111: channels 12, 11, 14, 13, 16, 15
});

// VHF (below 250 MHz): k = (f - 21.4) / 0.005 on the receive side, f / 0.005 on the transmit side,
// N = k / 64, A = k mod 64.
inline const Bytes kChannelsVhf = join({
    // Channel 1, receive 150.0000: k = 128.6 / 0.005 = 25720, N = 401 (0b01'1001'0001), A = 56.
    // Transmit 155.5250: k = 31105, N = 486 (0b01'1110'0110), A = 1.
    {0xC8,   // b0: receive N bits 8..1 = 200
     0xB8,   // b1: N bit 0 = 1, A = 56
     0x01,   // b2: transmit N bit 0 = 0, A = 1
     0x02,   // b3: receive N bit 9 = 0, VT " 71.9" = code 2
     0x00,   // b4: transmit N bit 9 = 0, VT " NONE" = code 0
     0xF3},  // b5: transmit N bits 8..1 = 243
    Bytes(6 * 7, 0),  // channels 2 to 8: empty
    // Channel 9, receive 173.9950: k = 152.595 / 0.005 = 30519, N = 476 (0b01'1101'1100), A = 55.
    {0xEE,   // b0: receive N bits 8..1 = 238
     0x37,   // b1: N bit 0 = 0, A = 55
     0x00,   // b2: no transmit
     0x00,   // b3: N bit 9 = 0, VT code 0
     0x00,   // b4
     0x00},  // b5
    Bytes(6 * 7, 0),  // channels 10 to 16: empty
    {0x00,   // 96: channel 2
     0x8A,   // 97: channel 1: -(0xC8 + 0xB8 + 0x01 + 0x02 + 0xF3 = 630) mod 256 = 138
     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 98 to 104
     0xDB,   // 105: channel 9: -(0xEE + 0x37 = 293) mod 256 = 219
     0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 106 to 111
});

inline void program_channels_uhf(Personality& p) {
  personality::Channel* ch = p.main.channels;
  personality::set_field(ch[0].rx_freq, "460.0000");
  personality::set_field(ch[0].tx_freq, "450.0000");
  personality::set_field(ch[0].rx_vt, " 67.0");
  personality::set_field(ch[0].tx_vt, " 71.9");
  personality::set_field(ch[8].rx_freq, "435.3125");
}

inline void program_channels_vhf(Personality& p) {
  personality::Channel* ch = p.main.channels;
  personality::set_field(ch[0].rx_freq, "150.0000");
  personality::set_field(ch[0].tx_freq, "155.5250");
  personality::set_field(ch[0].rx_vt, " 71.9");
  personality::set_field(ch[8].rx_freq, "173.9950");
}

// Read back, the frequencies are written as "%8.4f" writes them: the same texts.
inline void read_back_channels_uhf(Personality& p) {
  program_channels_uhf(p);
}
inline void read_back_channels_vhf(Personality& p) {
  program_channels_vhf(p);
}

// 'S'+'W': one step per channel (6.25 kHz when its bit in 144/145 is 1, else 5 kHz), prescaler 64
// in both bands, N of 11 bits (bit 10 in bit 6 of b1 / b2), A of 6 bits. The receive synthesizer
// runs 45 MHz below the frequency in UHF and 45 MHz above it in VHF:
// k = (f -/+ 45.0) / step, N = k / 64, A = k mod 64; transmit k = f / step.
inline const Bytes kChannelsSwUhf = join({
    // Channel 1, receive 450.00625: 45000625 (10 Hz units) is a multiple of 625, so the step is
    // 6.25 kHz, which also holds the transmit 460.0000. Receive k = 405.00625 / 0.00625 = 64801,
    // N = 1012 (0b011'1111'0100), A = 33. Transmit k = 460 / 0.00625 = 73600, N = 1150
    // (0b100'0111'1110), A = 0.
    {0xFA,   // b0: receive N bits 8..1 = 506 & 0xFF = 250
     0x21,   // b1: N bit 0 = 0, N bit 10 = 0, A = 33
     0x40,   // b2: transmit N bit 0 = 0, N bit 10 = 1, A = 0
     0x81,   // b3: receive N bit 9 = 1, VT " 67.0" = code 1
     0x02,   // b4: transmit N bit 9 = 0, VT " 71.9" = code 2
     0x3F},  // b5: transmit N bits 8..1 = 575 & 0xFF = 63
    Bytes(6 * 7, 0),  // channels 2 to 8: empty
    // Channel 9, receive 440.0050: 44000500 is no multiple of 625, so the step is 5 kHz.
    // k = 395.005 / 0.005 = 79001, N = 1234 (0b100'1101'0010), A = 25. No transmit frequency.
    {0x69,   // b0: receive N bits 8..1 = 617 & 0xFF = 105
     0x59,   // b1: N bit 0 = 0, N bit 10 = 1, A = 25
     0x00,   // b2: no transmit
     0x00,   // b3: N bit 9 = 0, VT code 0
     0x00,   // b4
     0x00},  // b5
    Bytes(6 * 7, 0),  // channels 10 to 16: empty
    {0x00,   // 96: channel 2
     0xE3,   // 97: channel 1: -(0xFA + 0x21 + 0x40 + 0x81 + 0x02 + 0x3F = 541) mod 256 = 227
     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 98 to 104
     0x3E,   // 105: channel 9: -(0x69 + 0x59 = 194) mod 256 = 62
     0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 106 to 111
});

inline const Bytes kChannelsSwVhf = join({
    // Channel 1, receive 150.0250 and transmit 150.00625: the receive frequency alone would take
    // 5 kHz (15002500 is a multiple of 500), which cannot hold the transmit frequency; 6.25 kHz
    // holds both, so the channel takes 6.25 kHz. Receive k = 195.025 / 0.00625 = 31204, N = 487
    // (0b001'1110'0111), A = 36. Transmit k = 150.00625 / 0.00625 = 24001, N = 375
    // (0b001'0111'0111), A = 1.
    {0xF3,   // b0: receive N bits 8..1 = 243
     0xA4,   // b1: N bit 0 = 1, N bit 10 = 0, A = 36
     0x81,   // b2: transmit N bit 0 = 1, N bit 10 = 0, A = 1
     0x02,   // b3: receive N bit 9 = 0, VT " 71.9" = code 2
     0x01,   // b4: transmit N bit 9 = 0, VT " 67.0" = code 1
     0xBB},  // b5: transmit N bits 8..1 = 187
    Bytes(6 * 7, 0),  // channels 2 to 8: empty
    // Channel 9, receive 136.0000 and transmit 174.0000, both on 5 kHz. Receive k = 181 / 0.005
    // = 36200, N = 565 (0b010'0011'0101), A = 40. Transmit k = 174 / 0.005 = 34800, N = 543
    // (0b010'0001'1111), A = 48.
    {0x1A,   // b0: receive N bits 8..1 = 282 & 0xFF = 26
     0xA8,   // b1: N bit 0 = 1, N bit 10 = 0, A = 40
     0xB0,   // b2: transmit N bit 0 = 1, N bit 10 = 0, A = 48
     0x80,   // b3: receive N bit 9 = 1, VT code 0
     0x80,   // b4: transmit N bit 9 = 1, VT code 0
     0x0F},  // b5: transmit N bits 8..1 = 271 & 0xFF = 15
    Bytes(6 * 7, 0),  // channels 10 to 16: empty
    {0x00,   // 96: channel 2
     0x2A,   // 97: channel 1: -(0xF3 + 0xA4 + 0x81 + 0x02 + 0x01 + 0xBB = 726) mod 256 = 42
     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 98 to 104
     0x7F,   // 105: channel 9: -(0x1A + 0xA8 + 0xB0 + 0x80 + 0x80 + 0x0F = 641) mod 256 = 127
     0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 106 to 111
});

inline void program_channels_sw_uhf(Personality& p) {
  personality::Channel* ch = p.main.channels;
  personality::set_field(ch[0].rx_freq, "450.00625");
  personality::set_field(ch[0].tx_freq, "460.0000");
  personality::set_field(ch[0].rx_vt, " 67.0");
  personality::set_field(ch[0].tx_vt, " 71.9");
  personality::set_field(ch[8].rx_freq, "440.0050");
}

inline void program_channels_sw_vhf(Personality& p) {
  personality::Channel* ch = p.main.channels;
  personality::set_field(ch[0].rx_freq, "150.0250");
  personality::set_field(ch[0].tx_freq, "150.00625");
  personality::set_field(ch[0].rx_vt, " 71.9");
  personality::set_field(ch[0].tx_vt, " 67.0");
  personality::set_field(ch[8].rx_freq, "136.0000");
  personality::set_field(ch[8].tx_freq, "174.0000");
}

inline void read_back_channels_sw_uhf(Personality& p) {
  program_channels_sw_uhf(p);
}
inline void read_back_channels_sw_vhf(Personality& p) {
  program_channels_sw_vhf(p);
}

}  // namespace golden
// clang-format on
