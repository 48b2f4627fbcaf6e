// The setup reader on varnholt.cfg of any length and contents: the record it leaves has every
// text ended inside its field, and the port choice of its port name is one of the port table.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "radiolink/link_port.h"
#include "radiolink/radio_commands.h"
#include "shell/setup_record.h"

namespace {

const std::string& scratch_path() {
  static const std::string path = "/tmp/fuzz_setup_" + std::to_string(::getpid()) + ".cfg";
  return path;
}

template <std::size_t N>
void require_nul(const char (&field)[N]) {
  if (std::memchr(field, '\0', N) == nullptr) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (std::FILE* file = std::fopen(scratch_path().c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  shell::SetupRecord setup;
  std::memset(&setup, 0xA5, sizeof setup);
  shell::setup_read(setup, scratch_path().c_str());
  std::remove(scratch_path().c_str());
  require_nul(setup.model_name);
  require_nul(setup.band_split);
  require_nul(setup.free_text_1);
  require_nul(setup.free_text_2);
  require_nul(setup.port_name);
  require_nul(setup.printer_device);
  const int choice = radiolink::port_choice_of(setup.port_name);
  // A choice of the port table: the DOS names, PARPORT0 to PARPORT3 and FT232H.
  if (choice < 1 || choice > static_cast<int>(std::size(radiolink::kPortAddresses)))
    __builtin_trap();
  return 0;
}
