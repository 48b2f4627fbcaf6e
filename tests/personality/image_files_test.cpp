#include <gtest/gtest.h>

#include <cstring>

#include "image_cases.h"
#include "personality/radio_image.h"
#include "scratch_dir.h"

namespace personality {
namespace {

using personality_test::read_bytes;
using personality_test::ScratchDir;
using personality_test::text;
using personality_test::write_bytes;

class ImageFiles : public ::testing::Test {
 protected:
  ScratchDir dir_;
  ToneTable tones_{"NO_TABLE.COD"};
};

TEST_F(ImageFiles, ReadImageIsDecodedAndStoredUnderTheGivenName) {
  std::vector<std::uint8_t> image(128, 0);
  image[112] = 24;
  image[0] = 0x7A;
  image[1] = 0x84;
  write_bytes("TEMPRD.MAX", image);

  Personality p{};
  EXPECT_EQ(decode_read_image(ImageModel::P, "RADIO1.vhx", tones_, p), 1);
  EXPECT_EQ(text(p.main.file_name), "RADIO1.vhx");
  EXPECT_EQ(text(p.main.channels[0].rx_freq), "217.4250");

  Personality stored{};
  personality_load(stored, "RADIO1.vhx", LoadPreparation::editor, "");
  EXPECT_EQ(std::memcmp(&stored, &p, sizeof p), 0);
}

TEST_F(ImageFiles, AMissingReadImageDecodesAsZeros) {
  Personality p{};
  EXPECT_EQ(decode_read_image(ImageModel::S, "EMPTY.vhx", tones_, p, "NOT_THERE.MAX"), 1);
  EXPECT_EQ(text(p.main.band_split), "400 - 520 Mhz");
  EXPECT_EQ(read_bytes("EMPTY.vhx").size(), 864u);
}

TEST_F(ImageFiles, AReadThatCannotBeStoredSaysSoAndKeepsTheDecodedPersonality) {
  write_bytes("TEMPRD.MAX", std::vector<std::uint8_t>(160, 0));
  Personality p{};
  EXPECT_EQ(decode_read_image(ImageModel::SW, "NO_DIR/X.vhx", tones_, p), 0);
  EXPECT_EQ(text(p.main.channels[0].label), "CHAN 1");
}

TEST_F(ImageFiles, WriteImageHoldsTheEncodedBytes) {
  write_bytes("TEMPWRT.MAX", std::vector<std::uint8_t>(1000, 0xEE));  // an old, longer file
  Personality p{};
  personality_reset(p, "W.vhx", kBandSplitUhf);
  set_field(p.main.channels[0].rx_freq, "460.0000");
  for (const personality::RadioModel& row : personality::kRadioModels) {
    const ImageModel model = row.image_model;
    EXPECT_EQ(write_encoded_image(model, p, tones_), 1);
    EXPECT_EQ(read_bytes("TEMPWRT.MAX"), encode_image(model, p, tones_));
  }
}

TEST_F(ImageFiles, WriteImageThatCannotBeCreatedFails) {
  Personality p{};
  EXPECT_EQ(write_encoded_image(ImageModel::M, p, tones_, "NO_DIR/TEMPWRT.MAX"), 0);
}

}  // namespace
}  // namespace personality
