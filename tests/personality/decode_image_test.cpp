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
    {"unknown VT code", ImageModel::M, {{4, 0x7F}}, PERS_TEXT(main.channels[0].tx_vt), " NONE"},
    // 'M' options.
    {"M scan_speed low", ImageModel::M, {{117, 0x00}}, PERS_TEXT(scan.scan_speed), " 250"},
    {"M scan_wait low", ImageModel::M, {{117, 0x00}}, PERS_TEXT(scan.scan_wait), "0.5"},
    // 5360 ticks of 1.4467 us: 128.96... Hz, truncated to 0.1 Hz.
    {"M tone A", ImageModel::M, {{120, 0x14}, {121, 0xF0}}, PERS_TEXT(tones.tone_a), "128.9"},
    // Word 1 would be 691228.3 Hz; the text is cut to its field.
    {"M tone of a tiny word is cut", ImageModel::M, {{121, 0x01}}, PERS_TEXT(tones.tone_a), "69122"},
    // 'P' options.
    {"P bit 0 is not mk_idle", ImageModel::P, {{115, 0x01}}, PERS_NUMBER(main.mk_idle), "0"},
    {"P rx_on_time has no bit 3", ImageModel::P, {{116, 0x0F}}, PERS_TEXT(power.rx_on_time), "200"},
    {"P rx_off_time cut to its field", ImageModel::P, {{117, 255}}, PERS_TEXT(power.rx_off_time), "1285"},
    // 2681 ticks of 0.71715 us: 520.1 Hz.
    {"P tone A", ImageModel::P, {{120, 0x0A}, {121, 0x79}}, PERS_TEXT(tones.tone_a), "520.1"},
    // 'S' options.
    {"S rx_on_time low", ImageModel::S, {}, PERS_TEXT(power.rx_on_time), " 50"},
    {"S scan_enable_ch off", ImageModel::S, {{129, 0x30}}, PERS_TEXT(scan.scan_enable_ch), "0"},
    {"S scan_enable_ch", ImageModel::S, {{129, 0x30}, {139, 0x80}}, PERS_TEXT(scan.scan_enable_ch), " 4"},
    {"S priority_ch off", ImageModel::S, {{133, 0x0F}}, PERS_TEXT(scan.priority_ch), "0"},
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

// 'S' sets some options whatever they held (CCT, the scan and priority channels, scan in
// priority) and others only when their bit is set.
TEST_F(DecodeImage, SFillsSomeOptionsOnTopAndSetsOthers) {
  Personality p{};
  p.main.cct = 99;
  p.main.tx_hang = 1;
  p.power.power_save = 1;
  p.scan.scan_in_pri = 1;
  set_field(p.scan.scan_enable_ch, "7");
  set_field(p.scan.priority_ch, "8");
  decode_image(ImageModel::S, image_of(ImageModel::S, {}), tones_, p);
  EXPECT_EQ(p.main.cct, 0);
  EXPECT_EQ(p.main.tx_hang, 1);
  EXPECT_EQ(p.power.power_save, 1);
  EXPECT_EQ(p.scan.scan_in_pri, 0);
  EXPECT_EQ(text(p.scan.scan_enable_ch), "0");
  EXPECT_EQ(text(p.scan.priority_ch), "0");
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
  for (const personality::RadioModel& row : personality::kRadioModels) {
    const ImageModel model = row.image_model;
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
  for (const personality::RadioModel& row : personality::kRadioModels) {
    const ImageModel model = row.image_model;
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
