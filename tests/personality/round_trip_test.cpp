// Properties over whole value ranges, for every row of the model table: what the editor accepts
// and an image can hold comes back from the radio as it was programmed.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>

#include "image_cases.h"
#include "personality/radio_image.h"
#include "personality/radio_model.h"

namespace personality {
namespace {

using personality_test::FieldReader;
using personality_test::model_name;
using personality_test::text;

// Every row of the model table.
constexpr auto kModels = [] {
  std::array<ImageModel, std::size(kRadioModels)> models{};
  for (std::size_t i = 0; i < models.size(); ++i) models[i] = kRadioModels[i].image_model;
  return models;
}();

// A frequency band of the radios and the frequency rule, in units of 10 Hz.
struct Band {
  const char* band_split;
  std::int64_t low;
  std::int64_t high;
};
const Band kVhf{kBandSplitVhf, 13'600'000, 17'400'000};
const Band kUhf{kBandSplitUhf, 40'000'000, 52'000'000};

// The rasters a model holds in a band: one per band, or both on 'S'+'W'.
std::vector<std::int64_t> rasters(ImageModel model, const Band& band) {
  if (model == ImageModel::SW) return {kStep5kHz, kStep6250Hz};
  return {&band == &kUhf ? kStep6250Hz : kStep5kHz};
}

// The text a frequency is shown as: four decimals, five where 6.25 kHz needs them.
std::string frequency_text(std::int64_t units) {
  char buffer[32];
  if (units % 10 == 0) {
    std::snprintf(buffer, sizeof buffer, "%8lld.%04lld", static_cast<long long>(units / 100000),
                  static_cast<long long>(units % 100000 / 10));
  } else {
    std::snprintf(buffer, sizeof buffer, "%lld.%05lld", static_cast<long long>(units / 100000),
                  static_cast<long long>(units % 100000));
  }
  std::string shown = buffer;
  shown.erase(0, shown.find_first_not_of(' '));
  return shown.size() < 8 ? std::string(8 - shown.size(), ' ') + shown : shown;
}

Personality programmed_back(ImageModel model, const Personality& p, const ToneTable& tones) {
  Personality back{};
  decode_image(model, encode_image(model, p, tones), tones, back);
  return back;
}

TEST(RoundTrip, EveryAcceptedFrequencyOnTheModelsRasterComesBackAsTyped) {
  const ToneTable no_tones("NO_SUCH_TABLE.COD");  // tones play no part here
  long checked = 0;
  for (ImageModel model : kModels) {
    for (const Band* band : {&kVhf, &kUhf}) {
      for (std::int64_t step : rasters(model, *band)) {
        std::vector<std::string> batch;
        auto check_batch = [&] {
          Personality p{};
          personality_reset(p, "F.vhx", band->band_split);
          for (std::size_t i = 0; i < batch.size(); ++i) {
            set_field(p.main.channels[i].rx_freq, batch[i]);
            set_field(p.main.channels[i].tx_freq, batch[i]);
          }
          const Personality back = programmed_back(model, p, no_tones);
          for (std::size_t i = 0; i < batch.size(); ++i) {
            ASSERT_EQ(text(back.main.channels[i].rx_freq), batch[i]) << model_name(model) << " rx";
            ASSERT_EQ(text(back.main.channels[i].tx_freq), batch[i]) << model_name(model) << " tx";
          }
          checked += static_cast<long>(2 * batch.size());
          batch.clear();
        };
        for (std::int64_t units = (band->low + step - 1) / step * step; units <= band->high;
             units += step) {
          batch.push_back(frequency_text(units));
          if (batch.size() == 16) check_batch();
        }
        if (!batch.empty()) check_batch();
      }
    }
  }
  std::printf("frequencies checked (receive and transmit): %ld\n", checked);
}

TEST(RoundTrip, OneRasterModelsProgramTheOtherRasterOnTheStepBelow) {
  const ToneTable no_tones("NO_SUCH_TABLE.COD");
  Personality p{};
  personality_reset(p, "F.vhx", kBandSplitVhf);
  set_field(p.main.channels[0].tx_freq, "150.00625");
  for (ImageModel model : {ImageModel::M, ImageModel::P, ImageModel::S}) {
    EXPECT_EQ(text(programmed_back(model, p, no_tones).main.channels[0].tx_freq), "150.0050");
  }
  EXPECT_EQ(text(programmed_back(ImageModel::SW, p, no_tones).main.channels[0].tx_freq),
            "150.00625");
}

// Tone A and B of 'M' and 'P' are timer counts; the tones the editor takes must read back.
TEST(RoundTrip, EveryToneFrom55To260ComesBackOnMAndP) {
  const ToneTable no_tones("NO_SUCH_TABLE.COD");
  long checked = 0;
  for (ImageModel model : {ImageModel::M, ImageModel::P}) {
    for (int tenths = 550; tenths <= 2600; ++tenths) {
      char tone[8];
      std::snprintf(tone, sizeof tone, "%4.1f", tenths / 10.0);
      Personality p{};
      personality_reset(p, "T.vhx", kBandSplitVhf);
      set_field(p.tones.tone_a, tone);
      set_field(p.tones.tone_b, tone);
      const Personality back = programmed_back(model, p, no_tones);
      ASSERT_EQ(text(back.tones.tone_a), tone) << model_name(model);
      ASSERT_EQ(text(back.tones.tone_b), tone) << model_name(model);
      checked += 2;
    }
  }
  std::printf("tones checked: %ld\n", checked);
}

// One option of a model and every value of it that the image holds, as the decoder shows it.
struct Option {
  const char* name;
  std::function<void(Personality&, const std::string&)> set;
  FieldReader get;
  std::vector<std::string> values;
};

std::vector<std::string> whole_numbers(const char* format, int from, int to, int step) {
  std::vector<std::string> values;
  for (int v = from; v <= to; v += step) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, v);
    values.push_back(buffer);
  }
  return values;
}

std::vector<std::string> decimals(const char* format, int from_hundredths, int to_hundredths,
                                  int step) {
  std::vector<std::string> values;
  for (int v = from_hundredths; v <= to_hundredths; v += step) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, v / 100.0);
    values.push_back(buffer);
  }
  return values;
}

std::vector<std::string> with(std::vector<std::string> values, const std::string& extra) {
  values.insert(values.begin(), extra);
  return values;
}

const std::vector<std::string> kFlag = {"0", "1"};

#define TEXT_OPTION(field, values)                                                        \
  Option {                                                                                \
#field, [](Personality & p,                                                           \
               const std::string& v) { set_field(p.field, v); }, PERS_TEXT(field), values \
  }
#define NUMBER_OPTION(field, values)                                                               \
  Option {                                                                                         \
#field,                                                                                        \
        [](Personality & p,                                                                        \
           const std::string&                                                                      \
               v) { p.field = static_cast<decltype(p.field)>(std::stoi(v)); }, PERS_NUMBER(field), \
                                                                            values                 \
  }

std::vector<Option> options_of(ImageModel model) {
  const std::vector<std::string> cct = whole_numbers("%d", 0, 2550, 10);
  std::vector<Option> options = {
      NUMBER_OPTION(main.cct, cct),
      NUMBER_OPTION(main.mk_idle, kFlag),
      NUMBER_OPTION(main.tx_hang, kFlag),
      NUMBER_OPTION(main.tx_lock, kFlag),
  };
  switch (model) {
    case ImageModel::M:
      options.push_back(TEXT_OPTION(scan.scan_speed, whole_numbers("%4d", 250, 4000, 250)));
      options.push_back(TEXT_OPTION(scan.scan_wait, decimals("%3.1f", 50, 800, 50)));
      options.push_back(TEXT_OPTION(scan.look_back, decimals("%4.2f", 25, 400, 25)));
      break;
    case ImageModel::P:
      options.push_back(NUMBER_OPTION(main.monitor_inhibit, kFlag));
      options.push_back(NUMBER_OPTION(power.power_save, kFlag));
      options.push_back(TEXT_OPTION(power.rx_on_time, whole_numbers("%3d", 130, 200, 10)));
      options.push_back(TEXT_OPTION(power.ps_delay, whole_numbers("%1d", 1, 8, 1)));
      options.push_back(TEXT_OPTION(power.rx_off_time, whole_numbers("%4d", 100, 9950, 50)));
      break;
    case ImageModel::S:
    case ImageModel::SW: {
      options.push_back(NUMBER_OPTION(main.monitor_inhibit, kFlag));
      options.push_back(NUMBER_OPTION(main.beep_on, kFlag));
      options.push_back(NUMBER_OPTION(power.power_save, kFlag));
      options.push_back(TEXT_OPTION(power.rx_on_time, whole_numbers("%3d", 50, 200, 10)));
      options.push_back(TEXT_OPTION(power.ps_delay, whole_numbers("%1d", 1, 8, 1)));
      options.push_back(TEXT_OPTION(power.rx_off_time, whole_numbers("%4d", 100, 9950, 50)));
      options.push_back(TEXT_OPTION(scan.scan_wait, whole_numbers("%2d", 0, 15, 1)));
      options.push_back(TEXT_OPTION(scan.look_back, whole_numbers("%1d", 0, 15, 1)));
      options.push_back(TEXT_OPTION(scan.scan_speed, whole_numbers("%4d", 10, 2560, 10)));
      options.push_back(
          TEXT_OPTION(scan.scan_enable_ch, with(whole_numbers("%2d", 1, 16, 1), "0")));
      options.push_back(TEXT_OPTION(scan.priority_ch, with(whole_numbers("%2d", 1, 16, 1), "0")));
      options.push_back(NUMBER_OPTION(scan.scan_indicator, kFlag));
      options.push_back(NUMBER_OPTION(scan.scan_in_pri, kFlag));
      options.push_back(NUMBER_OPTION(scan.tx_on_pri, kFlag));
      options.push_back(NUMBER_OPTION(scan.scan_with_vt, kFlag));
      const std::vector<std::string> tones = with(decimals("%5.1f", 5500, 26000, 10), "  0.0");
      options.push_back(TEXT_OPTION(tones.tone_a, tones));
      options.push_back(TEXT_OPTION(tones.tone_b, tones));
      break;
    }
    default: {  // a row of the model table that this list does not know yet
      const auto row = std::ranges::find(kRadioModels, model, &RadioModel::image_model);
      ADD_FAILURE() << "model " << row->name
                    << ": no option values of its image in options_of (round_trip_test.cpp)";
      break;
    }
  }
  return options;
}

TEST(RoundTrip, EveryOptionValueTheImageHoldsComesBack) {
  const ToneTable no_tones("NO_SUCH_TABLE.COD");
  long checked = 0;
  for (ImageModel model : kModels) {
    for (const Option& option : options_of(model)) {
      for (const std::string& value : option.values) {
        Personality p{};
        personality_reset(p, "O.vhx", kBandSplitVhf);
        option.set(p, value);
        const Personality back = programmed_back(model, p, no_tones);
        ASSERT_EQ(option.get(back), value) << model_name(model) << " " << option.name;
        ++checked;
      }
    }
  }
  std::printf("option values checked: %ld\n", checked);
}

// A personality the editor could hold for this model and band, every value picked at random
// from what the image keeps.
Personality random_personality(ImageModel model, const Band& band, std::mt19937& random,
                               const std::vector<std::string>& tone_texts) {
  auto pick = [&random](const auto& values) {
    return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
  };
  auto chance = [&random](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
  };
  const std::vector<std::int64_t> steps = rasters(model, band);
  auto frequency = [&] {
    const std::int64_t step = pick(steps);
    const std::int64_t first = (band.low + step - 1) / step;
    return frequency_text(
        step * std::uniform_int_distribution<std::int64_t>(first, band.high / step)(random));
  };

  Personality p{};
  personality_reset(p, "R.vhx", band.band_split);
  for (int i = 0; i < PersonalityMain::kChannelCount; ++i) {
    Channel& channel = p.main.channels[i];
    // On an 'S'+'W' in the UHF band, channels before the first UHF frequency read back with
    // their "I" flags inverted (tested on its own), so the first channel is never empty here.
    const bool first_uhf_sw = i == 0 && model == ImageModel::SW && &band == &kUhf;
    // Both frequencies on one raster where the model keeps one step per channel.
    const std::int64_t step = pick(steps);
    const std::int64_t first = (band.low + step - 1) / step;
    auto on_step = [&] {
      return frequency_text(
          step * std::uniform_int_distribution<std::int64_t>(first, band.high / step)(random));
    };
    if (first_uhf_sw || chance(80)) set_field(channel.rx_freq, on_step());
    if (chance(80)) set_field(channel.tx_freq, model == ImageModel::SW ? on_step() : frequency());
    set_field(channel.rx_vt, pick(tone_texts));
    set_field(channel.tx_vt, pick(tone_texts));
    channel.tx_i_flag = chance(50);
    channel.rx_i_flag = chance(50);
    channel.c_flag = chance(50);
    channel.s_flag = chance(50);
    channel.l_flag = chance(50);
  }
  for (const Option& option : options_of(model)) option.set(p, pick(option.values));
  if (model == ImageModel::M || model == ImageModel::P) {
    const std::vector<std::string> tones = with(decimals("%4.1f", 5500, 26000, 10), "0.0");
    set_field(p.tones.tone_a, pick(tones));
    set_field(p.tones.tone_b, pick(tones));
  }
  return p;
}

TEST(RoundTrip, AnImageTheEncoderMadeSurvivesDecodeAndEncode) {
  const ToneTable tones(VARNHOLT_SAMPLE_TONE_TABLE, ToneLookup::cached);
  std::vector<std::string> tone_texts;
  for (int code = 0; code <= 50; ++code) {
    char text_of_code[kToneTextWidth];
    tones.tone_text_of(code, text_of_code);
    tone_texts.push_back(text_of_code);
  }

  std::mt19937 random(20240601);
  long checked = 0;
  for (ImageModel model : kModels) {
    for (const Band* band : {&kVhf, &kUhf}) {
      for (int round = 0; round < 100; ++round) {
        const Personality p = random_personality(model, *band, random, tone_texts);
        const std::vector<std::uint8_t> image = encode_image(model, p, tones);
        Personality back{};
        decode_image(model, image, tones, back);
        ASSERT_EQ(encode_image(model, back, tones), image)
            << model_name(model) << " " << band->band_split << " round " << round;
        ++checked;
      }
    }
  }
  std::printf("images checked: %ld\n", checked);
}

}  // namespace
}  // namespace personality
