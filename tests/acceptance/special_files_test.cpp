// A named pipe where the program expects one of its files. Nobody writes into it, so a reader
// that opens it as a file waits for ever; the program must treat it as a file it cannot read
// (the defaults, " NONE", a missing help file) and go on. Each row runs in a child with an
// alarm, so a hang fails the row instead of the suite.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "acceptance_support.h"
#include "personality/personality.h"
#include "personality/tone_table.h"
#include "shell/main_program.h"
#include "shell/setup_record.h"

namespace {

using acceptance::check;
using acceptance::ScratchDir;
using platform::HeadlessConsole;
namespace keys = platform::keys;

constexpr unsigned kAlarmSeconds = 10;

struct PipeCase {
  const char* name;
  const char* file;       // made a named pipe
  std::string (*body)();  // what runs with it in place; the failed checks
  const char* fault;      // a known fault of the program, or nullptr
};

std::string start_and_exit() {
  HeadlessConsole console;
  console.push_keys({keys::kEnter, platform::Key{45, 'x'}});
  testing::internal::CaptureStderr();
  const int status = shell::run_program(console);
  const std::string said = testing::internal::GetCapturedStderr();
  return check(status == 0 || !said.empty(), "status " + std::to_string(status) + " unexplained");
}

std::string look_up_tones() {
  const personality::ToneTable table("VARNHOLT.COD");
  char text[personality::kToneTextWidth];
  table.tone_text_of(1, text);
  return check(std::string(text) == " NONE", std::string("tone 1 is ") + text) +
         check(table.tone_code_of(" 67.0") == 0, "a code for 67.0");
}

std::string load_personality() {
  personality::Personality p{};
  personality::personality_load(p, "PIPE.vhx", personality::LoadPreparation::editor, "");
  return check(std::string(p.main.channels[0].label) == "CHAN 1", "not the defaults");
}

// A reader that opened the name with a blocking open would wait for a writer that never comes.
const PipeCase kPipeCases[] = {
    {"varnholt_cfg", "varnholt.cfg", start_and_exit, nullptr},
    {"VARNHOLT_COD", "VARNHOLT.COD", look_up_tones, nullptr},
    {"personality_file", "PIPE.vhx", load_personality, nullptr},
    {"help_file", "varnholt.hlp", start_and_exit, nullptr},
};

void PrintTo(const PipeCase& c, std::ostream* out) {
  *out << c.file;
}

class NamedPipe : public ::testing::TestWithParam<PipeCase> {
 protected:
  void TearDown() override { shell::set_resource_fallback(true); }
  ScratchDir dir_;
};

TEST_P(NamedPipe, IsAFileThatCannotBeReadNotAHang) {
  const PipeCase& c = GetParam();
  if (c.fault != nullptr) GTEST_SKIP() << "fault: " << c.fault;
  acceptance::copy_kit_resources();
  std::filesystem::remove(c.file);
  ASSERT_EQ(::mkfifo(c.file, 0644), 0);
  shell::set_resource_fallback(false);
  shell::the_setup() = shell::SetupRecord{};
  const acceptance::ChildOutcome outcome = acceptance::run_in_child([&c] {
    ::alarm(kAlarmSeconds);
    return c.body();
  });
  ASSERT_TRUE(outcome.exited) << "the child hung on the pipe (killed by its alarm)";
  EXPECT_EQ(outcome.report, "");
  EXPECT_EQ(outcome.status, 0) << "the child failed on its own (a sanitizer report?)";
}

INSTANTIATE_TEST_SUITE_P(Files, NamedPipe, ::testing::ValuesIn(kPipeCases),
                         [](const ::testing::TestParamInfo<PipeCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
