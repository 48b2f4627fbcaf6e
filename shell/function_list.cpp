#include "shell/function_list.h"

#include <string_view>

#include "editing/callbacks.h"
#include "editing/channel_editor.h"
#include "editing/chirp_csv.h"
#include "editing/print_command.h"
#include "personality/tone_table.h"
#include "radiolink/radio_commands.h"
#include "shell/compare_screen.h"
#include "shell/file_commands.h"
#include "shell/log_command.h"
#include "shell/resources.h"
#include "shell/restore_command.h"
#include "shell/settings.h"
#include "shell/settings_form.h"
#include "shell/setup_record.h"
#include "shell/shell_callbacks.h"
#include "shell/simulation.h"
#include "shell/test_connection.h"

namespace shell {
namespace {

using kit::CallContext;

// The radio commands read the port from the setup, the tone code table from the working
// directory (or the installed sample when it has none) and the programming steps' settings.
template <int (*command)(const radiolink::RadioSetup&)>
int radio_command(CallContext&) {
  const personality::ToneTable tones(resource_path("VARNHOLT.COD"));
  const Settings& settings = the_settings();
  const radiolink::ProgrammingChoices choices{settings.check, settings.backup,
                                              settings.verify, settings.capture};
  radiolink::RadioSetup setup{the_setup().port_name, &tones, choices};
  if (simulated_radios_in_use()) setup.port_shown = simulated_port_shown();
  return command(setup);
}

template <int (*command)()>
int menu_command(CallContext&) {
  return command();
}

// The editor's Program Radio, on the personality the channel editor holds.
int write_pers(const radiolink::RadioSetup& setup) {
  return radiolink::write_pers(
      setup, radiolink::EditedFile{editing::edited_path(), editing::edit_has_changes(),
                                   editing::save_edit});
}

// The editor's Import CSV, judging tones by the tone code table.
int import_csv(CallContext& call) {
  const personality::ToneTable tones(resource_path("VARNHOLT.COD"), personality::ToneLookup::once);
  return editing::import_csv(call, editing::tone_texts(tones));
}

int print_command(CallContext&) {
  return editing::print_filename(the_setup().printer_device, the_settings().queue);
}

}  // namespace

constexpr std::array<kit::FunctionEntry, kCallbackCount + 1> function_list{{
    {"ACCEPT", ACCEPT},
    {"CANCEL", CANCEL},
    {"affirmative", affirmative},
    {"cancel_data", editing::cancel_data},
    {"clear_channel", editing::clear_channel},
    {"compare_filename", radio_command<compare_filename>},
    {"copy_channel", editing::copy_channel},
    {"delete_filename", menu_command<delete_filename>},
    {"display_version", display_version},
    {"exit_program", exit_program},
    {"exit_setup", exit_setup},
    {"fleet_programming", radio_command<radiolink::fleet_programming>},
    {"import_csv", import_csv},
    {"look_back_val", kit::field_check<editing::look_back_val>},
    {"name_validate", kit::field_check<editing::name_validate>},
    {"negative", negative},
    {"new_filename", menu_command<new_filename>},
    {"open_filename", menu_command<open_filename>},
    {"power_opt_scr", editing::power_opt_scr},
    {"print_filename", print_command},
    {"programming_settings", programming_settings},
    {"ps_delay_val", kit::field_check<editing::ps_delay_val>},
    {"ps_off_val", kit::field_check<editing::ps_off_val>},
    {"ps_on_val", kit::field_check<editing::ps_on_val>},
    {"put_channel", editing::put_channel},
    {"read_file", radio_command<radiolink::read_file>},
    {"restore_backup", radio_command<restore_backup>},
    {"rx_validate", kit::field_check<editing::rx_validate>},
    {"save_data", editing::save_data},
    {"save_setup", save_setup},
    {"scan_delay_val", kit::field_check<editing::scan_delay_val>},
    {"scan_option_scr", editing::scan_option_scr},
    {"scan_wait_val", kit::field_check<editing::scan_wait_val>},
    {"settings_done", settings_done},
    {"test_connection", test_connection},
    {"tone_val", kit::field_check<editing::tone_val>},
    {"tx_validate", kit::field_check<editing::tx_validate>},
    {"validate_file", kit::field_check<validate_file>},
    {"veil_tone_scr", editing::veil_tone_scr},
    {"view_log", radio_command<view_log>},
    {"write_pers", radio_command<write_pers>},
    {"write_radio", radio_command<radiolink::write_radio>},
    {nullptr, nullptr},
}};

// The kit finds a callback by a linear search that stops at the first entry of the name, so the
// order does not matter for finding one. The list is kept in strictly rising byte order so that
// this check proves every name stands once (a second entry of a name would never be reached) and
// a new name has one place to go.
static_assert([] {
  for (std::size_t i = 1; i < kCallbackCount; ++i) {
    if (!(std::string_view(function_list[i - 1].name) < std::string_view(function_list[i].name))) {
      return false;
    }
  }
  return function_list[kCallbackCount].name == nullptr;
}());

}  // namespace shell
