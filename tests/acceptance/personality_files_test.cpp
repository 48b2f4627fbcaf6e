// Personality files of every length from 0 to 1,000 bytes, of bytes without a NUL and of random
// bytes, through the three readers: the channel editor, the printed report and programming a
// radio (the encoder of every model). None may crash or read past a field; every text loaded
// ends within its field; the editor left with Esc leaves the file byte for byte.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "acceptance_support.h"
#include "editing/channel_editor.h"
#include "editing/report.h"
#include "personality/personality.h"
#include "personality/radio_image.h"
#include "personality/radio_model.h"
#include "personality/tone_table.h"

namespace {

using acceptance::file_bytes;
using acceptance::ScratchDir;
using personality::ImageModel;
using personality::LoadPreparation;
using personality::Personality;
using platform::HeadlessConsole;
namespace keys = platform::keys;
namespace fs = std::filesystem;

constexpr std::size_t kLongestFile = 1000;
constexpr char kFile[] = "PROBE.vhx";
// Every row of the model table.
constexpr auto kModels = [] {
  std::array<ImageModel, std::size(personality::kRadioModels)> models{};
  for (std::size_t i = 0; i < models.size(); ++i) {
    models[i] = personality::kRadioModels[i].image_model;
  }
  return models;
}();

// The names of the text fields of `p` that hold no NUL within their width.
std::string unended_texts(const Personality& p) {
  std::string found;
  auto look = [&found](const char* text, std::size_t width, const std::string& name) {
    if (strnlen(text, width) >= width) found += name + " ";
  };
  look(p.main.file_name, sizeof p.main.file_name, "file_name");
  look(p.main.band_split, sizeof p.main.band_split, "band_split");
  for (int i = 0; i < personality::PersonalityMain::kChannelCount; ++i) {
    const personality::Channel& c = p.main.channels[i];
    const std::string n = "ch" + std::to_string(i + 1) + ".";
    look(c.label, sizeof c.label, n + "label");
    look(c.tx_freq, sizeof c.tx_freq, n + "tx_freq");
    look(c.tx_vt, sizeof c.tx_vt, n + "tx_vt");
    look(c.rx_freq, sizeof c.rx_freq, n + "rx_freq");
    look(c.rx_vt, sizeof c.rx_vt, n + "rx_vt");
  }
  look(p.scan.scan_wait, sizeof p.scan.scan_wait, "scan_wait");
  look(p.scan.look_back, sizeof p.scan.look_back, "look_back");
  look(p.scan.scan_enable_ch, sizeof p.scan.scan_enable_ch, "scan_enable_ch");
  look(p.scan.scan_speed, sizeof p.scan.scan_speed, "scan_speed");
  look(p.scan.priority_ch, sizeof p.scan.priority_ch, "priority_ch");
  look(p.power.rx_on_time, sizeof p.power.rx_on_time, "rx_on_time");
  look(p.power.rx_off_time, sizeof p.power.rx_off_time, "rx_off_time");
  look(p.power.ps_delay, sizeof p.power.ps_delay, "ps_delay");
  look(p.tones.tone_a, sizeof p.tones.tone_a, "tone_a");
  look(p.tones.tone_b, sizeof p.tones.tone_b, "tone_b");
  return found;
}

// The kinds of content each length is tried with.
struct Content {
  const char* name;
  std::string (*bytes)(std::size_t length);
};
const Content kContents[] = {
    {"no NUL", [](std::size_t n) { return acceptance::no_nul_bytes(n); }},
    {"random", [](std::size_t n) { return acceptance::random_bytes(n, static_cast<unsigned>(n)); }},
    {"all 0xFF", [](std::size_t n) { return std::string(n, '\xFF'); }},
};

class PersonalityFiles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(kit_.ready()) << kit::last_error(); }

  ScratchDir dir_;
  HeadlessConsole console_;
  test_support::ShippedProgramKit kit_;
  const personality::ToneTable tones_{shell::resource_path("VARNHOLT.COD"),
                                      personality::ToneLookup::cached};
};

// The editor opens every file, draws it, and Esc leaves it byte for byte, with nothing beside it.
TEST_F(PersonalityFiles, TheEditorOpensEveryLengthAndEscLeavesTheFile) {
  for (const Content& content : kContents) {
    for (std::size_t length = 0; length <= kLongestFile; ++length) {
      SCOPED_TRACE(std::string(content.name) + ", " + std::to_string(length) + " bytes");
      const std::string bytes = content.bytes(length);
      acceptance::write_bytes(kFile, bytes);
      console_.push_keys({keys::kEsc});
      editing::edit_personality(kFile, personality::kBandSplitVhf);
      ASSERT_EQ(console_.pending(), 0u) << "the editor did not wait for its key";
      ASSERT_EQ(file_bytes(kFile), bytes);
      ASSERT_EQ(unended_texts(personality::the_personality()), "");
      ASSERT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
    }
  }
}

// The report and the encoders take every file loaded as their callers load it.
TEST_F(PersonalityFiles, TheReportAndEveryEncoderTakeEveryLength) {
  for (const Content& content : kContents) {
    for (std::size_t length = 0; length <= kLongestFile; ++length) {
      SCOPED_TRACE(std::string(content.name) + ", " + std::to_string(length) + " bytes");
      acceptance::write_bytes(kFile, content.bytes(length));

      Personality& p = personality::the_personality();
      personality::personality_load(p, kFile, LoadPreparation::report, personality::kBandSplitVhf);
      ASSERT_EQ(unended_texts(p), "");
      const std::string report = editing::personality_report(p);
      ASSERT_FALSE(report.empty());
      ASSERT_EQ(report.back(), '\f');

      personality::personality_load(p, kFile, LoadPreparation::editor, "");
      ASSERT_EQ(unended_texts(p), "");
      // Every model encodes it; one model in turn writes its image as programming does (each
      // write is synced to the disk, which is what takes the time).
      for (ImageModel model : kModels)
        ASSERT_EQ(personality::encode_image(model, p, tones_).size(),
                  personality::image_size(model));
      const ImageModel written = kModels[length % std::size(kModels)];
      ASSERT_EQ(personality::write_encoded_image(written, p, tones_, "TEMPWRT.MAX"), 1);
      ASSERT_EQ(fs::file_size("TEMPWRT.MAX"), personality::image_size(written));
    }
  }
}

// The editor's option screens draw what a random file holds, and leaving each with Esc and the
// editor with Esc changes nothing. Channel 1's label is a good one, so that leaving the first
// field is not refused.
TEST_F(PersonalityFiles, TheOptionScreensShowRandomFilesAndEscLeavesThem) {
  const std::size_t lengths[] = {738, 754, 820, 832, 852, 864, 900};
  for (std::size_t length : lengths) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(std::to_string(length) + " bytes, seed " + std::to_string(seed));
      std::string bytes = acceptance::random_bytes(length, seed * 1000 + 7);
      std::memcpy(&bytes[30], "CHAN 1\0\0\0", 9);
      acceptance::write_bytes(kFile, bytes);

      HeadlessConsole console;
      console.answer_esc_when_done(20);
      console.push_keys({keys::kTab});                          // to the option buttons
      console.push_keys({keys::kEnter, keys::kEsc,              // Scan Options
                         keys::kTab, keys::kEnter, keys::kEsc,  // Power Save
                         keys::kTab, keys::kEnter, keys::kEsc,  // VT Tones
                         keys::kEsc});                          // the editor
      editing::edit_personality(kFile, personality::kBandSplitVhf);
      EXPECT_EQ(console.extra_escs(), 0) << console.last_screen();
      EXPECT_TRUE(console.showed("Scan Options")) << console.last_screen();
      EXPECT_TRUE(console.showed("Power Save Options"));
      EXPECT_TRUE(console.showed("VT Tone Options"));
      EXPECT_EQ(file_bytes(kFile), bytes);
    }
  }
}

}  // namespace
