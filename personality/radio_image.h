#pragma once

// The radio's memory as bare bytes (16-bit words high byte first) and the codecs that turn it
// into a personality and back, one per radio model.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "personality/personality.h"
#include "personality/tone_table.h"

namespace personality {

// 'M', 'P', 'S', and 'S' with the variant letter 'W'.
enum class ImageModel { M, P, S, SW };

// How a decoder tells the band of an image.
enum class BandTest {
  byte_112,       // byte 112 = 24 or 0: UHF, anything else VHF
  byte_115_bit_1  // byte 115 bit 1 = 0: UHF, 1: VHF
};

// Frequencies in whole units of 10 Hz, so that sums of steps are exact.
inline constexpr std::int64_t kStep5kHz = 500;
inline constexpr std::int64_t kStep6250Hz = 625;

struct ModelConstants {
  ImageModel model;
  char letter;   // 'M', 'P' or 'S'
  char variant;  // 'W' or 0
  std::size_t image_size;
  BandTest band_test;
  bool step_per_channel;  // step from the channel's bit in bitmap 144/145
  std::int64_t step_uhf;  // 10 Hz units, when not per channel
  std::int64_t step_vhf;
  int prescaler_uhf;
  int prescaler_vhf;
  int n_bits;
  int a_bits;
  std::int64_t rx_offset_uhf;  // 10 Hz units, added to the decoded receive frequency
  std::int64_t rx_offset_vhf;
  double tone_tick_us;   // Tone A/B timer tick; 0 where the radio keeps the tones as text
  bool channel_bitmaps;  // S, L and "I" bits per channel
  bool w_bitmaps;        // also C bits and step bits, and "I" bits kept by band
};

// clang-format off
inline constexpr ModelConstants kModelConstants[] = {
  // model          ltr  var  size band test                per-ch step UHF VHF  P UHF VHF  N   A  rx offset UHF  VHF         tone tick  bitmaps  W bitmaps
  {ImageModel::M,  'M', 0,   128, BandTest::byte_112,       false,     625, 500, 128, 64, 10, 7,  2'140'000,  2'140'000, 1.4467,   false,   false},
  {ImageModel::P,  'P', 0,   128, BandTest::byte_112,       false,     625, 500, 128, 64, 10, 7,  2'140'000,  2'140'000, 0.71715,  false,   false},
  {ImageModel::S,  'S', 0,   160, BandTest::byte_115_bit_1, false,     625, 500, 128, 64, 10, 7,  2'140'000,  2'140'000, 0.0,      true,    false},
  {ImageModel::SW, 'S', 'W', 160, BandTest::byte_115_bit_1, true,      0,   0,   64,  64, 11, 6,  4'500'000, -4'500'000, 0.0,      true,    true},
};
// clang-format on

constexpr const ModelConstants& model_constants(ImageModel model) {
  return kModelConstants[static_cast<int>(model)];
}

static_assert(model_constants(ImageModel::M).model == ImageModel::M &&
              model_constants(ImageModel::P).model == ImageModel::P &&
              model_constants(ImageModel::S).model == ImageModel::S &&
              model_constants(ImageModel::SW).model == ImageModel::SW);

// The model of a model letter and variant letter ("mob_port"): 'S' with 'W' is the variant, any
// other second letter is plain 'S'. Nothing for a letter that names no model.
constexpr std::optional<ImageModel> image_model_of(char letter, char variant) {
  switch (letter) {
    case 'M':
      return ImageModel::M;
    case 'P':
      return ImageModel::P;
    case 'S':
      return variant == 'W' ? ImageModel::SW : ImageModel::S;
    default:
      return std::nullopt;
  }
}

// 128 or 160.
std::size_t image_size(ImageModel model);

// Fills `p` from the image, on top of what it holds (the read-radio command clears it first).
// Bytes missing from a short image count as 0. Does not touch file_name.
void decode_image(ImageModel model, std::span<const std::uint8_t> image, const ToneTable& tones,
                  Personality& p);

// The image of `p`, image_size(model) bytes.
std::vector<std::uint8_t> encode_image(ImageModel model, const Personality& p,
                                       const ToneTable& tones);

// Reads `temp_path` (missing or short: the bytes not read are 0), decodes it into `p`, sets
// file_name to `file_name` (cut to its field) and saves the personality under `file_name`.
// Returns 1, or 0 when the personality file could not be stored (the personality stays decoded;
// the caller says so).
int decode_read_image(ImageModel model, const char* file_name, const ToneTable& tones,
                      Personality& p, const char* temp_path = "TEMPRD.MAX");

// Encodes `p` and writes the image to `temp_path` (replacing an old file). Returns 1, or 0 when
// the file cannot be created or written.
int write_encoded_image(ImageModel model, const Personality& p, const ToneTable& tones,
                        const char* temp_path = "TEMPWRT.MAX");

}  // namespace personality
