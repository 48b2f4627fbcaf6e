#include "shell/setup_members.h"

#include "kit/member_table.h"
#include "shell/setup_record.h"

namespace shell {
namespace {

constexpr kit::Member kSetupMembers[] = {
    KIT_MEMBER(SetupRecord, model_name, text),  KIT_MEMBER(SetupRecord, band_split, text),
    KIT_MEMBER(SetupRecord, free_text_1, text), KIT_MEMBER(SetupRecord, free_text_2, text),
    KIT_MEMBER(SetupRecord, port_name, text),   KIT_MEMBER(SetupRecord, printer_device, text),
};

}  // namespace

const kit::DataType& setup_record_type() {
  static const kit::DataType type = kit::data_type("setup", kSetupMembers);
  return type;
}

}  // namespace shell
