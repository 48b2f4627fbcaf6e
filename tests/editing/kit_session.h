#pragma once

// The kit set up as the program sets it up, for tests of the editing forms: the help file, the
// text file and the form library of resources/, and a function list with the editing callbacks
// and a stand-in for programming the radio.

#include <gtest/gtest.h>

#include <string>

#include "editing/callbacks.h"
#include "editing/chirp_csv.h"
#include "kit/kit.h"
#include "tests/support/program_kit.h"

namespace editing_test {

using test_support::KitResources;

// How often the editor's "Program Radio" button reached the radio commands.
inline int& write_pers_calls() {
  static int calls = 0;
  return calls;
}

inline int write_pers_stub(kit::CallContext&) {
  ++write_pers_calls();
  return 1;
}

// The shell's answers to a Y/N question: Y ends the question accepted, N abandoned.
inline int yes_stub(kit::CallContext&) {
  return kit::kAccepted;
}
inline int no_stub(kit::CallContext&) {
  return kit::kAbandoned;
}

inline std::string resource_path(const char* name);

// The editor's Import CSV as the shell calls it, with the sample tone code table of resources/.
inline int import_csv_with_sample_tones(kit::CallContext& call) {
  const personality::ToneTable tones(resource_path("VARNHOLT.COD"), personality::ToneLookup::once);
  return editing::import_csv(call, editing::tone_texts(tones));
}

inline constexpr kit::FunctionEntry kTestFunctions[] = {
    {"save_data", editing::save_data},
    {"cancel_data", editing::cancel_data},
    {"copy_channel", editing::copy_channel},
    {"put_channel", editing::put_channel},
    {"clear_channel", editing::clear_channel},
    {"import_csv", import_csv_with_sample_tones},
    {"affirmative", yes_stub},
    {"negative", no_stub},
    {"scan_option_scr", editing::scan_option_scr},
    {"power_opt_scr", editing::power_opt_scr},
    {"veil_tone_scr", editing::veil_tone_scr},
    {"write_pers", write_pers_stub},
    {"name_validate", kit::field_check<editing::name_validate>},
    {"scan_wait_val", kit::field_check<editing::scan_wait_val>},
    {"scan_delay_val", kit::field_check<editing::scan_delay_val>},
    {"look_back_val", kit::field_check<editing::look_back_val>},
    {"ps_delay_val", kit::field_check<editing::ps_delay_val>},
    {"ps_on_val", kit::field_check<editing::ps_on_val>},
    {"ps_off_val", kit::field_check<editing::ps_off_val>},
    {"tone_val", kit::field_check<editing::tone_val>},
    {"tx_validate", kit::field_check<editing::tx_validate>},
    {"rx_validate", kit::field_check<editing::rx_validate>},
    {nullptr, nullptr},
};

inline std::string resource_path(const char* name) {
  return std::string(VARNHOLT_RESOURCES) + "/" + name;
}

// Every choice list and help topic the library names must exist; callbacks and members are
// checked when a form is fetched.
class KitSession : public test_support::ProgramKit {
 public:
  KitSession() : ProgramKit(KitResources{resource_path, kTestFunctions, nullptr, nullptr}) {
    write_pers_calls() = 0;
  }
};

}  // namespace editing_test
