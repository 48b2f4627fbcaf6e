#pragma once

// The table of golden images: one for every row of the model table and each band. A new model
// row needs its two images here (and their bytes in a file of their own beside model_m.h);
// the tests that walk the model table name the row that has none.

#include <cstring>

#include "model_m.h"
#include "model_p.h"
#include "model_s.h"

namespace golden {

inline const GoldenImage* const kGoldenImages[] = {
    &kGoldenMUhf, &kGoldenMVhf, &kGoldenPUhf,  &kGoldenPVhf,
    &kGoldenSUhf, &kGoldenSVhf, &kGoldenSwUhf, &kGoldenSwVhf,
};

// The bands every model is worked in, by their band splits.
inline constexpr const char* kBandSplits[] = {personality::kBandSplitUhf,
                                              personality::kBandSplitVhf};

// "UHF" or "VHF", for the messages of the walk.
inline const char* band_name(const char* band_split) {
  return std::strcmp(band_split, personality::kBandSplitUhf) == 0 ? "UHF" : "VHF";
}

// The golden image of the model in the band, or null when the table has none.
inline const GoldenImage* golden_image_of(personality::ImageModel model, const char* band_split) {
  for (const GoldenImage* g : kGoldenImages) {
    if (g->model == model && std::strcmp(g->band_split, band_split) == 0) return g;
  }
  return nullptr;
}

}  // namespace golden
