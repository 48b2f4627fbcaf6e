#include "tests/kit/test_record.h"

#include <cstring>

#include "platform/video_cells.h"
#include "screen/toolkit.h"

namespace kit_test {

namespace {

using kit::MemberKind;

constexpr kit::Member kRecordMembers[] = {
    {"port_name", 0, 14, MemberKind::text},
    {"model", 14, 3, MemberKind::text},
    {"enabled", 17, 1, MemberKind::flag},
    {"cct", 18, 2, MemberKind::int16},
    {"rows[].name", 20, 9, MemberKind::text, 3, sizeof(TestRow)},
    {"rows[].freq", 29, 10, MemberKind::text, 3, sizeof(TestRow)},
    {"rows[].on", 39, 1, MemberKind::flag, 3, sizeof(TestRow)},
    {"note", 80, 6, MemberKind::text},
};

constexpr kit::Member kOtherMembers[] = {{"answer", 0, 2, MemberKind::text}};

int count_call(kit::CallContext&) {
  ++calls().count_calls;
  return 0;
}
int show_version(kit::CallContext&) {
  ++calls().version_calls;
  kit::vs_clr();  // draws over everything, as a command's own screen does
  return 0;
}
int quit_menu(kit::CallContext&) {
  return kit::kEndMenu;
}
int name_check(kit::CallContext& context) {
  ++calls().name_checks;
  calls().checked_texts.emplace_back(context.text != nullptr ? context.text : "(null)");
  if (calls().refusals_left > 0) {
    --calls().refusals_left;
    screen::message_box("ERROR: Bad name", screen::kErrorAttr, true);
    return kit::kRefuse;
  }
  return kit::kAccept;
}
int freq_check(kit::CallContext& context) {
  calls().checked_texts.emplace_back(context.text != nullptr ? context.text : "(null)");
  return kit::kAccept;
}
int save_record(kit::CallContext& context) {
  ++calls().save_calls;
  if (calls().save_returns_code) return kit::kAccepted;
  return kit::sfm_nextitem(kit::kAccepted, context.form);
}
int cancel_record(kit::CallContext& context) {
  return kit::sfm_nextitem(kit::kAbandoned, context.form);
}
int say_yes(kit::CallContext&) {
  ++calls().yes_calls;
  return kit::kAccepted;
}

}  // namespace

const kit::DataType kRecordType{"record", kRecordMembers, std::size(kRecordMembers)};
const kit::DataType kOtherType{"other", kOtherMembers, std::size(kOtherMembers)};
const kit::DataType* const kDataTypes[] = {&kRecordType, &kOtherType, nullptr};

// Sorted by name, as the program's list is.
const kit::FunctionEntry kFunctions[] = {
    {"cancel_record", cancel_record},
    {"count_call", count_call},
    {"freq_check", freq_check},
    {"name_check", name_check},
    {"quit_menu", quit_menu},
    {"save_record", save_record},
    {"say_yes", say_yes},
    {"show_version", show_version},
    {nullptr, nullptr},
};

Calls& calls() {
  static Calls state;
  return state;
}

std::string data_path(const char* file) {
  return std::string(KIT_TEST_DATA) + "/" + file;
}

KitFixture::KitFixture() {
  calls() = Calls{};
  kit::vv_init();
  kit::vs_clr();
  int lines = 0;
  int width = 0;
  const std::string help_file = data_path("test.hlp");
  if (kit::mf_size(help_file.c_str(), &lines, &width))
    help = kit::help_mf(help_file.c_str(), lines);
  const std::string text_file = data_path("test.txt");
  if (kit::mf_size(text_file.c_str(), &lines, &width)) {
    text = kit::mf_def(lines, width);
    kit::mf_rd(text_file.c_str(), text);
  }
  const kit::LoadCheck check{kFunctions, kDataTypes, text, help};
  library = kit::dl_open(data_path("test.vvd").c_str(), &check);
}

KitFixture::~KitFixture() {
  kit::dl_close(library);
  kit::mf_free(text);
  kit::mf_free(help);
  kit::vv_exit();
}

}  // namespace kit_test
