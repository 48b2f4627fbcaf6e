// The personality file reader on files of any length and contents: every text it leaves ends
// inside its field, and every encoder takes what it read (any byte in any other field).

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "personality/personality.h"
#include "personality/radio_image.h"

namespace {

const std::string& scratch_path() {
  static const std::string path = "/tmp/fuzz_personality_" + std::to_string(::getpid()) + ".vhx";
  return path;
}

template <std::size_t N>
void require_nul(const char (&field)[N]) {
  if (std::memchr(field, '\0', N) == nullptr) __builtin_trap();
}

void require_texts_end_in_their_fields(const personality::Personality& p) {
  require_nul(p.main.file_name);
  require_nul(p.main.band_split);
  for (const personality::Channel& channel : p.main.channels) {
    require_nul(channel.label);
    require_nul(channel.tx_freq);
    require_nul(channel.tx_vt);
    require_nul(channel.rx_freq);
    require_nul(channel.rx_vt);
  }
  require_nul(p.scan.scan_wait);
  require_nul(p.scan.look_back);
  require_nul(p.scan.scan_enable_ch);
  require_nul(p.scan.scan_speed);
  require_nul(p.scan.priority_ch);
  require_nul(p.power.rx_on_time);
  require_nul(p.power.rx_off_time);
  require_nul(p.power.ps_delay);
  require_nul(p.tones.tone_a);
  require_nul(p.tones.tone_b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace personality;
  const std::string& path = scratch_path();
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  static const ToneTable no_tones("/nonexistent/VARNHOLT.COD");
  for (LoadPreparation preparation : {LoadPreparation::editor, LoadPreparation::report}) {
    Personality p;
    std::memset(&p, 0x5A, sizeof p);
    personality_load(p, path.c_str(), preparation, "136 - 174 Mhz");
    require_texts_end_in_their_fields(p);
    for (const personality::RadioModel& row : personality::kRadioModels) {
      const ImageModel model = row.image_model;
      if (encode_image(model, p, no_tones).size() != image_size(model)) __builtin_trap();
    }
  }
  (void)personality_file_version(path.c_str());
  std::remove(path.c_str());
  return 0;
}
