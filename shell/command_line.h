#pragma once

// The commands that run without the screen (export, import, compare, check, report, test-port):
// results on standard output, errors on standard error in the program's words, and an exit
// status a script can test.

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

inline constexpr int kExitDone = 0;     // done / the same / holds everything
inline constexpr int kExitDiffers = 1;  // they differ / it does not hold / a step failed
inline constexpr int kExitUsage = 2;    // a usage or file error

// The words after the command's name.
using CommandArgs = std::vector<std::string>;

struct Command {
  std::string_view name;     // "export"
  std::string_view usage;    // "varnholt export FILE.vhx"
  std::string_view summary;  // one line in `varnholt --help`
  std::string_view help;     // `varnholt export --help`, after the usage line
  int (*run)(const CommandArgs& args, std::ostream& out, std::ostream& err);
};

// Every command, in the order `varnholt --help` lists them.
std::span<const Command> commands();

// Runs the command that argv[1] names (`COMMAND --help` and `-h` show its help), then flushes
// `out` and checks it ("varnholt: cannot write the output: REASON", kExitUsage). A first word
// that names no command is a usage error that lists the commands. Nothing when there is no
// first word or it is an option (--simulate, --help): the caller goes on to the screen program.
std::optional<int> run_command_line(int argc, char** argv, std::ostream& out, std::ostream& err);

// The lines of `varnholt --help` that list the commands.
void print_command_list(std::ostream& out);

}  // namespace shell
