#pragma once

// Runs a command line in this process as main would, keeping what it writes.

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "shell/command_line.h"

namespace shell {

struct CommandRun {
  std::optional<int> status;
  std::string out;
  std::string err;
};

inline CommandRun run_words(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  std::ostringstream out, err;
  CommandRun run;
  run.status = run_command_line(static_cast<int>(argv.size()), argv.data(), out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace shell
