#include "shell/test_port_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "personality/radio_model.h"
#include "platform/port_io.h"
#include "platform/shown_text.h"
#include "radiolink/connection_test.h"
#include "radiolink/radio_commands.h"
#include "radiolink/transfer_capture.h"
#include "shell/command_files.h"
#include "shell/settings.h"
#include "shell/setup_record.h"
#include "shell/simulation.h"

namespace shell {
namespace {

using radiolink::ConnectionStep;
using radiolink::StepMark;

void print_step(const ConnectionStep& step, std::ostream& out) {
  switch (step.mark) {
    case StepMark::passed:
      out << "\u2713 " << step.what << ": " << step.note << '\n';
      break;
    case StepMark::failed:
      out << "\u2717 " << step.what << ": " << step.note << '\n';
      break;
    case StepMark::not_tried:
      out << "- " << step.what << ": not tried" << (step.note.empty() ? "" : ": ") << step.note
          << '\n';
      break;
  }
  out.flush();
}

// At a terminal the technician readies the radio and presses Enter; a script goes straight on.
bool ready_radio(const std::vector<std::string>& instructions, std::ostream& out) {
  for (const std::string& line : instructions) out << "  " << line << '\n';
  if (::isatty(STDIN_FILENO) == 0) return true;
  out << "  Press Enter to go on (Ctrl+D stops).\n";
  out.flush();
  std::string line;
  return static_cast<bool>(std::getline(std::cin, line));
}

// The simulated radios of a test keep their memory in a directory of their own, removed when
// the test is over: the command leaves no SIMRADIO file in the working directory.
class SimulatedRadiosAside {
 public:
  explicit SimulatedRadiosAside(sim::SimulatedLink link) {
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "varnholt-test-port-XXXXXX").string();
    if (error || ::mkdtemp(pattern.data()) == nullptr) {
      error_ = error ? error.value() : errno;
      return;
    }
    dir_ = pattern;
    use_simulated_radios(dir_, link);
  }
  ~SimulatedRadiosAside() {
    if (dir_.empty()) return;
    platform::set_port_provider({});
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  SimulatedRadiosAside(const SimulatedRadiosAside&) = delete;
  SimulatedRadiosAside& operator=(const SimulatedRadiosAside&) = delete;

  bool ready() const { return !dir_.empty(); }
  int error() const { return error_; }

 private:
  std::filesystem::path dir_;
  int error_ = 0;
};

}  // namespace

int test_port_command(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  const std::optional<CommandWords> words =
      split_words(args,
                  {.model = true,
                   .flags = {"--simulate", "--simulate=ft232h"},
                   .valued = {{"--capture", "a file"}}},
                  err);
  if (!words) return usage_error(kTestPortUsage, "", err);
  if (!words->files.empty()) {
    return usage_error(kTestPortUsage, "test-port takes no files", err);
  }
  const personality::RadioModel& model =
      personality::radio_model(words->model.value_or(personality::ImageModel::P));

  SetupRecord& setup = the_setup();
  setup_read(setup);
  // Which adapter the setup's FT232H is ([port] of varnholt.toml).
  const SettingsLoad settings = settings_read();
  if (!settings.error.empty()) err << "varnholt: " << settings.error << '\n';
  use_port_settings(settings.settings);
  std::optional<SimulatedRadiosAside> simulated;
  if (words->has("--simulate") || words->has("--simulate=ft232h")) {
    simulated.emplace(words->has("--simulate=ft232h") ? sim::SimulatedLink::ft232h
                                                       : sim::SimulatedLink::parallel_port);
    if (!simulated->ready()) {
      err << "varnholt: cannot make a directory for the simulated radio: "
          << std::strerror(simulated->error()) << '\n';
      return kExitUsage;
    }
  }
  // As the screen's test names it: under --simulate the setup's port is not what answers.
  const std::string port_shown =
      simulated ? simulated_port_shown() : platform::shown_text(setup.port_name);
  out << "Port " << port_shown << ", radio '" << model.name << "'\n";

  radiolink::ConnectionHooks hooks;
  hooks.step_done = [&out](const ConnectionStep& step) { print_step(step, out); };
  hooks.ready_radio = [&out](const std::vector<std::string>& instructions) {
    return ready_radio(instructions, out);
  };
  // --capture FILE.vcd: the radio step's lines, written when the step was tried.
  const std::optional<std::string> capture_path = words->value("--capture");
  radiolink::TransferCapture capture(capture_path.has_value(), model, "TEST", "test");
  bool recorded = false;
  hooks.radio_recorder = [&] {
    recorded = capture_path.has_value();
    return capture.recorder();
  };
  const std::vector<ConnectionStep> steps =
      radiolink::test_connection(radiolink::port_choice_of(setup.port_name), model.letter,
                                 simulated_radios_in_use(), hooks);
  if (capture_path && !recorded) {
    out << "No capture: the radio was not tried\n";
  } else if (capture_path) {
    const radiolink::CaptureWritten written = capture.write_at(*capture_path);
    if (written.path) {
      out << "The radio's lines are in " << platform::shown_text(*capture_path) << '\n';
    } else {
      err << "varnholt: cannot write the capture: " << platform::shown_text(written.why) << '\n';
    }
  }
  return radiolink::all_passed(steps) ? kExitDone : kExitDiffers;
}

}  // namespace shell
