#pragma once

// What every command that runs without the screen is made of: its words, its exit status and
// its entry in the list of commands. The commands include this; the command line that runs them
// (shell/command_line.h) includes the commands.

#include <ostream>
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

}  // namespace shell
