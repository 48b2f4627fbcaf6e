#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace shell {
namespace {

// argv as main gets it.
struct Argv {
  explicit Argv(std::vector<std::string> words) : words_(std::move(words)) {
    for (std::string& word : words_) pointers_.push_back(word.data());
  }
  int argc() const { return static_cast<int>(pointers_.size()); }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
};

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
                                                                 {"varnholt", "nosuch"}}) {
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
      EXPECT_EQ(out.rfind("Usage: " + std::string(command.usage) + "\n", 0), 0u) << out;
      EXPECT_EQ(err, "");
    }
  }
}

}  // namespace
}  // namespace shell
