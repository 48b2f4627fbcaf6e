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

void uhf(Personality& p) {
  set_field(p.main.band_split, kBandSplitUhf);
}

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
    // Channel frequencies: k = 39205 (N 612, A 37) and k = 70176 (N 548, A 32).
    {"P 217.4250 is VHF: b0", ImageModel::P, SET(set_field(p.main.channels[0].rx_freq, "217.4250")), 0, 0xFF, 0x32},
    {"P 217.4250 is VHF: b1", ImageModel::P, SET(set_field(p.main.channels[0].rx_freq, "217.4250")), 1, 0xFF, 0x25},
    {"P 217.4250 is VHF: N bit 9", ImageModel::P, SET(set_field(p.main.channels[0].rx_freq, "217.4250")), 3, 0x80, 0x80},
    {"P 460.0000: b0", ImageModel::P, SET(set_field(p.main.channels[0].rx_freq, "460.0000")), 0, 0xFF, 0x12},
    {"P 460.0000: b1", ImageModel::P, SET(set_field(p.main.channels[0].rx_freq, "460.0000")), 1, 0xFF, 0x20},
    {"P 460.0000: N bit 9", ImageModel::P, SET(set_field(p.main.channels[0].rx_freq, "460.0000")), 3, 0x80, 0x80},
    {"empty tx: b5", ImageModel::M, SET(set_field(p.main.channels[0].rx_freq, "460.0000")), 5, 0xFF, 0},
    {"empty tx: b2", ImageModel::M, SET(set_field(p.main.channels[0].rx_freq, "460.0000")), 2, 0xFF, 0},
    {"empty tx: N bit 9", ImageModel::M, SET(set_field(p.main.channels[0].rx_freq, "460.0000")), 4, 0x80, 0},
    // k = 30000: N 468, A 48.
    {"M tx 150.0000: b5", ImageModel::M, SET(set_field(p.main.channels[1].tx_freq, "150.0000")), 11, 0xFF, 0xEA},
    {"M tx 150.0000: b2", ImageModel::M, SET(set_field(p.main.channels[1].tx_freq, "150.0000")), 8, 0xFF, 0x30},
    {"non-numeric frequency is none", ImageModel::P, SET(set_field(p.main.channels[0].rx_freq, "abc")), 0, 0xFF, 0},
    {"off-raster frequency truncates", ImageModel::M, SET(set_field(p.main.channels[0].tx_freq, "150.0049")), 2, 0x7F, 0x30},
    // VT codes through the table.
    {"rx VT code", ImageModel::M, SET(set_field(p.main.channels[0].rx_vt, " 71.9")), 3, 0x7F, 2},
    {"tx VT code", ImageModel::S, SET(set_field(p.main.channels[0].tx_vt, " 67.0")), 4, 0x7F, 1},
    {"unknown VT text", ImageModel::P, SET(set_field(p.main.channels[0].tx_vt, "123.4")), 4, 0x7F, 0},
    // Band bytes of 'M' and 'P'.
    {"M UHF band byte 112", ImageModel::M, SET(uhf(p)), 112, 0xFF, 0x18},
    {"M UHF band byte 113", ImageModel::M, SET(uhf(p)), 113, 0xFF, 0x6A},
    {"P VHF band byte 112", ImageModel::P, SET(), 112, 0xFF, 0x13},
    {"P VHF band byte 113", ImageModel::P, SET(), 113, 0xFF, 0x88},
    // 'M' options.
    {"M cct 0: bit 5", ImageModel::M, SET(p.main.cct = 0), 115, 0x20, 0},
    {"M cct 0: byte 114", ImageModel::M, SET(p.main.cct = 0), 114, 0xFF, 0},
    {"M cct 120: bit 5", ImageModel::M, SET(p.main.cct = 120), 115, 0x20, 0x20},
    {"M cct 120: byte 114", ImageModel::M, SET(p.main.cct = 120), 114, 0xFF, 12},
    {"M mk_idle", ImageModel::M, SET(p.main.mk_idle = 1), 115, 0x01, 0x01},
    {"M flag byte 7 is ON", ImageModel::M, SET(p.main.tx_hang = 7), 115, 0xFF, 0x90},
    {"M tx_lock", ImageModel::M, SET(p.main.tx_lock = 1), 115, 0x40, 0x40},
    {"M bits 1 and 2 stay 0", ImageModel::M, SET(p.main.monitor_inhibit = 1), 115, 0x06, 0},
    {"M scan_wait set: bit 7", ImageModel::M, SET(), 115, 0x80, 0x80},
    {"M scan_wait empty: bit 7", ImageModel::M, SET(set_field(p.scan.scan_wait, "")), 115, 0x80, 0},
    {"M look_back 1", ImageModel::M, SET(), 116, 0xFF, 0x30},
    {"M look_back capped at 4", ImageModel::M, SET(set_field(p.scan.look_back, "9")), 116, 0xFF, 0xF0},
    {"M scan_wait 4", ImageModel::M, SET(), 117, 0xF0, 0x70},
    {"M scan_wait capped at 8", ImageModel::M, SET(set_field(p.scan.scan_wait, "9.5")), 117, 0xF0, 0xF0},
    {"M scan_speed 100", ImageModel::M, SET(set_field(p.scan.scan_speed, "100")), 117, 0x0F, 0},
    {"M scan_speed 1000", ImageModel::M, SET(set_field(p.scan.scan_speed, "1000")), 117, 0x0F, 3},
    {"M scan_speed 4000", ImageModel::M, SET(set_field(p.scan.scan_speed, "4000")), 117, 0x0F, 15},
    {"M byte 118", ImageModel::M, SET(), 118, 0xFF, 0x30},
    {"M byte 119", ImageModel::M, SET(), 119, 0xFF, 0x03},
    {"M tone 50.0 is below the floor: 120", ImageModel::M, SET(set_field(p.tones.tone_a, " 50.0")), 120, 0xFF, 0},
    {"M tone 50.0 is below the floor: 121", ImageModel::M, SET(set_field(p.tones.tone_a, " 50.0")), 121, 0xFF, 0},
    {"M tone A 100.0: 120", ImageModel::M, SET(set_field(p.tones.tone_a, "100.0")), 120, 0xFF, 0x1B},
    {"M tone A 100.0: 121", ImageModel::M, SET(set_field(p.tones.tone_a, "100.0")), 121, 0xFF, 0x00},
    {"M tone B 100.0: 122", ImageModel::M, SET(set_field(p.tones.tone_b, "100.0")), 122, 0xFF, 0x1B},
    {"M power save is not kept", ImageModel::M, SET(p.power.power_save = 1), 116, 0x80, 0},
    // 'P' options.
    {"P VHF: byte 115 bit 1", ImageModel::P, SET(), 115, 0x02, 0x02},
    {"P UHF: byte 115 bit 1", ImageModel::P, SET(uhf(p)), 115, 0x02, 0},
    {"P mk_idle", ImageModel::P, SET(p.main.mk_idle = 1), 115, 0x05, 0x04},
    {"P monitor_inhibit", ImageModel::P, SET(p.main.monitor_inhibit = 1), 115, 0x08, 0x08},
    {"P cct", ImageModel::P, SET(p.main.cct = 30), 114, 0xFF, 3},
    {"P rx_on_time 150", ImageModel::P, SET(set_field(p.power.rx_on_time, "150")), 116, 0x0F, 0x0A},
    {"P ps_delay 5", ImageModel::P, SET(), 116, 0x70, 0x40},
    {"P power_save", ImageModel::P, SET(p.power.power_save = 1), 116, 0x80, 0x80},
    {"P rx_off_time 100", ImageModel::P, SET(), 117, 0xFF, 0},
    {"P rx_off_time 600", ImageModel::P, SET(set_field(p.power.rx_off_time, "600")), 117, 0xFF, 10},
    {"P tone 50.0 has no floor: 120", ImageModel::P, SET(set_field(p.tones.tone_a, " 50.0")), 120, 0xFF, 0x6C},
    {"P tone 50.0 has no floor: 121", ImageModel::P, SET(set_field(p.tones.tone_a, " 50.0")), 121, 0xFF, 0xF0},
    {"P byte 124", ImageModel::P, SET(set_field(p.tones.tone_b, "100.0")), 124, 0xFF, 0},
    // 'S' options.
    {"S monitor_inhibit off: bit 3", ImageModel::S, SET(), 115, 0x08, 0x08},
    {"S monitor_inhibit on: bit 3", ImageModel::S, SET(p.main.monitor_inhibit = 1), 115, 0x08, 0},
    {"S beep_on: bit 7", ImageModel::S, SET(), 115, 0x80, 0},
    {"S beep_on off: bit 7", ImageModel::S, SET(p.main.beep_on = 0), 115, 0x80, 0x80},
    {"S UHF: bit 1", ImageModel::SW, SET(uhf(p)), 115, 0x02, 0},
    {"S rx_on_time 50", ImageModel::S, SET(), 116, 0x0F, 0},
    {"S rx_on_time 200", ImageModel::S, SET(set_field(p.power.rx_on_time, "200")), 116, 0x0F, 15},
    {"S ps_delay 8", ImageModel::S, SET(set_field(p.power.ps_delay, "8")), 116, 0x70, 0x70},
    {"S rx_off_time", ImageModel::S, SET(set_field(p.power.rx_off_time, "1000")), 117, 0xFF, 18},
    {"S scan_wait and look_back", ImageModel::S, SET(), 128, 0xFF, 0x41},
    {"S scan_speed", ImageModel::S, SET(), 130, 0xFF, 9},
    {"S scan_enable_ch 4: 129", ImageModel::S, SET(set_field(p.scan.scan_enable_ch, " 4")), 129, 0xFF, 0x30},
    {"S scan_enable_ch 4: 139", ImageModel::S, SET(set_field(p.scan.scan_enable_ch, " 4")), 139, 0x80, 0x80},
    {"S priority_ch 16: 133", ImageModel::S, SET(set_field(p.scan.priority_ch, "16")), 133, 0xFF, 0x0F},
    {"S priority_ch 16: 138", ImageModel::S, SET(set_field(p.scan.priority_ch, "16")), 138, 0x01, 0x01},
    {"S byte 139 of the defaults", ImageModel::S, SET(), 139, 0xFF, 0x01},
    {"S scan_indicator off", ImageModel::S, SET(p.scan.scan_indicator = 0), 139, 0x40, 0x40},
    {"S scan_with_vt off", ImageModel::S, SET(p.scan.scan_with_vt = 0), 139, 0x20, 0x20},
    {"S byte 138 of the defaults", ImageModel::S, SET(), 138, 0xFF, 0x02},
    {"S scan_in_pri", ImageModel::S, SET(p.scan.scan_in_pri = 1), 138, 0x40, 0x40},
    {"S tx_on_pri", ImageModel::S, SET(p.scan.tx_on_pri = 1), 138, 0x02, 0},
    {"SW w_option is not written", ImageModel::SW, SET(p.main.w_option = 1), 138, 0x10, 0},
    // Tone texts, word-swapped.
    {"S tone A char 1", ImageModel::S, SET(set_field(p.tones.tone_a, "100.0")), 151, 0xFF, '1'},
    {"S tone A char 2", ImageModel::S, SET(set_field(p.tones.tone_a, "100.0")), 150, 0xFF, '0'},
    {"S tone A char 4", ImageModel::S, SET(set_field(p.tones.tone_a, "100.0")), 152, 0xFF, '.'},
    {"S tone B char 2", ImageModel::S, SET(set_field(p.tones.tone_b, "12345")), 157, 0xFF, '2'},
    {"S tone B char 4", ImageModel::S, SET(set_field(p.tones.tone_b, "12345")), 159, 0xFF, '4'},
    {"S tone B char 5", ImageModel::S, SET(set_field(p.tones.tone_b, "12345")), 158, 0xFF, '5'},
    {"S nothing after a short text", ImageModel::S, SET(std::memcpy(p.tones.tone_b, "0\0" "0.0", 6)), 157, 0xFF, 0},
    // Tone generator of 100.0 Hz: code 2, L 206, H 213, u 213, v 117.
    {"S tone A 100.0: 118", ImageModel::S, SET(set_field(p.tones.tone_a, "100.0")), 118, 0xFF, 0x2C},
    {"S tone A 100.0: 119", ImageModel::S, SET(set_field(p.tones.tone_a, "100.0")), 119, 0xFF, 0xE0},
    {"S tone A 100.0: 120", ImageModel::S, SET(set_field(p.tones.tone_a, "100.0")), 120, 0xFF, 0xD5},
    {"S tone A 100.0: 121", ImageModel::S, SET(set_field(p.tones.tone_a, "100.0")), 121, 0xFF, 0xD5},
    {"S tone A 100.0: 127", ImageModel::S, SET(set_field(p.tones.tone_a, "100.0")), 127, 0xFF, 0x75},
    // 180.0 Hz: code 8, L 263, H 280 (both with bit 8), u 233, v 179.
    {"S tone B 180.0: 122", ImageModel::S, SET(set_field(p.tones.tone_b, "180.0")), 122, 0xFF, 0x80},
    {"S tone B 180.0: 123", ImageModel::S, SET(set_field(p.tones.tone_b, "180.0")), 123, 0xFF, 0x75},
    {"S tone B 180.0: 124", ImageModel::S, SET(set_field(p.tones.tone_b, "180.0")), 124, 0xFF, 0x18},
    {"S tone B 180.0: 125", ImageModel::S, SET(set_field(p.tones.tone_b, "180.0")), 125, 0xFF, 0xE9},
    {"S tone B 180.0: 126", ImageModel::S, SET(set_field(p.tones.tone_b, "180.0")), 126, 0xFF, 0xB3},
    {"S tone 0 leaves the generator at 0", ImageModel::S, SET(), 118, 0xFF, 0},
    // 67.0 Hz, the lowest range: code 1, L 205, H 211, u 192, v 48.
    {"S tone A 67.0: 118", ImageModel::S, SET(set_field(p.tones.tone_a, " 67.0")), 118, 0xFF, 0x1C},
    {"S tone A 67.0: 119", ImageModel::S, SET(set_field(p.tones.tone_a, " 67.0")), 119, 0xFF, 0xD0},
    {"S tone A 67.0: 120", ImageModel::S, SET(set_field(p.tones.tone_a, " 67.0")), 120, 0xFF, 0xD3},
    {"S tone A 67.0: 121", ImageModel::S, SET(set_field(p.tones.tone_a, " 67.0")), 121, 0xFF, 0xC0},
    {"S tone A 67.0: 127", ImageModel::S, SET(set_field(p.tones.tone_a, " 67.0")), 127, 0xFF, 0x30},
    // Each range starts just above its bound.
    {"S tone 94.8 is still code 1", ImageModel::S, SET(set_field(p.tones.tone_a, " 94.8")), 118, 0xF0, 0x10},
    {"S tone 94.9 is code 2", ImageModel::S, SET(set_field(p.tones.tone_a, " 94.9")), 118, 0xF0, 0x20},
    {"S tone 131.8 is still code 2", ImageModel::S, SET(set_field(p.tones.tone_a, "131.8")), 118, 0xF0, 0x20},
    {"S tone 131.9 is code 4", ImageModel::S, SET(set_field(p.tones.tone_b, "131.9")), 122, 0xF0, 0x40},
    // 179.9 Hz: code 4 with the fraction 1/64: L 153, H 157.
    {"S tone 179.9 is still code 4: 118", ImageModel::S, SET(set_field(p.tones.tone_a, "179.9")), 118, 0xFF, 0x49},
    {"S tone 179.9 is still code 4: 119", ImageModel::S, SET(set_field(p.tones.tone_a, "179.9")), 119, 0xFF, 0x90},
    {"S tone 179.9 is still code 4: 120", ImageModel::S, SET(set_field(p.tones.tone_a, "179.9")), 120, 0xFF, 0x9D},
    // 200.0 Hz: code 8, L 237, H 252, u 235, v 187.
    {"SW tone B 200.0: 122", ImageModel::SW, SET(set_field(p.tones.tone_b, "200.0")), 122, 0xFF, 0x8E},
    {"SW tone B 200.0: 123", ImageModel::SW, SET(set_field(p.tones.tone_b, "200.0")), 123, 0xFF, 0xD0},
    {"SW tone B 200.0: 124", ImageModel::SW, SET(set_field(p.tones.tone_b, "200.0")), 124, 0xFF, 0xFC},
    {"SW tone B 200.0: 125", ImageModel::SW, SET(set_field(p.tones.tone_b, "200.0")), 125, 0xFF, 0xEB},
    {"SW tone B 200.0: 126", ImageModel::SW, SET(set_field(p.tones.tone_b, "200.0")), 126, 0xFF, 0xBB},
    // Per-channel bitmaps.
    {"S s_flag of channel 1", ImageModel::S, SET(p.main.channels[0].s_flag = 1), 113, 0xFF, 0x01},
    {"S s_flag of channel 9", ImageModel::S, SET(p.main.channels[8].s_flag = 2), 112, 0xFF, 0x01},
    {"S l_flag of channel 16", ImageModel::S, SET(p.main.channels[15].l_flag = 1), 140, 0xFF, 0x80},
    {"S tx_i_flag as it is", ImageModel::S, SET(p.main.channels[1].tx_i_flag = 1), 137, 0xFF, 0x02},
    {"S rx_i_flag as it is", ImageModel::S, SET(p.main.channels[2].rx_i_flag = 1), 135, 0xFF, 0x04},
    {"S writes no C bits", ImageModel::S, SET(), 143, 0xFF, 0},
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
  for (ImageModel model : {ImageModel::M, ImageModel::P, ImageModel::S, ImageModel::SW}) {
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
  for (ImageModel model : {ImageModel::M, ImageModel::P, ImageModel::S, ImageModel::SW}) {
    const std::vector<std::uint8_t> image = encode_image(model, p, tones_);
    EXPECT_EQ(image.size(), image_size(model));
  }
  // The 'S' tone text is the field's first five characters.
  const std::vector<std::uint8_t> image = encode_image(ImageModel::S, p, tones_);
  EXPECT_EQ(image[154], '1');
}

}  // namespace
}  // namespace personality
