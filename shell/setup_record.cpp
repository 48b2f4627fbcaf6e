#include "shell/setup_record.h"

#include <cstdint>
#include <cstring>
#include <span>

#include "files/read_file.h"
#include "files/replace_file.h"
#include "personality/personality.h"
#include "personality/text_field.h"

namespace shell {

SetupRecord& the_setup() {
  static SetupRecord setup{};
  return setup;
}

void setup_defaults(SetupRecord& setup) {
  setup = SetupRecord{};
  personality::set_field(setup.model_name, "MODERN");
  personality::set_field(setup.band_split, personality::kBandSplitVhf);
  personality::set_field(setup.port_name, "STANDARD LPT1");
  personality::set_field(setup.printer_device, "LPT2");
}

void setup_read(SetupRecord& setup, const char* path) {
  auto start = files::read_file_start(path, sizeof(SetupRecord), files::Links::refuse);
  if (!start || start->bytes.size() < sizeof(SetupRecord)) {
    setup_defaults(setup);
    return;
  }
  std::memcpy(&setup, start->bytes.data(), sizeof(SetupRecord));
  setup.model_name[sizeof setup.model_name - 1] = '\0';
  setup.band_split[sizeof setup.band_split - 1] = '\0';
  setup.free_text_1[sizeof setup.free_text_1 - 1] = '\0';
  setup.free_text_2[sizeof setup.free_text_2 - 1] = '\0';
  setup.port_name[sizeof setup.port_name - 1] = '\0';
  setup.printer_device[sizeof setup.printer_device - 1] = '\0';
}

bool setup_write(const SetupRecord& setup, const char* path) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&setup);
  return files::replace_file(path, std::span<const std::uint8_t>(bytes, sizeof(SetupRecord)));
}

}  // namespace shell
