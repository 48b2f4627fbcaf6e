#include "shell/main_program.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "kit/program_handles.h"
#include "platform/terminal_console.h"
#include "screen/toolkit.h"
#include "shell/command_files.h"
#include "shell/data_types.h"
#include "shell/function_list.h"
#include "shell/resources.h"
#include "shell/setup_members.h"
#include "shell/settings.h"
#include "shell/setup_record.h"
#include "shell/shell_callbacks.h"

namespace shell {
namespace {

// What the run leaves to say after the terminal is given back.
struct Outcome {
  int status = 0;
  std::string message;
};

// The kit from vv_init to vv_exit.
class KitRunning {
 public:
  KitRunning() { kit::vv_init(); }
  ~KitRunning() { kit::vv_exit(); }
  KitRunning(const KitRunning&) = delete;
  KitRunning& operator=(const KitRunning&) = delete;
};

// What run_menu opened, set into its program handle and given back (and the handle cleared)
// when the owner goes, whichever way the run leaves.
template <typename T, void (*Release)(T*)>
class HeldHandle {
 public:
  HeldHandle(T*& handle, T* opened) : handle_(handle) { handle_ = opened; }
  ~HeldHandle() {
    if (handle_ != nullptr) Release(handle_);
    handle_ = nullptr;
  }
  HeldHandle(const HeldHandle&) = delete;
  HeldHandle& operator=(const HeldHandle&) = delete;
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  T*& handle_;
};
using HeldMemoryFile = HeldHandle<kit::MemoryFile, kit::mf_free>;
using HeldLibrary = HeldHandle<kit::Library, kit::dl_close>;

struct MenuRelease {
  void operator()(kit::Menu* menu) const { kit::fm_free(menu); }
};

kit::MemoryFile* open_help_file() {
  const std::string path = resource_path("varnholt.hlp");
  int lines = 0;
  int width = 0;
  if (!kit::mf_size(path.c_str(), &lines, &width)) return nullptr;
  return kit::help_mf(path.c_str(), lines);
}

kit::MemoryFile* open_text_file() {
  const std::string path = resource_path("varnholt.txt");
  int lines = 0;
  int width = 0;
  if (!kit::mf_size(path.c_str(), &lines, &width)) return nullptr;
  kit::MemoryFile* text = kit::mf_def(lines, width);
  if (text != nullptr && !kit::mf_rd(path.c_str(), text)) {
    kit::mf_free(text);
    return nullptr;
  }
  return text;
}

// Steps 4 to 12 with the help file loaded: the text file, the library and the menu.
Outcome run_library_menu(kit::ProgramHandles& handles, const std::string& settings_error) {
  const HeldMemoryFile text(handles.text_file, open_text_file());
  if (!text) return Outcome{1, "varnholt: cannot load the text file varnholt.txt"};

  const kit::FormBinding bindings[] = {
      {"setup_screen", kit::DataArea{&the_setup(), &setup_record_type()}, function_list.data(),
       handles.text_file},
      {nullptr, kit::DataArea{nullptr, nullptr}, nullptr, nullptr},
  };
  const kit::LoadCheck check{function_list.data(), program_data_types(), handles.text_file,
                             handles.help_file};
  const HeldLibrary library(handles.form_library,
                            kit::dl_open(resource_path("varnholt.vvd").c_str(), &check));
  if (!library) return Outcome{1, "varnholt: " + kit::last_error()};

  const std::unique_ptr<kit::Menu, MenuRelease> menu(
      kit::dl_mnget("main", 1, function_list.data(), bindings, handles.form_library));
  if (menu) {
    kit::CallContext none{nullptr, nullptr};
    display_version(none);
    if (!settings_error.empty()) kit::show_notice(settings_error.c_str());
    kit::mn_proc(0, menu.get());
  }
  return Outcome{};
}

// Steps 2 to 12 and 14 with the console up: the kit, its files, the library and the menu.
// `settings_error` says once on row 24, under the menu, why varnholt.toml was not taken.
Outcome run_menu(const std::string& settings_error) {
  kit::ProgramHandles& handles = kit::program_handles();
  handles.function_list = function_list.data();

  const KitRunning kit_running;
  kit::vs_clr();
  screen::detect_video_mode();

  const HeldMemoryFile help(handles.help_file, open_help_file());
  if (!help) return Outcome{1, "varnholt: cannot load the help file varnholt.hlp"};

  Outcome outcome = run_library_menu(handles, settings_error);
  if (!setup_write(the_setup())) {
    outcome = Outcome{1, cannot_write("the setup to varnholt.cfg", errno)};
  }
  return outcome;
}

// The console the kit draws on, from the start of the menu until the run leaves, whichever way.
class ConsoleInstalled {
 public:
  explicit ConsoleInstalled(platform::Console& console) { platform::install_console(&console); }
  ~ConsoleInstalled() { platform::install_console(nullptr); }
  ConsoleInstalled(const ConsoleInstalled&) = delete;
  ConsoleInstalled& operator=(const ConsoleInstalled&) = delete;
};

// The whole run on a console: the setup and the settings read (or defaulted), then the kit and
// the menu. Memory that cannot be had anywhere in it ends the run with status 1; the owners
// release what was open on the way out, and the caller gives the terminal back before the
// message is said.
Outcome run_on(platform::Console& console) {
  try {
    setup_read(the_setup());
    SettingsLoad settings = settings_read();
    the_settings() = settings.settings;
    use_port_settings(the_settings());
    const ConsoleInstalled installed(console);
    return run_menu(settings.error);
  } catch (const std::bad_alloc&) {
    return Outcome{1, "varnholt: out of memory"};
  }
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
