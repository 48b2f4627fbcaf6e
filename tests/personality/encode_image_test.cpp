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

// Tone A and Tone B of every model, from the value that is typed to the bytes. 'M' and 'P' keep
// a 16-bit count of timer ticks, word = truncate(1000000 / (t * tick)), taken in 16 bits; 'M'
// counts a tone below 55.0 as none, 'P' has no floor. 'S' keeps the tone generator's range code,
// L, H, u and v (the five bytes: code and L bits 7..4; L bits 3..0, L bits 9..8, H bits 9..8; H
// bits 7..0; u; v). Every tone but 0 is encoded.
struct ToneCase {
  ImageModel model;
  bool tone_b;
  const char* typed;
  std::vector<std::uint8_t> bytes;  // at 120.. for Tone A, 122.. for Tone B ('S': the places)
};

// clang-format off
const ToneCase kToneCases[] = {
    // 'M', tick 1.4467 us, floor 55.0.
    {ImageModel::M, false, "  0.0", {0x00, 0x00}},
    {ImageModel::M, false, "   -5", {0x00, 0x00}},  // below the floor
    {ImageModel::M, true,  " 54.9", {0x00, 0x00}},  // below the floor
    // 1000000 / (55 * 1.4467) = 1000000 / 79.5685 = 12567.79 -> 12567 = 0x3117
    {ImageModel::M, false, " 55.0", {0x31, 0x17}},
    // 1000000 / (67 * 1.4467) = 1000000 / 96.9289 = 10316.84 -> 10316 = 0x284C
    {ImageModel::M, true,  " 67.0", {0x28, 0x4C}},
    // 1000000 / (999.9 * 1.4467) = 1000000 / 1446.5553 = 691.30 -> 691 = 0x02B3
    {ImageModel::M, false, "999.9", {0x02, 0xB3}},
    // 'P', tick 0.71715 us, no floor.
    {ImageModel::P, false, "  0.0", {0x00, 0x00}},
    {ImageModel::P, true,  "", {0x00, 0x00}},
    // 1000000 / (-5 * 0.71715) = 1000000 / -3.58575 = -278881.68 -> -278881;
    // in 16 bits 5 * 65536 - 278881 = 48799 = 0xBE9F
    {ImageModel::P, false, "   -5", {0xBE, 0x9F}},
    // 1000000 / (-100 * 0.71715) = -13944.08 -> -13944; 65536 - 13944 = 51592 = 0xC988
    {ImageModel::P, true,  " -100", {0xC9, 0x88}},
    // 1000000 / (10 * 0.71715) = 139440.84 -> 139440; 139440 - 2 * 65536 = 8368 = 0x20B0
    {ImageModel::P, false, " 10.0", {0x20, 0xB0}},
    // 1000000 / (50 * 0.71715) = 1000000 / 35.8575 = 27888.17 -> 27888 = 0x6CF0
    {ImageModel::P, true,  " 50.0", {0x6C, 0xF0}},
    // 1000000 / (55 * 0.71715) = 1000000 / 39.44325 = 25352.88 -> 25352 = 0x6308
    {ImageModel::P, false, " 55.0", {0x63, 0x08}},
    // 1000000 / (999.9 * 0.71715) = 1000000 / 717.0783 = 1394.55 -> 1394 = 0x0572
    {ImageModel::P, true,  "999.9", {0x05, 0x72}},
    // 'S': code 1 (m 2, d 1/64) up to 94.8 Hz; above 179.9 Hz code 8 (m 7, d 1/32).
    // x = 6991.3 / t * m; L = truncate((1 - d) x); H = truncate((1 + d) x);
    // u = 256 - truncate(447444 / (t * 104)); v = 256 - truncate(111861 / t / 8), low 8 bits.
    {ImageModel::S, false, "  0.0", {0x00, 0x00, 0x00, 0x00, 0x00}},
    // x = -2796.52; L = -2752 (bits 7..4 4, 3..0 0, 9..8 0), H = -2840 (9..8 0, 7..0 0xE8);
    // u = 256 + 860 = 1116 -> 0x5C; v = 256 + 2796 = 3052 -> 0xEC
    {ImageModel::S, false, "   -5", {0x14, 0x04, 0xE8, 0x5C, 0xEC}},
    // x = 279.652; L = 275 = 0x113, H = 284 = 0x11C; u = 256 - 86 = 170; v = 256 - 279 = -23 -> 233
    {ImageModel::S, true,  " 50.0", {0x11, 0x35, 0x1C, 0xAA, 0xE9}},
    // x = 254.229; L = 250 = 0xFA, H = 258 = 0x102; u = 256 - 78 = 178; v = 256 - 254 = 2
    {ImageModel::S, false, " 55.0", {0x1F, 0xA1, 0x02, 0xB2, 0x02}},
    // x = 48.944; L = 47 = 0x2F, H = 50 = 0x32; u = 256 - 4 = 252; v = 256 - 13 = 243
    {ImageModel::S, true,  "999.9", {0x82, 0xF0, 0x32, 0xFC, 0xF3}},
    // 'S'+'W' keeps its tones as 'S' does.
    {ImageModel::SW, false, "   -5", {0x14, 0x04, 0xE8, 0x5C, 0xEC}},
};
// clang-format on

TEST_F(EncodeImage, OptionTonesAsTheirCountsAreWorkedOut) {
  constexpr std::size_t kTonePlaces[2][5] = {{118, 119, 120, 121, 127}, {122, 123, 124, 125, 126}};
  for (const ToneCase& c : kToneCases) {
    const std::vector<std::uint8_t> image = encode(c.model, [&c](Personality& p) {
      set_field(c.tone_b ? p.tones.tone_b : p.tones.tone_a, c.typed);
    });
    std::vector<std::uint8_t> held;
    for (std::size_t k = 0; k < c.bytes.size(); ++k) {
      const std::size_t offset =
          c.bytes.size() == 2 ? (c.tone_b ? 122 : 120) + k : kTonePlaces[c.tone_b][k];
      held.push_back(image[offset]);
    }
    EXPECT_EQ(held, c.bytes) << model_name(c.model) << (c.tone_b ? " Tone B " : " Tone A ")
                             << '"' << c.typed << '"';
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
