// The personality file reader on files of any length and contents, then every encoder on what
// it read (a file may leave any byte in any field).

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace personality;
  const std::string& path = scratch_path();
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  static const ToneTable no_tones("/nonexistent/VARNHOLT.COD");
  for (LoadPreparation preparation :
       {LoadPreparation::editor, LoadPreparation::report, LoadPreparation::program_file}) {
    Personality p;
    std::memset(&p, 0x5A, sizeof p);
    personality_load(p, path.c_str(), preparation, "136 - 174 Mhz");
    for (ImageModel model : {ImageModel::M, ImageModel::P, ImageModel::S, ImageModel::SW}) {
      if (encode_image(model, p, no_tones).size() != image_size(model)) __builtin_trap();
    }
  }
  (void)personality_file_version(path.c_str());
  std::remove(path.c_str());
  return 0;
}
