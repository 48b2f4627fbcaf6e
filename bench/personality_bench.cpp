// Decoding and encoding a full radio image of each model of the model table, with the tone code
// table read from disk for every lookup (as the radio commands use it) and from the cache.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <vector>

#include "personality/radio_image.h"
#include "personality/radio_model.h"
#include "personality/text_field.h"

namespace {

using personality::ImageModel;
using personality::Personality;
using personality::ToneLookup;
using personality::ToneTable;

// The row of the model table a benchmark runs on.
const personality::RadioModel& row_of(const benchmark::State& state) {
  return personality::kRadioModels[state.range(0)];
}

// Every row of the model table, and the table from disk or cached.
const std::vector<std::vector<std::int64_t>> kEveryRowBothTables = {
    benchmark::CreateDenseRange(0, std::size(personality::kRadioModels) - 1, 1), {0, 1}};

// Sixteen programmed channels with tones, as a busy radio holds them.
Personality busy_personality(ImageModel model) {
  Personality p{};
  const bool uhf = model == ImageModel::P || model == ImageModel::SW;
  personality::personality_reset(p, "BENCH.vhx",
                                 uhf ? personality::kBandSplitUhf : personality::kBandSplitVhf);
  const char* tones[] = {" 67.0", "100.0", "151.4", "254.1"};
  for (int i = 0; i < personality::PersonalityMain::kChannelCount; ++i) {
    char frequency[16];
    std::snprintf(frequency, sizeof frequency, "%8.4f", (uhf ? 450.0 : 150.0) + 0.0125 * i);
    personality::set_field(p.main.channels[i].rx_freq, frequency);
    personality::set_field(p.main.channels[i].tx_freq, frequency);
    personality::set_field(p.main.channels[i].rx_vt, tones[i % 4]);
    personality::set_field(p.main.channels[i].tx_vt, tones[(i + 1) % 4]);
  }
  personality::set_field(p.tones.tone_a, "100.0");
  return p;
}

ToneTable table_for(const benchmark::State& state) {
  return ToneTable(VARNHOLT_SAMPLE_TONE_TABLE,
                   state.range(1) != 0 ? ToneLookup::cached : ToneLookup::per_lookup);
}

void label(benchmark::State& state) {
  state.SetLabel(std::string(row_of(state).name) +
                 (state.range(1) != 0 ? " cached table" : " table from disk"));
}

void BM_DecodeImage(benchmark::State& state) {
  const ImageModel model = row_of(state).image_model;
  const ToneTable tones = table_for(state);
  const std::vector<std::uint8_t> image =
      personality::encode_image(model, busy_personality(model), tones);
  for (auto _ : state) {
    Personality p{};
    personality::decode_image(model, image, tones, p);
    benchmark::DoNotOptimize(p);
  }
  label(state);
}

void BM_EncodeImage(benchmark::State& state) {
  const ImageModel model = row_of(state).image_model;
  const ToneTable tones = table_for(state);
  const Personality p = busy_personality(model);
  for (auto _ : state) {
    std::vector<std::uint8_t> image = personality::encode_image(model, p, tones);
    benchmark::DoNotOptimize(image.data());
  }
  label(state);
}

BENCHMARK(BM_DecodeImage)->ArgsProduct(kEveryRowBothTables);
BENCHMARK(BM_EncodeImage)->ArgsProduct(kEveryRowBothTables);

}  // namespace
