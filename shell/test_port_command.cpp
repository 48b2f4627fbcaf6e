#include "shell/test_port_command.h"

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "radiolink/connection_test.h"
#include "radiolink/radio_commands.h"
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

}  // namespace

int test_port_command(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  char model = 'P';
  bool simulate = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--simulate") {
      simulate = true;
    } else if (args[i] == "--model") {
      if (i + 1 == args.size() ||
          (args[i + 1] != "M" && args[i + 1] != "P" && args[i + 1] != "S")) {
        err << "varnholt: --model takes M, P or S\n";
        return kExitUsage;
      }
      model = args[++i][0];
    } else {
      err << "varnholt: unknown option " << args[i] << " (see varnholt test-port --help)\n";
      return kExitUsage;
    }
  }

  SetupRecord& setup = the_setup();
  setup_read(setup);
  if (simulate) use_simulated_radios();
  out << "Port " << setup.port_name << ", radio '" << model << "'\n";

  radiolink::ConnectionHooks hooks;
  hooks.step_done = [&out](const ConnectionStep& step) { print_step(step, out); };
  hooks.ready_radio = [&out](const std::vector<std::string>& instructions) {
    return ready_radio(instructions, out);
  };
  const std::vector<ConnectionStep> steps = radiolink::test_connection(
      radiolink::port_choice_of(setup.port_name), model, simulated_radios_in_use(), hooks);
  return radiolink::all_passed(steps) ? kExitDone : kExitDiffers;
}

}  // namespace shell
