/*
 * Checks which first words run_command_line takes for itself and what it then writes and returns.
 * The tests build an argument vector with Argv and look at the optional status: no value means the
 * words were left to the screen program, a value is an exit status. Most go through run, which
 * collects both outputs as strings; the full-disk test calls run_command_line itself so that
 * standard output is a real descriptor.
 */
#include "shell/command_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/fd_output.h"

namespace shell {
namespace {

// argv as main gets it.
struct Argv {
  explicit Argv(std::vector<std::string> words) : words_(std::move(words)) {
    // Taken after the move into words_, because a short string may hold its characters inside the
    // object. words_ must not change afterwards, or these pointers would dangle.
    for (std::string& word : words_) pointers_.push_back(word.data());
  }
  int argc() const { return static_cast<int>(pointers_.size()); }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
};

// Both strings are replaced, not appended to, so one pair can serve a whole loop of runs.
std::optional<int> run(std::vector<std::string> words, std::string& out, std::string& err) {
  Argv argv(std::move(words));
  std::ostringstream out_stream, err_stream;
  const auto status = run_command_line(argv.argc(), argv.argv(), out_stream, err_stream);
  out = out_stream.str();
  err = err_stream.str();
  return status;
}

TEST(CommandLine, WordsThatNameNoCommandAreLeftToTheScreenProgram) {
  std::string out, err;
  for (const auto& words : std::vector<std::vector<std::string>>{{"varnholt"},
                                                                 {"varnholt", "--simulate"},
                                                                 {"varnholt", "--help"},
                                                                 {"varnholt", "--simulate", "x"}}) {
    EXPECT_FALSE(run(words, out, err).has_value()) << words.back();
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
  }
}

TEST(CommandLine, EveryCommandHasItsHelpAndIsListed) {
  std::ostringstream list;
  print_command_list(list);
  for (const Command& command : commands()) {
    EXPECT_NE(list.str().find(command.usage), std::string::npos) << command.name;
    for (const char* help_word : {"--help", "-h"}) {
      std::string out, err;
      EXPECT_EQ(run({"varnholt", std::string(command.name), help_word}, out, err), kExitDone);
      // rfind from position 0 can match only at the start, so the usage line has to come first in
      // the help.
      EXPECT_EQ(out.rfind("Usage: " + std::string(command.usage) + "\n", 0), 0u) << out;
      EXPECT_EQ(err, "");
    }
  }
}

// A first word that is no option and no command is a mistyped command: said as one, with the
// commands there are, and never run as the screen program.
TEST(CommandLine, AnUnknownCommandIsSaidAndTheCommandsListed) {
  std::ostringstream list;
  print_command_list(list);
  // Case counts: Export is not export. The third word holds ESC and BEL, which must come out as
  // the visible text \033 and \007.
  const std::pair<std::string, std::string> cases[] = {
      {"frobnicate", "varnholt: unknown command frobnicate\n"},
      {"Export", "varnholt: unknown command Export\n"},
      {"\033]2;X\007.vhx", "varnholt: unknown command \\033]2;X\\007.vhx\n"},
  };
  for (const auto& [word, said] : cases) {
    std::string out, err;
    EXPECT_EQ(run({"varnholt", word, "A.vhx"}, out, err), kExitUsage) << said;
    EXPECT_EQ(err, said + list.str());
    EXPECT_EQ(out, "");
  }
}

// Standard output on a full disk: the command, and its help, end with status 2 and say why.
TEST(CommandLine, OutputThatCannotBeWrittenIsSaidWithItsReason) {
  // On Linux this device opens normally and fails writes with ENOSPC, so the error shows only once
  // output is written.
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0) << "this machine has no /dev/full";
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"varnholt", "export", "--help"},
        std::vector<std::string>{"varnholt", "test-port", "-h"}}) {
    // A new stream for each command, so the failed state left by the first cannot decide the
    // second.
    platform::FdOutput out(full);
    std::ostringstream err;
    Argv argv(words);
    EXPECT_EQ(run_command_line(argv.argc(), argv.argv(), out, err), kExitUsage) << words[1];
    EXPECT_EQ(err.str(), "varnholt: cannot write the output: No space left on device\n");
  }
  ::close(full);
}

}  // namespace
}  // namespace shell
