#include <gtest/gtest.h>

#include <functional>

#include "image_cases.h"
#include "personality/radio_image.h"
#include "scratch_dir.h"

namespace personality {
namespace {

using personality_test::model_name;
using personality_test::text;

using Arrange = std::function<void(Personality&)>;

struct EncodeCase {
  const char* name;
  ImageModel model;
  Arrange arrange;
  std::size_t offset;
  std::uint8_t mask;
  std::uint8_t expected;
};

#define SET(body)      \
  [](Personality& p) { \
    (void)p;           \
    body;              \
  }

// clang-format off
const EncodeCase kEncodeCases[] = {
    // Channel frequencies: k = 39205 (N 612, A 37).
    {"P 217.4250 is VHF: b0", ImageModel::P, SET(set_field(p.main.channels[0].rx_freq, "217.4250")), 0, 0xFF, 0x32},
    {"P 217.4250 is VHF: b1", ImageModel::P, SET(set_field(p.main.channels[0].rx_freq, "217.4250")), 1, 0xFF, 0x25},
    {"P 217.4250 is VHF: N bit 9", ImageModel::P, SET(set_field(p.main.channels[0].rx_freq, "217.4250")), 3, 0x80, 0x80},
    // k = 30000: N 468, A 48.
    {"M tx 150.0000: b5", ImageModel::M, SET(set_field(p.main.channels[1].tx_freq, "150.0000")), 11, 0xFF, 0xEA},
    {"M tx 150.0000: b2", ImageModel::M, SET(set_field(p.main.channels[1].tx_freq, "150.0000")), 8, 0xFF, 0x30},
    {"non-numeric frequency is none", ImageModel::P, SET(set_field(p.main.channels[0].rx_freq, "abc")), 0, 0xFF, 0},
    {"off-raster frequency truncates", ImageModel::M, SET(set_field(p.main.channels[0].tx_freq, "150.0049")), 2, 0x7F, 0x30},
    // VT codes through the table.
    {"unknown VT text", ImageModel::P, SET(set_field(p.main.channels[0].tx_vt, "123.4")), 4, 0x7F, 0},
    // 'M' options.
    {"M flag byte 7 is ON", ImageModel::M, SET(p.main.tx_hang = 7), 115, 0xFF, 0x90},
    {"M scan_wait empty: bit 7", ImageModel::M, SET(set_field(p.scan.scan_wait, "")), 115, 0x80, 0},
    {"M look_back 1", ImageModel::M, SET(), 116, 0xFF, 0x30},
    {"M look_back capped at 4", ImageModel::M, SET(set_field(p.scan.look_back, "9")), 116, 0xFF, 0xF0},
    {"M scan_wait 4", ImageModel::M, SET(), 117, 0xF0, 0x70},
    {"M scan_wait capped at 8", ImageModel::M, SET(set_field(p.scan.scan_wait, "9.5")), 117, 0xF0, 0xF0},
    {"M scan_speed 100", ImageModel::M, SET(set_field(p.scan.scan_speed, "100")), 117, 0x0F, 0},
    {"M scan_speed 1000", ImageModel::M, SET(set_field(p.scan.scan_speed, "1000")), 117, 0x0F, 3},
    // 'P' options.
    {"P rx_on_time 150", ImageModel::P, SET(set_field(p.power.rx_on_time, "150")), 116, 0x0F, 0x0A},
    {"P ps_delay 5", ImageModel::P, SET(), 116, 0x70, 0x40},
    {"P tone 50.0 has no floor: 120", ImageModel::P, SET(set_field(p.tones.tone_a, " 50.0")), 120, 0xFF, 0x6C},
    {"P tone 50.0 has no floor: 121", ImageModel::P, SET(set_field(p.tones.tone_a, " 50.0")), 121, 0xFF, 0xF0},
    // 'S' options.
    {"S rx_on_time 50", ImageModel::S, SET(), 116, 0x0F, 0},
    {"S scan_speed", ImageModel::S, SET(), 130, 0xFF, 9},
    {"S scan_enable_ch 4: 129", ImageModel::S, SET(set_field(p.scan.scan_enable_ch, " 4")), 129, 0xFF, 0x30},
    {"S scan_enable_ch 4: 139", ImageModel::S, SET(set_field(p.scan.scan_enable_ch, " 4")), 139, 0x80, 0x80},
    {"S byte 138 of the defaults", ImageModel::S, SET(), 138, 0xFF, 0x02},
    // Tone texts.
    {"S nothing after a short text", ImageModel::S, SET(std::memcpy(p.tones.tone_b, "0\0" "0.0", 6)), 157, 0xFF, 0},
    {"S tone 0 leaves the generator at 0", ImageModel::S, SET(), 118, 0xFF, 0},
    // Each range starts just above its bound.
    {"S tone 94.8 is still code 1", ImageModel::S, SET(set_field(p.tones.tone_a, " 94.8")), 118, 0xF0, 0x10},
    {"S tone 94.9 is code 2", ImageModel::S, SET(set_field(p.tones.tone_a, " 94.9")), 118, 0xF0, 0x20},
    {"S tone 131.8 is still code 2", ImageModel::S, SET(set_field(p.tones.tone_a, "131.8")), 118, 0xF0, 0x20},
    {"S tone 131.9 is code 4", ImageModel::S, SET(set_field(p.tones.tone_b, "131.9")), 122, 0xF0, 0x40},
    // 179.9 Hz: code 4 with the fraction 1/64: L 153, H 157.
    {"S tone 179.9 is still code 4: 118", ImageModel::S, SET(set_field(p.tones.tone_a, "179.9")), 118, 0xFF, 0x49},
    {"S tone 179.9 is still code 4: 119", ImageModel::S, SET(set_field(p.tones.tone_a, "179.9")), 119, 0xFF, 0x90},
    {"S tone 179.9 is still code 4: 120", ImageModel::S, SET(set_field(p.tones.tone_a, "179.9")), 120, 0xFF, 0x9D},
    // Per-channel bitmaps.
    {"S s_flag of channel 9", ImageModel::S, SET(p.main.channels[8].s_flag = 2), 112, 0xFF, 0x01},
    {"SW C bits", ImageModel::SW, SET(p.main.channels[3].c_flag = 0), 143, 0xFF, 0xF7},
};
// clang-format on

class EncodeImage : public ::testing::Test {
 protected:
  void SetUp() override { personality_test::write_text("VARNHOLT.COD", " NONE\n 67.0\n 71.9\n"); }
  std::vector<std::uint8_t> encode(ImageModel model, const Arrange& arrange) {
    Personality p{};
    personality_reset(p, "T.vhx", kBandSplitVhf);
    arrange(p);
    return encode_image(model, p, tones_);
  }
  personality_test::ScratchDir dir_;
  ToneTable tones_{"VARNHOLT.COD"};
};

TEST_F(EncodeImage, Cases) {
  for (const EncodeCase& c : kEncodeCases) {
    const std::vector<std::uint8_t> image = encode(c.model, c.arrange);
    ASSERT_LT(c.offset, image.size()) << c.name;
    EXPECT_EQ(image[c.offset] & c.mask, c.expected)
        << model_name(c.model) << ": " << c.name << " (byte " << c.offset << ")";
  }
}

TEST_F(EncodeImage, ImageSizes) {
  EXPECT_EQ(encode(ImageModel::M, SET()).size(), 128u);
  EXPECT_EQ(encode(ImageModel::P, SET()).size(), 128u);
  EXPECT_EQ(encode(ImageModel::S, SET()).size(), 160u);
  EXPECT_EQ(encode(ImageModel::SW, SET()).size(), 160u);
}

TEST_F(EncodeImage, CheckBytesMakeEachChannelSumToZero) {
  const Arrange busy = [](Personality& p) {
    for (int i = 0; i < 16; ++i) {
      char frequency[16];
      std::snprintf(frequency, sizeof frequency, "%8.4f", 136.0 + 2.125 * i);
      set_field(p.main.channels[i].rx_freq, frequency);
      std::snprintf(frequency, sizeof frequency, "%8.4f", 400.0 + 7.5 * i);
      set_field(p.main.channels[i].tx_freq, frequency);
      set_field(p.main.channels[i].tx_vt, i % 2 ? " 67.0" : " 71.9");
    }
  };
  for (const personality::RadioModel& row : personality::kRadioModels) {
    const ImageModel model = row.image_model;
    const std::vector<std::uint8_t> image = encode(model, busy);
    for (std::size_t i = 0; i < 16; ++i) {
      int sum = image[96 + (i ^ 1)];
      for (std::size_t k = 0; k < 6; ++k) sum += image[6 * i + k];
      EXPECT_EQ(sum % 256, 0) << model_name(model) << " channel " << i + 1;
    }
    EXPECT_NE(image[97], 0) << "channel 1's check byte sits at 97";
  }
}

// 'S'+'W' holds one step per channel; it must hold both of the channel's frequencies.
TEST_F(EncodeImage, SWStepHoldsBothFrequencies) {
  const struct {
    const char* rx;
    const char* tx;
    bool band_uhf;
    bool step_6250;
  } cases[] = {
      {"150.0000", "150.00625", false, true},  // the rule alone would take 5 kHz
      {"150.0250", "150.00625", false, true},
      {"150.0050", "150.0000", false, false},
      {"150.00625", "", false, true},
      {"", "150.00625", false, true},  // the transmit frequency decides
      {"", "150.0050", false, false},
      {"", "", false, false},
      {"450.0000", "450.0050", true, false},  // the rule alone would take 6.25 kHz
      {"450.0000", "", true, true},
      {"450.0050", "", true, false},
      {"", "450.00625", true, true},
  };
  for (const auto& c : cases) {
    Personality p{};
    personality_reset(p, "T.vhx", c.band_uhf ? kBandSplitUhf : kBandSplitVhf);
    set_field(p.main.channels[0].rx_freq, c.rx);
    set_field(p.main.channels[0].tx_freq, c.tx);
    const std::vector<std::uint8_t> image = encode_image(ImageModel::SW, p, tones_);
    EXPECT_EQ((image[145] & 1) != 0, c.step_6250) << c.rx << " / " << c.tx;

    Personality back{};
    decode_image(ImageModel::SW, image, tones_, back);
    EXPECT_EQ(text(back.main.channels[0].rx_freq), c.rx) << c.rx << " / " << c.tx;
    EXPECT_EQ(text(back.main.channels[0].tx_freq), c.tx) << c.rx << " / " << c.tx;
  }
}

TEST_F(EncodeImage, SWStepWhenNeitherStepHoldsBoth) {
  // 450.0050 takes 5 kHz; 450.00625 is not on it and is truncated to the step below.
  Personality p{};
  personality_reset(p, "T.vhx", kBandSplitUhf);
  set_field(p.main.channels[0].rx_freq, "450.0050");
  set_field(p.main.channels[0].tx_freq, "450.00625");
  const std::vector<std::uint8_t> image = encode_image(ImageModel::SW, p, tones_);
  EXPECT_EQ(image[145] & 1, 0);
  Personality back{};
  decode_image(ImageModel::SW, image, tones_, back);
  EXPECT_EQ(text(back.main.channels[0].tx_freq), "450.0050");
}

TEST_F(EncodeImage, SWIBitsFollowTheUhfMarker) {
  Personality p{};
  personality_reset(p, "T.vhx", kBandSplitUhf);
  p.main.channels[0].tx_i_flag = 1;  // before the first UHF frequency: marker 0
  set_field(p.main.channels[1].rx_freq, "450.0000");
  p.main.channels[1].tx_i_flag = 1;  // marker 1 from here on
  p.main.channels[2].rx_i_flag = 1;
  const std::vector<std::uint8_t> image = encode_image(ImageModel::SW, p, tones_);
  const std::uint8_t tx_bits = image[137];
  const std::uint8_t rx_bits = image[135];
  EXPECT_EQ(tx_bits & 0x07, 0x05);  // 1 xor 0, 1 xor 1, 0 xor 1
  EXPECT_EQ(rx_bits & 0x07, 0x05);  // not (0 xor 0), not (0 xor 1), not (1 xor 1)

  // Read back in the UHF band, the flags of channels before the first UHF frequency invert.
  Personality back{};
  decode_image(ImageModel::SW, image, tones_, back);
  EXPECT_EQ(back.main.channels[0].tx_i_flag, 0);
  EXPECT_EQ(back.main.channels[0].rx_i_flag, 1);
  EXPECT_EQ(back.main.channels[1].tx_i_flag, 1);
  EXPECT_EQ(back.main.channels[1].rx_i_flag, 0);
  EXPECT_EQ(back.main.channels[2].rx_i_flag, 1);
}

TEST_F(EncodeImage, TextsWithoutNulStayInsideTheirFields) {
  Personality p;
  std::memset(&p, '1', sizeof p);  // every text full to its end, no NUL anywhere
  for (const personality::RadioModel& row : personality::kRadioModels) {
    const ImageModel model = row.image_model;
    const std::vector<std::uint8_t> image = encode_image(model, p, tones_);
    EXPECT_EQ(image.size(), image_size(model));
  }
  // The 'S' tone text is the field's first five characters.
  const std::vector<std::uint8_t> image = encode_image(ImageModel::S, p, tones_);
  EXPECT_EQ(image[154], '1');
}

}  // namespace
}  // namespace personality
