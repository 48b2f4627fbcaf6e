#include "shell/setup_members.h"

#include <cstddef>
#include <iterator>

#include "shell/setup_record.h"

namespace shell {
namespace {

#define SETUP_TEXT(field)                                                                   \
  kit::Member {                                                                             \
#field, offsetof(SetupRecord, field), sizeof(SetupRecord::field), kit::MemberKind::text \
  }

const kit::Member kSetupMembers[] = {
    SETUP_TEXT(model_name),  SETUP_TEXT(band_split), SETUP_TEXT(free_text_1),
    SETUP_TEXT(free_text_2), SETUP_TEXT(port_name),  SETUP_TEXT(printer_device),
};

#undef SETUP_TEXT

}  // namespace

const kit::DataType& setup_record_type() {
  static const kit::DataType type{"setup", kSetupMembers, std::size(kSetupMembers)};
  return type;
}

}  // namespace shell
