// Every image decoder on images of any length and contents. A decoded text always ends inside
// its field, and what was decoded encodes to an image of the model's size.

#include <cstdint>
#include <cstring>
#include <span>

#include "personality/radio_image.h"

namespace {

void require_texts_end_in_their_fields(const personality::Personality& p) {
  const auto* bytes = reinterpret_cast<const char*>(&p);
  for (const personality::TextFieldPlace& field : personality::personality_text_fields()) {
    if (std::memchr(bytes + field.offset, '\0', field.width) == nullptr) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace personality;
  static const ToneTable no_tones("/nonexistent/VARNHOLT.COD");
  const std::span<const std::uint8_t> image(data, size);
  for (const personality::RadioModel& row : personality::kRadioModels) {
    const ImageModel model = row.image_model;
    Personality p{};
    decode_image(model, image, no_tones, p);
    require_texts_end_in_their_fields(p);
    if (encode_image(model, p, no_tones).size() != image_size(model)) __builtin_trap();
  }
  return 0;
}
