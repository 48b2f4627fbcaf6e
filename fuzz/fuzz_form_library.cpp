// Feeds the form library loader arbitrary bytes: it must load or refuse, never crash. Whatever
// loads is fetched and drawn (forms and windows run once against the null console, which
// answers Esc).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kit/kit.h"
#include "kit/library.h"

namespace {

struct Area {
  char text[16];
  std::uint8_t flag;
  std::uint8_t number[2];
  char rows[4][8];
};

constexpr kit::Member kMembers[] = {
    {"text", 0, 16, kit::MemberKind::text},
    {"flag", 16, 1, kit::MemberKind::flag},
    {"number", 17, 2, kit::MemberKind::int16},
    {"rows[]", 19, 8, kit::MemberKind::text, 4, 8},
};
const kit::DataType kType{"area", kMembers, std::size(kMembers)};
const kit::DataType* const kTypes[] = {&kType, nullptr};

// Passes every check and ends every form it is bound to, so that no input can keep a form
// running against the null console.
int accept(kit::CallContext&) {
  return kit::kAbandoned;
}
const kit::FunctionEntry kFunctions[] = {{"accept", accept}, {nullptr, nullptr}};

kit::MemoryFile* text_file() {
  static kit::MemoryFile* file = [] {
    kit::MemoryFile* made = kit::mf_def(16, 40);
    kit::mf_rd_text("[list]\nONE\nT | TWO\n", made);
    return made;
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kit::LoadCheck check{kFunctions, kTypes, text_file(), nullptr};
  // Every other input goes in unchecked, so that the fetch checks are reached too.
  kit::Library* library = kit::dl_open_text(text, "fuzz.vvd", size % 2 == 0 ? &check : nullptr);
  if (library == nullptr) return 0;
  Area area{};
  for (const auto& [name, form] : library->forms) {
    kit::Form* fetched =
        kit::dl_fmget(name.c_str(), kit::DataArea{&area, &kType}, kFunctions, text_file(), library);
    if (fetched != nullptr) kit::fm_proc(0, fetched);
    kit::fm_free(fetched);
  }
  for (const auto& [name, window] : library->windows) {
    kit::Window* fetched = kit::dl_wnget(name.c_str(), kFunctions, library);
    if (fetched != nullptr) kit::wn_proc(fetched);
    kit::wn_free(fetched);
  }
  for (const auto& [name, menu] : library->menus) {
    kit::fm_free(kit::dl_mnget(name.c_str(), 1, kFunctions, nullptr, library));
  }
  kit::dl_close(library);
  return 0;
}
