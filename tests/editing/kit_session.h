#pragma once

// The kit set up as the program sets it up, for tests of the editing forms: the help file, the
// text file and the form library of resources/, and a function list with the editing callbacks
// and a stand-in for programming the radio.

#include <gtest/gtest.h>

#include "editing/callbacks.h"
#include "kit/kit.h"
#include "kit/program_handles.h"

namespace editing_test {

// How often the editor's "Program Radio" button reached the radio commands.
inline int& write_pers_calls() {
  static int calls = 0;
  return calls;
}

inline int write_pers_stub(kit::CallContext&) {
  ++write_pers_calls();
  return 1;
}

inline constexpr kit::FunctionEntry kTestFunctions[] = {
    {"save_data", editing::save_data},
    {"cancel_data", editing::cancel_data},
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

class KitSession {
 public:
  KitSession() {
    kit::vv_init();
    kit::ProgramHandles& handles = kit::program_handles();
    handles.help_file = kit::help_mf(VARNHOLT_RESOURCES "/varnholt.hlp", 0);
    int lines = 0;
    int width = 0;
    if (kit::mf_size(VARNHOLT_RESOURCES "/varnholt.txt", &lines, &width)) {
      handles.text_file = kit::mf_def(lines, width);
      if (handles.text_file != nullptr)
        kit::mf_rd(VARNHOLT_RESOURCES "/varnholt.txt", handles.text_file);
    }
    // Every choice list and help topic the library names must exist; callbacks and members are
    // checked when a form is fetched.
    kit::LoadCheck check;
    check.text_file = handles.text_file;
    check.help_file = handles.help_file;
    handles.form_library = kit::dl_open(VARNHOLT_RESOURCES "/varnholt.vvd", &check);
    handles.function_list = kTestFunctions;
    write_pers_calls() = 0;
  }
  ~KitSession() {
    kit::ProgramHandles& handles = kit::program_handles();
    kit::dl_close(handles.form_library);
    kit::mf_free(handles.text_file);
    kit::vv_exit();  // frees the help file
    handles = kit::ProgramHandles{};
  }
  KitSession(const KitSession&) = delete;
  KitSession& operator=(const KitSession&) = delete;

  bool ready() const {
    const kit::ProgramHandles& handles = kit::program_handles();
    return handles.help_file != nullptr && handles.text_file != nullptr &&
           handles.form_library != nullptr;
  }
};

}  // namespace editing_test
