#include "shell/command_line.h"

#include <algorithm>

#include "platform/shown_text.h"
#include "shell/check_command.h"
#include "shell/command_files.h"
#include "shell/compare_command.h"
#include "shell/export_command.h"
#include "shell/import_command.h"
#include "shell/report_command.h"
#include "shell/test_port_command.h"

namespace shell {
namespace {

// One row per command, in the order of the help text.
constexpr Command kCommands[] = {
    {"export", kExportUsage, kExportSummary, kExportHelp, export_command},
    {"import", kImportUsage, kImportSummary, kImportHelp, import_command},
    {"compare", kCompareUsage, kCompareSummary, kCompareHelp, compare_command},
    {"check", kCheckUsage, kCheckSummary, kCheckHelp, check_command},
    {"report", kReportUsage, kReportSummary, kReportHelp, report_command},
    {"test-port", kTestPortUsage, kTestPortSummary, kTestPortHelp, test_port_command},
};

bool is_help_word(std::string_view word) {
  return word == "--help" || word == "-h";
}

}  // namespace

std::span<const Command> commands() {
  return kCommands;
}

std::optional<int> run_command_line(int argc, char** argv, std::ostream& out, std::ostream& err) {
  if (argc < 2) return std::nullopt;
  const std::string_view name = argv[1];
  // An option (--simulate, --help) is the screen program's; any other first word names a
  // command.
  if (name.starts_with("-")) return std::nullopt;
  const std::span<const Command> all = commands();
  const auto command = std::ranges::find(all, name, &Command::name);
  if (command == all.end()) {
    err << "varnholt: unknown command " << platform::shown_text(name) << '\n';
    print_command_list(err);
    return kExitUsage;
  }

  CommandArgs args(argv + 2, argv + argc);
  if (std::ranges::any_of(args, is_help_word)) {
    out << "Usage: " << command->usage << "\n\n" << command->help;
    return finish_output(out, err, kExitDone);
  }
  return finish_output(out, err, command->run(args, out, err));
}

void print_command_list(std::ostream& out) {
  const std::span<const Command> all = commands();
  out << "\nCommands (no screen; exit status 0 done or the same, 1 differs or fails, 2 usage or\n"
         "file error; FILE.vhx... is one or more files):\n";
  // Each usage line with its summary under it: the longest usages leave no room beside them
  // in 80 columns.
  for (const Command& command : all) {
    out << "  " << command.usage << "\n      " << command.summary << '\n';
  }
  out << "\n`varnholt COMMAND --help` tells more of each.\n";
}

}  // namespace shell
