// Differences in words, and what each radio model would hold of a personality.

#include "personality/differences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "personality/radio_model.h"
#include "personality/text_field.h"

namespace personality {
namespace {

const ToneTable& sample_tones() {
  static const ToneTable tones(VARNHOLT_SAMPLE_TONE_TABLE);
  return tones;
}

// A new VHF personality with two channels programmed on the 5 kHz raster, and the scan speed and
// receive on time that every model keeps (the new personality's 100 and 50 msec are not).
Personality vhf_personality() {
  Personality p{};
  personality_reset(p, "COUNTY.vhx", kBandSplitVhf);
  set_field(p.main.channels[0].tx_freq, "155.7450");
  set_field(p.main.channels[0].rx_freq, "155.7450");
  set_field(p.main.channels[0].tx_vt, "100.0");
  set_field(p.main.channels[2].tx_freq, "150.0050");
  set_field(p.main.channels[2].rx_freq, "150.0050");
  set_field(p.scan.scan_wait, "4");
  set_field(p.scan.scan_speed, "250");
  set_field(p.power.rx_on_time, "150");
  set_field(p.tones.tone_b, "  0.0");
  return p;
}

std::vector<std::string> words(const std::vector<Difference>& found) {
  std::vector<std::string> lines;
  for (const Difference& difference : found) lines.push_back(describe(difference));
  return lines;
}

TEST(Differences, TextsThatMeanTheSameAreNoDifference) {
  Personality a_set = vhf_personality();
  Personality b = a_set;
  set_field(b.main.channels[0].tx_freq, "155.745");  // the same frequency
  set_field(b.main.channels[0].rx_vt, "  0.0");      // no tone, as NONE
  set_field(b.main.channels[1].tx_vt, "");           // no tone, as NONE
  set_field(b.main.channels[0].label, "CHAN 1   ");  // trailing blanks
  b.main.channels[0].c_flag = 1;
  a_set.main.channels[0].c_flag = 7;  // set, as 1 is
  set_field(b.scan.scan_wait, "4.0");
  set_field(b.scan.scan_enable_ch, "");      // no channel, as "0"
  set_field(b.main.file_name, "OTHER.vhx");  // the stored name is not compared
  ASSERT_EQ(field_text(a_set.scan.scan_enable_ch), "0");
  EXPECT_EQ(words(differences(a_set, b)), std::vector<std::string>{});
}

TEST(Differences, EachIsOneLineChannelsFirstInTheReportsOrder) {
  const Personality a = vhf_personality();
  Personality b = a;
  set_field(b.scan.scan_wait, "1.0");
  set_field(b.main.channels[6].tx_vt, "123.0");
  set_field(b.main.channels[11].label, "YARD");
  b.main.channels[11].s_flag = 1;
  set_field(b.main.channels[0].tx_freq, "");
  b.main.cct = 30;
  set_field(b.tones.tone_b, "120.0");
  EXPECT_EQ(words(differences(a, b)), (std::vector<std::string>{
                                          "Ch 1   Tx Freq     155.7450 -> (blank)",
                                          "Ch 7   Tx VT       NONE -> 123.0",
                                          "Ch 12  Label       CHAN 12 -> YARD",
                                          "Ch 12  S           OFF -> ON",
                                          "Radio  CCT         0 -> 30 sec",
                                          "Scan   Scan Wait   4 -> 1.0 sec",
                                          "Tones  Tone B      0.0 -> 120.0 Hz",
                                      }));
}

// Empty, 0 and NONE are all no tone, and each is said as NONE.
TEST(Differences, NoToneIsSaidAsNoneHoweverItIsWritten) {
  Personality a = vhf_personality();
  set_field(a.main.channels[1].rx_vt, "");
  set_field(a.main.channels[3].tx_vt, "  0.0");
  Personality b = a;
  set_field(b.main.channels[1].rx_vt, "100.0");
  set_field(b.main.channels[3].tx_vt, " 67.0");
  EXPECT_EQ(words(differences(a, b)), (std::vector<std::string>{
                                          "Ch 2   Rx VT       NONE -> 100.0",
                                          "Ch 4   Tx VT       NONE -> 67.0",
                                      }));
}

// Values are told apart to the millionth (a hertz of a frequency in MHz), however they are
// written; texts of one value are no difference.
TEST(Differences, ValuesAMillionthApartDifferAndOneValueWrittenTwoWaysDoesNot) {
  const struct {
    const char* a;
    const char* b;
    bool differ;
  } cases[] = {
      {"99.820001", "99.820000", true},  {"99.819999", "99.82", true},
      {"450.00625", "450.00626", true},  {"1.000001", "1.000000", true},
      {"99.820000", " 99.8200", false},  {"0.5", "0.500000", false},
      {"150.0050", "150.005", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " against " + c.b);
    Personality a = vhf_personality();
    Personality b = a;
    set_field(a.main.channels[4].rx_freq, c.a);
    set_field(b.main.channels[4].rx_freq, c.b);
    const std::vector<std::string> found = words(differences(a, b));
    if (c.differ) {
      EXPECT_EQ(found.size(), 1u);
      for (const std::string& line : found) EXPECT_EQ(line.rfind("Ch 5   Rx Freq", 0), 0u) << line;
    } else {
      EXPECT_EQ(found, std::vector<std::string>{});
    }
  }
}

TEST(Differences, ALongLabelStillLeavesABlankBeforeTheValue) {
  Difference d{0, "Power", "PS Delay Time", "5", "1", "sec", ""};
  EXPECT_EQ(describe(d), "Power  PS Delay Time 5 -> 1 sec");
  d.note = "why";
  EXPECT_EQ(describe(d), "Power  PS Delay Time 5 -> 1 sec  (why)");
}

TEST(ModelView, WhatEveryRadioHoldsNeedsNoChangeAndComesBackAsTyped) {
  const Personality p = vhf_personality();
  for (const RadioModel& row : kRadioModels) {  // every row of the model table
    const ImageModel model = row.image_model;
    const ModelView view = model_view(model, p, sample_tones());
    EXPECT_EQ(words(view.changes), std::vector<std::string>{}) << static_cast<int>(model);
    EXPECT_EQ(words(differences(p, view.held)), std::vector<std::string>{});
  }
}

// The values a 'P' radio cannot hold: a frequency off its VHF raster and a receive on time
// below its 130 msec; the scan options it has no bits for are only named.
TEST(ModelView, APRadioSaysWhatItWouldChangeAndWhatItDoesNotKeep) {
  Personality p = vhf_personality();
  set_field(p.main.channels[2].tx_freq, "150.00625");
  set_field(p.power.rx_on_time, "50");
  set_field(p.main.channels[4].label, "YARD");
  const ModelView view = model_view(ImageModel::P, p, sample_tones());
  EXPECT_EQ(words(view.changes),
            (std::vector<std::string>{
                "Ch 3   Tx Freq     150.00625 -> 150.0050  (this radio steps 5 kHz on VHF)",
                "Power  Rx On Time  50 -> 130 msec",
            }));
  EXPECT_EQ(field_text(view.held.main.channels[2].tx_freq), "150.0050");
  EXPECT_EQ(field_text(view.held.main.channels[4].label), "YARD");  // not kept: as typed
  EXPECT_EQ(not_stored_line(view.not_stored),
            "Not stored by this radio: Label, Tx I, Rx I, C, S, L, Beep On, Scan Wait, "
            "Look Back Time, Scan Enable Ch., Scan Speed, Priority Ch., Scan Indicator, "
            "Scan In Pri., Tx On Pri., Scan w / VT");
}

// Every model names the fields it has no bits for, on every channel alike.
TEST(ModelView, EachModelNamesWhatItDoesNotKeep) {
  struct Case {
    ImageModel model;
    const char* line;
  };
  const Case cases[] = {
      {ImageModel::M,
       "Not stored by this radio: Label, Tx I, Rx I, C, S, L, Monitor Inhibit, Beep On, "
       "Power Save, Rx On Time, Rx Off Time, PS Delay Time, Scan Enable Ch., Priority Ch., "
       "Scan Indicator, Scan In Pri., Tx On Pri., Scan w / VT"},
      {ImageModel::P,
       "Not stored by this radio: Label, Tx I, Rx I, C, S, L, Beep On, Scan Wait, "
       "Look Back Time, Scan Enable Ch., Scan Speed, Priority Ch., Scan Indicator, "
       "Scan In Pri., Tx On Pri., Scan w / VT"},
      {ImageModel::S, "Not stored by this radio: Label, C"},
      {ImageModel::SW, "Not stored by this radio: Label"},
  };
  Personality uhf = vhf_personality();
  set_field(uhf.main.band_split, kBandSplitUhf);
  set_field(uhf.main.channels[0].tx_freq, "450.0000");
  set_field(uhf.main.channels[0].rx_freq, "450.0000");
  set_field(uhf.main.channels[2].tx_freq, "");
  set_field(uhf.main.channels[2].rx_freq, "");
  for (const Case& c : cases) {
    for (const Personality& p : {vhf_personality(), uhf}) {
      EXPECT_EQ(not_stored_line(model_view(c.model, p, sample_tones()).not_stored), c.line)
          << static_cast<int>(c.model) << " " << field_text(p.main.band_split);
    }
  }
}

// No radio keeps a channel's number; a read numbers the channels 1 to 16 by their places. Only a
// number that is not its place is worth saying, among what the radio does not store.
TEST(ModelView, ChannelNumbersNotInTheirPlacesAreNamedAsNotStored) {
  struct Case {
    const char* what;
    std::vector<int> numbers;  // of the channels in the record's order
    bool named;
  };
  std::vector<int> in_place(PersonalityMain::kChannelCount);
  for (int i = 0; i < PersonalityMain::kChannelCount; ++i) in_place[i] = i + 1;
  std::vector<int> reversed(in_place.rbegin(), in_place.rend());
  std::vector<int> one_pair = in_place;
  std::swap(one_pair[14], one_pair[15]);
  const Case cases[] = {
      {"1 to 16", in_place, false},
      {"16 to 1", reversed, true},
      {"the last two swapped", one_pair, true},
  };
  for (const RadioModel& row : kRadioModels) {  // every row of the model table
    const ImageModel model = row.image_model;
    for (const Case& c : cases) {
      Personality p = vhf_personality();
      for (int i = 0; i < PersonalityMain::kChannelCount; ++i) {
        p.main.channels[i].number = static_cast<std::int16_t>(c.numbers[i]);
      }
      const ModelView view = model_view(model, p, sample_tones());
      const std::string name = std::string(radio_model(model).name) + ", " + c.what;
      EXPECT_EQ(words(view.changes), std::vector<std::string>{}) << name;
      using Names = std::vector<std::string>;
      const Names first = c.named ? Names{"Channel", "Label"} : Names{"Label"};
      const std::size_t shown = std::min(first.size(), view.not_stored.size());
      EXPECT_EQ(Names(view.not_stored.begin(), view.not_stored.begin() + shown), first) << name;
      for (int i = 0; i < PersonalityMain::kChannelCount; ++i) {
        EXPECT_EQ(view.held.main.channels[i].number, i + 1) << name << ": as a read numbers them";
      }
    }
  }
}

TEST(ModelView, TheWVariantKeepsBothRastersAndTheFlags) {
  Personality p = vhf_personality();
  set_field(p.main.channels[2].tx_freq, "150.00625");
  set_field(p.main.channels[2].rx_freq, "150.00625");
  p.main.channels[2].c_flag = 1;
  const ModelView view = model_view(ImageModel::SW, p, sample_tones());
  EXPECT_EQ(words(view.changes), std::vector<std::string>{});
  EXPECT_EQ(not_stored_line(view.not_stored), "Not stored by this radio: Label");
  EXPECT_EQ(not_stored_line({}), "");
}

}  // namespace
}  // namespace personality
