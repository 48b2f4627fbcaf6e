// The golden images of every row of the model table and each band: programming the personality
// gives the image byte for byte, reading the image gives the personality back, and every byte
// that a decoder reads changes what it reads. A row without its golden image fails each test,
// which names the row.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "golden/golden_images.h"
#include "personality/radio_image.h"
#include "personality/radio_model.h"
#include "scratch_dir.h"

namespace {

using golden::GoldenImage;
using personality::Personality;

// Every row of the model table in each band: its golden image, or a failure that names the row.
template <typename Check>
void for_each_model_and_band(const Check& check) {
  for (const personality::RadioModel& row : personality::kRadioModels) {
    for (const char* band_split : golden::kBandSplits) {
      const GoldenImage* g = golden::golden_image_of(row.image_model, band_split);
      if (g == nullptr) {
        ADD_FAILURE() << "model " << row.name << ", " << golden::band_name(band_split)
                      << ": no golden image in kGoldenImages (tests/personality/golden)";
        continue;
      }
      check(*g);
    }
  }
}

std::string hex(unsigned byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

// Where two personalities differ, by byte offset in the record.
std::string differences(const Personality& got, const Personality& want) {
  const auto* a = reinterpret_cast<const std::uint8_t*>(&got);
  const auto* b = reinterpret_cast<const std::uint8_t*>(&want);
  std::string text;
  for (std::size_t o = 0; o < sizeof(Personality); ++o) {
    if (a[o] != b[o]) text += " @" + std::to_string(o) + ": " + hex(a[o]) + " not " + hex(b[o]);
  }
  return text;
}

class GoldenImages : public ::testing::Test {
 protected:
  void SetUp() override { personality_test::write_text("VARNHOLT.COD", golden::kToneTable); }

  static Personality programmed(const GoldenImage& g) {
    Personality p{};
    personality::personality_reset(p, "GOLDEN.vhx", g.band_split);
    g.programmed(p);
    return p;
  }
  static Personality read_back(const GoldenImage& g) {
    Personality p{};
    golden::read_back_basics(p, g.band_split);
    g.read_back(p);
    return p;
  }
  Personality decoded(const GoldenImage& g, const golden::Bytes& image) const {
    Personality p{};
    personality::decode_image(g.model, image, tones_, p);
    return p;
  }

  personality_test::ScratchDir dir_;
  personality::ToneTable tones_{"VARNHOLT.COD", personality::ToneLookup::cached};
};

TEST_F(GoldenImages, AreOfTheirModelsSize) {
  for_each_model_and_band([](const GoldenImage& g) {
    EXPECT_EQ(g.bytes.size(), personality::image_size(g.model)) << g.name;
  });
}

TEST_F(GoldenImages, ProgrammingGivesTheGoldenImage) {
  for_each_model_and_band([&](const GoldenImage& g) {
    const golden::Bytes image = personality::encode_image(g.model, programmed(g), tones_);
    ASSERT_EQ(image.size(), g.bytes.size()) << g.name;
    for (std::size_t o = 0; o < image.size(); ++o) {
      EXPECT_EQ(hex(image[o]), hex(g.bytes[o])) << g.name << ", byte " << o;
    }
  });
}

TEST_F(GoldenImages, ReadingGivesThePersonalityBack) {
  for_each_model_and_band([&](const GoldenImage& g) {
    const Personality got = decoded(g, g.bytes);
    const Personality want = read_back(g);
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << g.name << differences(got, want);
  });
}

// Every byte from the check bytes on (the channel bytes before them are all read) but those the
// fixture names as unread changes the personality read when one of its bits flips, or when it
// holds 0x00, 0xFF or 24 (the band test); the unread ones change nothing.
TEST_F(GoldenImages, EveryByteReadChangesThePersonality) {
  for_each_model_and_band([&](const GoldenImage& g) {
    const Personality want = decoded(g, g.bytes);
    for (std::size_t o = 96; o < g.bytes.size(); ++o) {
      std::vector<std::uint8_t> values = {0x00, 0xFF, 24};
      for (int bit = 0; bit < 8; ++bit) values.push_back(g.bytes[o] ^ (1u << bit));
      bool changes = false;
      for (const std::uint8_t value : values) {
        golden::Bytes changed = g.bytes;
        changed[o] = value;
        const Personality got = decoded(g, changed);
        changes = changes || std::memcmp(&got, &want, sizeof got) != 0;
      }
      const bool unread = std::find(g.unread.begin(), g.unread.end(), o) != g.unread.end();
      EXPECT_EQ(changes, !unread) << g.name << ", byte " << o;
    }
  });
}

}  // namespace
