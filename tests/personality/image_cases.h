#pragma once

// Helpers for image test tables: images given as (offset, byte) pairs, and personality fields
// named by a reader.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "personality/personality.h"
#include "personality/radio_image.h"
#include "personality/text_field.h"

namespace personality_test {

using Bytes = std::vector<std::pair<std::size_t, std::uint8_t>>;
using FieldReader = std::function<std::string(const personality::Personality&)>;

inline std::vector<std::uint8_t> image_of(personality::ImageModel model, const Bytes& bytes) {
  std::vector<std::uint8_t> image(personality::image_size(model), 0);
  for (const auto& [offset, value] : bytes) image[offset] = value;
  return image;
}

inline const char* model_name(personality::ImageModel model) {
  return personality::radio_model(model).name;
}

template <std::size_t N>
std::string text(const char (&field)[N]) {
  return std::string(personality::field_text(field));
}

// Field readers for the tables.
#define PERS_TEXT(expr) [](const personality::Personality& p) { return text(p.expr); }
#define PERS_NUMBER(expr) \
  [](const personality::Personality& p) { return std::to_string(static_cast<int>(p.expr)); }

}  // namespace personality_test
