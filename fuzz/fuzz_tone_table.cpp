// The tone code table reader on files of any contents: every code gives a text of at most five
// characters, and lookups never read past their buffers.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "personality/tone_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace personality;
  static const std::string path = "/tmp/fuzz_tone_table_" + std::to_string(::getpid()) + ".COD";
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  for (ToneLookup lookup : {ToneLookup::per_lookup, ToneLookup::cached}) {
    const ToneTable tones(path, lookup);
    for (int code = -1; code <= 128; code += 43) {
      char text[kToneTextWidth];
      std::memset(text, 'x', sizeof text);
      tones.tone_text_of(code, text);
      if (text[kToneTextWidth - 1] != '\0') __builtin_trap();
      const int found = tones.tone_code_of(text);
      if (found < 0) __builtin_trap();
    }
  }
  std::remove(path.c_str());
  return 0;
}
