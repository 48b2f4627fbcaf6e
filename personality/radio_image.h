#pragma once

// The radio's memory as bare bytes (16-bit words high byte first) and the codecs that turn it
// into a personality and back, for every radio model of the model record.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "personality/personality.h"
#include "personality/radio_model.h"
#include "personality/tone_table.h"

namespace personality {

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
