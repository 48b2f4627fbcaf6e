// Every image decoder on images of any length and contents. A decoded text always ends inside
// its field, and what was decoded encodes to an image of the model's size.

#include <cstdint>
#include <cstring>
#include <span>

#include "personality/radio_image.h"

namespace {

template <std::size_t N>
void require_nul(const char (&field)[N]) {
  if (std::memchr(field, '\0', N) == nullptr) __builtin_trap();
}

void require_texts_end_in_their_fields(const personality::Personality& p) {
  for (const personality::Channel& channel : p.main.channels) {
    require_nul(channel.label);
    require_nul(channel.tx_freq);
    require_nul(channel.tx_vt);
    require_nul(channel.rx_freq);
    require_nul(channel.rx_vt);
  }
  require_nul(p.main.band_split);
  require_nul(p.scan.scan_wait);
  require_nul(p.scan.look_back);
  require_nul(p.scan.scan_speed);
  require_nul(p.power.rx_on_time);
  require_nul(p.power.rx_off_time);
  require_nul(p.power.ps_delay);
  require_nul(p.tones.tone_a);
  require_nul(p.tones.tone_b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace personality;
  static const ToneTable no_tones("/nonexistent/VARNHOLT.COD");
  const std::span<const std::uint8_t> image(data, size);
  for (ImageModel model : {ImageModel::M, ImageModel::P, ImageModel::S, ImageModel::SW}) {
    Personality p{};
    decode_image(model, image, no_tones, p);
    require_texts_end_in_their_fields(p);
    if (encode_image(model, p, no_tones).size() != image_size(model)) __builtin_trap();
  }
  return 0;
}
