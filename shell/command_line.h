#pragma once

// The command line: runs the command without the screen (export, import, compare, check, report,
// test-port) that the first word names, with results on standard output, errors on standard
// error in the program's words, and an exit status a script can test. The arrows go one way:
// this includes every command, and the commands include only shell/command.h.

#include <optional>
#include <ostream>
#include <span>

#include "shell/command.h"

namespace shell {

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
