#include "shell/main_program.h"

#include <cstdio>
#include <memory>
#include <string>

#include "kit/program_handles.h"
#include "platform/terminal_console.h"
#include "screen/toolkit.h"
#include "shell/data_types.h"
#include "shell/function_list.h"
#include "shell/resources.h"
#include "shell/setup_members.h"
#include "shell/settings.h"
#include "shell/setup_record.h"
#include "shell/shell_callbacks.h"

namespace shell {
namespace {

// Bright white on red, as the error boxes.
constexpr std::uint8_t kSettingsErrorAttr = 0x4f;

// What the run leaves to say after the terminal is given back.
struct Outcome {
  int status = 0;
  std::string message;
};

// Steps 2 to 12 and 14 with the console up: the kit, its files, the library and the menu.
// `settings_error` says once on row 24, under the menu, why varnholt.toml was not taken.
Outcome run_menu(const std::string& settings_error) {
  Outcome outcome;
  kit::ProgramHandles& handles = kit::program_handles();
  handles.function_list = function_list.data();

  kit::vv_init();
  kit::vs_clr();
  screen::detect_video_mode();

  const std::string help_path = resource_path("varnholt.hlp");
  int help_lines = 0;
  int help_width = 0;
  if (kit::mf_size(help_path.c_str(), &help_lines, &help_width)) {
    handles.help_file = kit::help_mf(help_path.c_str(), help_lines);
  }
  if (handles.help_file == nullptr) {
    kit::vv_exit();
    return Outcome{1, "varnholt: cannot load the help file varnholt.hlp"};
  }

  const std::string text_path = resource_path("varnholt.txt");
  int text_lines = 0;
  int text_width = 0;
  if (kit::mf_size(text_path.c_str(), &text_lines, &text_width)) {
    handles.text_file = kit::mf_def(text_lines, text_width);
  }
  if (handles.text_file != nullptr && kit::mf_rd(text_path.c_str(), handles.text_file)) {
    const kit::FormBinding bindings[] = {
        {"setup_screen", kit::DataArea{&the_setup(), &setup_record_type()}, function_list.data(),
         handles.text_file},
        {nullptr, kit::DataArea{nullptr, nullptr}, nullptr, nullptr},
    };
    const kit::LoadCheck check{function_list.data(), program_data_types(), handles.text_file,
                               handles.help_file};
    const std::string library_path = resource_path("varnholt.vvd");
    handles.form_library = kit::dl_open(library_path.c_str(), &check);
    if (handles.form_library != nullptr) {
      if (kit::Menu* menu =
              kit::dl_mnget("main", 1, function_list.data(), bindings, handles.form_library)) {
        kit::CallContext none{nullptr, nullptr};
        display_version(none);
        if (!settings_error.empty()) {
          screen::put_text(settings_error.substr(0, 79).c_str(), kSettingsErrorAttr, 24, 0);
        }
        kit::mn_proc(0, menu);
        kit::fm_free(menu);
      }
      kit::dl_close(handles.form_library);
      handles.form_library = nullptr;
    } else {
      outcome = Outcome{1, "varnholt: " + kit::last_error()};
    }
  } else {
    outcome = Outcome{1, "varnholt: cannot load the text file varnholt.txt"};
  }
  if (handles.text_file != nullptr) kit::mf_free(handles.text_file);
  handles.text_file = nullptr;

  if (!setup_write(the_setup())) {
    outcome = Outcome{1, "varnholt: cannot write the setup to varnholt.cfg"};
  }
  kit::mf_free(handles.help_file);
  handles.help_file = nullptr;
  kit::vv_exit();
  return outcome;
}

// The whole run on a console: the setup and the settings read (or defaulted), then the kit and
// the menu.
Outcome run_on(platform::Console& console) {
  setup_read(the_setup());
  SettingsLoad settings = settings_read();
  the_settings() = settings.settings;
  platform::install_console(&console);
  Outcome outcome = run_menu(settings.error);
  platform::install_console(nullptr);
  return outcome;
}

int finish(const Outcome& outcome) {
  if (!outcome.message.empty()) std::fprintf(stderr, "%s\n", outcome.message.c_str());
  return outcome.status;
}

}  // namespace

int run_program(platform::Console& console) {
  return finish(run_on(console));
}

int run_program() {
  std::string reason;
  std::unique_ptr<platform::Console> console = platform::make_terminal_console(&reason);
  if (!console) return finish(Outcome{1, "varnholt: " + reason});
  Outcome outcome = run_on(*console);
  console.reset();  // the terminal is the user's again before anything is said
  return finish(outcome);
}

}  // namespace shell
