#include <gtest/gtest.h>

#include <cstring>

#include "image_cases.h"
#include "personality/radio_image.h"
#include "scratch_dir.h"

namespace personality {
namespace {

using personality_test::Bytes;
using personality_test::FieldReader;
using personality_test::image_of;
using personality_test::model_name;
using personality_test::text;

struct DecodeCase {
  const char* name;
  ImageModel model;
  Bytes bytes;
  FieldReader field;
  std::string expected;
};

constexpr std::uint8_t kUhf = 24;  // byte 112 of an 'M' or 'P' UHF image
constexpr std::uint8_t kVhf = 19;

// Channel 9 lies in the first byte of a bitmap pair, channel 1 in the second.
// clang-format off
const DecodeCase kDecodeCases[] = {
    // Frequencies.
    {"P UHF receive", ImageModel::P, {{112, kUhf}, {0, 0x7A}, {1, 0x84}}, PERS_TEXT(main.channels[0].rx_freq), "217.4250"},
    {"P VHF receive", ImageModel::P, {{112, kVhf}, {0, 0x7A}, {1, 0x84}}, PERS_TEXT(main.channels[0].rx_freq), " 99.8200"},
    {"P UHF transmit has no offset", ImageModel::P, {{112, kUhf}, {5, 0x7A}, {2, 0x84}}, PERS_TEXT(main.channels[0].tx_freq), "196.0250"},
    {"byte 112 of 0 is UHF", ImageModel::M, {{112, 0}, {5, 0x7A}, {2, 0x84}}, PERS_TEXT(main.channels[0].tx_freq), "196.0250"},
    {"N bit 9 from b3", ImageModel::M, {{112, kVhf}, {3, 0x80}}, PERS_TEXT(main.channels[0].rx_freq), "185.2400"},  // N 512: 512*64*0.005 + 21.4
    {"receive N 0 keeps the field empty", ImageModel::P, {{112, kUhf}, {1, 0x7F}}, PERS_TEXT(main.channels[0].rx_freq), ""},
    {"transmit N 0 keeps the field empty", ImageModel::S, {{2, 0x7F}}, PERS_TEXT(main.channels[0].tx_freq), ""},
    {"odd multiple of 6.25 kHz gets five decimals", ImageModel::P, {{112, kUhf}, {6 + 5, 0x7A}, {6 + 2, 0x85}}, PERS_TEXT(main.channels[1].tx_freq), "196.03125"},
    {"S band from byte 115 bit 1: UHF", ImageModel::S, {{0, 0x7A}, {1, 0x84}}, PERS_TEXT(main.channels[0].rx_freq), "217.4250"},
    {"S band from byte 115 bit 1: VHF", ImageModel::S, {{115, 0x02}, {0, 0x7A}, {1, 0x84}}, PERS_TEXT(main.channels[0].rx_freq), " 99.8200"},
    // 'S'+'W': N 1012 (b0 0xFA, b1 bit 7 0, b3 bit 7 1), A 33, 6.25 kHz: 64801 steps + 45 MHz.
    {"SW UHF receive on the 6.25 kHz step", ImageModel::SW, {{0, 0xFA}, {1, 0x21}, {3, 0x80}, {145, 0x01}}, PERS_TEXT(main.channels[0].rx_freq), "450.00625"},
    {"SW VHF receive on the 5 kHz step", ImageModel::SW, {{115, 0x02}, {0, 0xFA}, {1, 0x21}, {3, 0x80}}, PERS_TEXT(main.channels[0].rx_freq), "279.0050"},  // 64801 * 0.005 - 45
    {"SW N bit 10 from b2 bit 6", ImageModel::SW, {{2, 0x40}}, PERS_TEXT(main.channels[0].tx_freq), "327.6800"},  // N 1024 on the 5 kHz step
    {"SW VHF offset can go below zero", ImageModel::SW, {{115, 0x02}, {1, 0x80}}, PERS_TEXT(main.channels[0].rx_freq), "-44.6800"},
    // Tones through the table.
    {"receive VT code from b3", ImageModel::M, {{3, 0x82}}, PERS_TEXT(main.channels[0].rx_vt), " 71.9"},
    {"transmit VT code from b4", ImageModel::M, {{4, 0x01}}, PERS_TEXT(main.channels[0].tx_vt), " 67.0"},
    {"unknown VT code", ImageModel::M, {{4, 0x7F}}, PERS_TEXT(main.channels[0].tx_vt), " NONE"},
    // Labels and numbers.
    {"channel 16 label", ImageModel::P, {}, PERS_TEXT(main.channels[15].label), "CHAN 16"},
    {"channel 16 number", ImageModel::S, {}, PERS_NUMBER(main.channels[15].number), "16"},
    // Band split.
    {"M UHF band split", ImageModel::M, {{112, kUhf}}, PERS_TEXT(main.band_split), "400 - 520 Mhz"},
    {"M VHF band split", ImageModel::M, {{112, kVhf}}, PERS_TEXT(main.band_split), "136 - 174 Mhz"},
    {"SW VHF band split", ImageModel::SW, {{115, 0x02}}, PERS_TEXT(main.band_split), "136 - 174 Mhz"},
    // Per-channel bitmaps.
    {"S s_flag of channel 1", ImageModel::S, {{113, 0x01}}, PERS_NUMBER(main.channels[0].s_flag), "1"},
    {"S s_flag of channel 9", ImageModel::S, {{112, 0x01}}, PERS_NUMBER(main.channels[8].s_flag), "1"},
    {"S l_flag of channel 16", ImageModel::S, {{140, 0x80}}, PERS_NUMBER(main.channels[15].l_flag), "1"},
    {"S tx_i_flag as stored", ImageModel::S, {{137, 0x02}}, PERS_NUMBER(main.channels[1].tx_i_flag), "1"},
    {"S rx_i_flag as stored", ImageModel::S, {{135, 0x04}}, PERS_NUMBER(main.channels[2].rx_i_flag), "1"},
    {"S has no C bitmap", ImageModel::S, {{143, 0xFF}}, PERS_NUMBER(main.channels[0].c_flag), "0"},
    {"P has no bitmaps", ImageModel::P, {{113, 0xFF}}, PERS_NUMBER(main.channels[0].s_flag), "0"},
    {"SW c_flag", ImageModel::SW, {{143, 0x01}}, PERS_NUMBER(main.channels[0].c_flag), "1"},
    {"SW VHF tx_i_flag of channel 9", ImageModel::SW, {{115, 0x02}, {136, 0x01}}, PERS_NUMBER(main.channels[8].tx_i_flag), "1"},
    {"SW UHF tx_i_flag of channel 9", ImageModel::SW, {{136, 0x01}}, PERS_NUMBER(main.channels[8].tx_i_flag), "0"},
    {"SW UHF rx_i_flag as stored", ImageModel::SW, {{135, 0x01}}, PERS_NUMBER(main.channels[0].rx_i_flag), "1"},
    {"SW VHF rx_i_flag inverted", ImageModel::SW, {{115, 0x02}}, PERS_NUMBER(main.channels[0].rx_i_flag), "1"},
    // 'M' options.
    {"M cct", ImageModel::M, {{114, 12}, {115, 0x20}}, PERS_NUMBER(main.cct), "120"},
    {"M cct needs bit 5", ImageModel::M, {{114, 12}}, PERS_NUMBER(main.cct), "0"},
    {"M mk_idle", ImageModel::M, {{115, 0x01}}, PERS_NUMBER(main.mk_idle), "1"},
    {"M tx_hang", ImageModel::M, {{115, 0x10}}, PERS_NUMBER(main.tx_hang), "1"},
    {"M tx_lock", ImageModel::M, {{115, 0x40}}, PERS_NUMBER(main.tx_lock), "1"},
    {"M beep_on", ImageModel::M, {}, PERS_NUMBER(main.beep_on), "1"},
    {"M scan_speed low", ImageModel::M, {{117, 0x00}}, PERS_TEXT(scan.scan_speed), " 250"},
    {"M scan_wait low", ImageModel::M, {{117, 0x00}}, PERS_TEXT(scan.scan_wait), "0.5"},
    {"M scan_speed high", ImageModel::M, {{117, 0xFF}}, PERS_TEXT(scan.scan_speed), "4000"},
    {"M scan_wait high", ImageModel::M, {{117, 0xFF}}, PERS_TEXT(scan.scan_wait), "8.0"},
    {"M look_back", ImageModel::M, {{116, 0xF0}}, PERS_TEXT(scan.look_back), "4.00"},
    {"M rx_off_time default", ImageModel::M, {{117, 0xFF}}, PERS_TEXT(power.rx_off_time), "100"},
    {"M tone word 0", ImageModel::M, {}, PERS_TEXT(tones.tone_a), "0.0"},
    // 5360 ticks of 1.4467 us: 128.96... Hz, truncated to 0.1 Hz.
    {"M tone A", ImageModel::M, {{120, 0x14}, {121, 0xF0}}, PERS_TEXT(tones.tone_a), "128.9"},
    {"M tone B", ImageModel::M, {{122, 0x14}, {123, 0xF0}}, PERS_TEXT(tones.tone_b), "128.9"},
    // Word 1 would be 691228.3 Hz; the text is cut to its field.
    {"M tone of a tiny word is cut", ImageModel::M, {{121, 0x01}}, PERS_TEXT(tones.tone_a), "69122"},
    // 'P' options.
    {"P monitor_inhibit", ImageModel::P, {{115, 0x08}}, PERS_NUMBER(main.monitor_inhibit), "1"},
    {"P mk_idle", ImageModel::P, {{115, 0x04}}, PERS_NUMBER(main.mk_idle), "1"},
    {"P bit 0 is not mk_idle", ImageModel::P, {{115, 0x01}}, PERS_NUMBER(main.mk_idle), "0"},
    {"P power_save", ImageModel::P, {{116, 0x80}}, PERS_NUMBER(power.power_save), "1"},
    {"P rx_on_time", ImageModel::P, {{116, 0x07}}, PERS_TEXT(power.rx_on_time), "200"},
    {"P rx_on_time has no bit 3", ImageModel::P, {{116, 0x0F}}, PERS_TEXT(power.rx_on_time), "200"},
    {"P ps_delay", ImageModel::P, {{116, 0x70}}, PERS_TEXT(power.ps_delay), "8"},
    {"P rx_off_time", ImageModel::P, {{117, 2}}, PERS_TEXT(power.rx_off_time), " 200"},
    {"P rx_off_time cut to its field", ImageModel::P, {{117, 255}}, PERS_TEXT(power.rx_off_time), "1285"},
    {"P scan_wait", ImageModel::P, {}, PERS_TEXT(scan.scan_wait), "1.0"},
    {"P look_back", ImageModel::P, {}, PERS_TEXT(scan.look_back), "1.0"},
    {"P scan_speed", ImageModel::P, {}, PERS_TEXT(scan.scan_speed), "100"},
    // 2681 ticks of 0.71715 us: 520.1 Hz.
    {"P tone A", ImageModel::P, {{120, 0x0A}, {121, 0x79}}, PERS_TEXT(tones.tone_a), "520.1"},
    // 'S' options.
    {"S cct", ImageModel::S, {{114, 3}, {115, 0x20}}, PERS_NUMBER(main.cct), "30"},
    {"S monitor_inhibit when bit 3 is 0", ImageModel::S, {}, PERS_NUMBER(main.monitor_inhibit), "1"},
    {"S monitor_inhibit off", ImageModel::S, {{115, 0x08}}, PERS_NUMBER(main.monitor_inhibit), "0"},
    {"S beep_on off", ImageModel::S, {{115, 0x80}}, PERS_NUMBER(main.beep_on), "0"},
    {"S rx_on_time", ImageModel::S, {{116, 0x0F}}, PERS_TEXT(power.rx_on_time), "200"},
    {"S rx_on_time low", ImageModel::S, {}, PERS_TEXT(power.rx_on_time), " 50"},
    {"S ps_delay", ImageModel::S, {{116, 0x30}}, PERS_TEXT(power.ps_delay), "4"},
    {"S scan_wait", ImageModel::S, {{128, 0xA3}}, PERS_TEXT(scan.scan_wait), "10"},
    {"S scan_wait of one digit", ImageModel::S, {{128, 0x41}}, PERS_TEXT(scan.scan_wait), " 4"},
    {"S look_back", ImageModel::S, {{128, 0xA3}}, PERS_TEXT(scan.look_back), "3"},
    {"S scan_speed", ImageModel::S, {{130, 9}}, PERS_TEXT(scan.scan_speed), " 100"},
    {"S scan_enable_ch off", ImageModel::S, {{129, 0x30}}, PERS_TEXT(scan.scan_enable_ch), "0"},
    {"S scan_enable_ch", ImageModel::S, {{129, 0x30}, {139, 0x80}}, PERS_TEXT(scan.scan_enable_ch), " 4"},
    {"S priority_ch off", ImageModel::S, {{133, 0x0F}}, PERS_TEXT(scan.priority_ch), "0"},
    {"S priority_ch", ImageModel::S, {{133, 0x0F}, {138, 0x01}}, PERS_TEXT(scan.priority_ch), "16"},
    {"S scan_indicator", ImageModel::S, {}, PERS_NUMBER(scan.scan_indicator), "1"},
    {"S scan_indicator off", ImageModel::S, {{139, 0x40}}, PERS_NUMBER(scan.scan_indicator), "0"},
    {"S scan_with_vt off", ImageModel::S, {{139, 0x20}}, PERS_NUMBER(scan.scan_with_vt), "0"},
    {"S scan_in_pri", ImageModel::S, {{138, 0x40}}, PERS_NUMBER(scan.scan_in_pri), "1"},
    {"S tx_on_pri", ImageModel::S, {}, PERS_NUMBER(scan.tx_on_pri), "1"},
    {"S tx_on_pri off", ImageModel::S, {{138, 0x02}}, PERS_NUMBER(scan.tx_on_pri), "0"},
    {"S tone A text", ImageModel::S, {{150, '1'}, {151, ' '}, {152, '.'}, {153, '8'}, {154, '5'}}, PERS_TEXT(tones.tone_a), " 18.5"},
    {"S tone B text", ImageModel::S, {{155, '1'}, {156, '0'}, {157, '0'}, {158, '0'}, {159, '.'}}, PERS_TEXT(tones.tone_b), "100.0"},
    {"S has no w_option", ImageModel::S, {{138, 0x10}}, PERS_NUMBER(main.w_option), "0"},
    {"SW w_option", ImageModel::SW, {{138, 0x10}}, PERS_NUMBER(main.w_option), "1"},
};
// clang-format on

class DecodeImage : public ::testing::Test {
 protected:
  void SetUp() override { personality_test::write_text("VARNHOLT.COD", " NONE\n 67.0\n 71.9\n"); }
  personality_test::ScratchDir dir_;
  ToneTable tones_{"VARNHOLT.COD"};
};

TEST_F(DecodeImage, Cases) {
  for (const DecodeCase& c : kDecodeCases) {
    Personality p{};
    decode_image(c.model, image_of(c.model, c.bytes), tones_, p);
    EXPECT_EQ(c.field(p), c.expected) << model_name(c.model) << ": " << c.name;
  }
}

TEST_F(DecodeImage, FillsOnTopOfWhatItIsGiven) {
  Personality p{};
  set_field(p.scan.scan_enable_ch, "7");  // 'P' images hold no scan channel
  set_field(p.main.file_name, "KEEP.vhx");
  p.main.mk_idle = 1;  // a bit that is 0 only leaves the field alone
  decode_image(ImageModel::P, image_of(ImageModel::P, {}), tones_, p);
  EXPECT_EQ(text(p.scan.scan_enable_ch), "7");
  EXPECT_EQ(text(p.main.file_name), "KEEP.vhx");
  EXPECT_EQ(p.main.mk_idle, 1);
}

TEST_F(DecodeImage, EveryCFlagIsZeroButOnSW) {
  for (ImageModel model : {ImageModel::M, ImageModel::P, ImageModel::S}) {
    std::vector<std::uint8_t> image(image_size(model), 0xFF);
    Personality p{};
    decode_image(model, image, tones_, p);
    for (const Channel& channel : p.main.channels) {
      EXPECT_EQ(channel.c_flag, 0) << model_name(model);
    }
  }
}

TEST_F(DecodeImage, AShortImageCountsTheMissingBytesAsZero) {
  for (ImageModel model : {ImageModel::M, ImageModel::P, ImageModel::S, ImageModel::SW}) {
    std::vector<std::uint8_t> full = image_of(model, {{0, 0x7A}, {1, 0x84}, {112, kUhf}});
    std::vector<std::uint8_t> shorter(full.begin(), full.begin() + 100);  // no bytes from 100 on
    full.assign(full.size(), 0);
    full[0] = 0x7A;
    full[1] = 0x84;
    Personality from_short{};
    Personality from_zeros{};
    decode_image(model, shorter, tones_, from_short);
    decode_image(model, full, tones_, from_zeros);
    EXPECT_EQ(std::memcmp(&from_short, &from_zeros, sizeof from_zeros), 0) << model_name(model);
  }
}

TEST_F(DecodeImage, BytesBeyondTheImageAreIgnored) {
  std::vector<std::uint8_t> image(200, 0);
  image[150] = 'X';  // beyond an 'M' image
  Personality p{};
  decode_image(ImageModel::M, image, tones_, p);
  EXPECT_EQ(text(p.tones.tone_a), "0.0");
}

TEST_F(DecodeImage, EveryTextEndsInsideItsField) {
  for (ImageModel model : {ImageModel::M, ImageModel::P, ImageModel::S, ImageModel::SW}) {
    for (int fill : {0x01, 0x7F, 0x80, 0xFF}) {  // every divider N non-zero
      const std::vector<std::uint8_t> image(image_size(model), static_cast<std::uint8_t>(fill));
      Personality p;
      std::memset(&p, 'x', sizeof p);
      decode_image(model, image, tones_, p);
      for (const Channel& channel : p.main.channels) {
        EXPECT_EQ(channel.rx_freq[9], '\0');
        EXPECT_EQ(channel.tx_freq[9], '\0');
        EXPECT_EQ(channel.rx_vt[5], '\0');
        EXPECT_EQ(channel.label[8], '\0');
      }
      EXPECT_EQ(p.power.rx_off_time[4], '\0');
      EXPECT_EQ(p.tones.tone_a[5], '\0');
      EXPECT_EQ(p.tones.tone_b[5], '\0');
      EXPECT_EQ(p.scan.scan_speed[4], '\0');
    }
  }
}

}  // namespace
}  // namespace personality
