// A named pipe where the program expects one of its files. Nobody writes into it, so a reader
// that opens it as a file waits for ever; the program must treat it as a file it cannot read
// (the defaults, " NONE", a missing help file) and go on. Each row runs in a child with an
// alarm, so a hang fails the row instead of the suite.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "acceptance_support.h"
#include "personality/personality.h"
#include "personality/tone_table.h"
#include "shell/main_program.h"
#include "shell/settings.h"
#include "shell/setup_record.h"
#include "sim/simulated_radios.h"
#include "tests/support/dos_flow.h"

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

// The program run on the keys (after the version window's), then Exit; message boxes that come
// on top are answered with Esc. The failed checks.
std::string run_keys(std::initializer_list<platform::Key> pressed, const char* shown) {
  test_support::LockStepRadios radios(std::vector<std::uint8_t>(160, 0x5A));
  HeadlessConsole console;
  console.push_keys({keys::kEnter});
  console.push_keys(pressed);
  console.push_keys({platform::Key{45, 'x'}});
  console.answer_esc_when_done(4);
  const int status = shell::run_program(console);
  return check(status == 0, "status " + std::to_string(status)) +
         check(shown == nullptr || console.showed(shown),
               std::string("no \"") + (shown ? shown : "") + "\":\n" + console.last_screen());
}

// A new file by the name: typed into the form that asks for it.
std::string read_radio() {
  const std::string failed =
      run_keys({platform::Key{19, 'r'}, platform::Key{19, 'R'}, keys::kEnter,
                platform::Key{25, 'p'}, keys::kEnter, keys::kEnter, keys::kEnter},
               "Routine complete");
  return failed + check(std::filesystem::is_regular_file("R.vhx"), "no R.vhx");
}

std::string write_radio() {
  personality::Personality p{};
  personality::personality_reset(p, "COUNTY.vhx", personality::kBandSplitVhf);
  if (!personality::personality_save(p, "COUNTY.vhx")) return "cannot save COUNTY.vhx\n";
  test_support::program_without_extra_steps();
  return run_keys({platform::Key{17, 'w'}, keys::kEnter, platform::Key{25, 'p'}, keys::kEnter,
                   keys::kEnter, keys::kEnter},
                  "Routine complete");
}

std::string print_to_list() {
  personality::Personality p{};
  personality::personality_reset(p, "COUNTY.vhx", personality::kBandSplitVhf);
  if (!personality::personality_save(p, "COUNTY.vhx")) return "cannot save COUNTY.vhx\n";
  std::strcpy(shell::the_setup().printer_device, "LIST");
  if (!shell::setup_write(shell::the_setup())) return "cannot write the setup\n";
  const std::string failed = run_keys({platform::Key{25, 'p'}, keys::kEnter}, nullptr);
  return failed + check(std::filesystem::is_regular_file("LIST"), "LIST is not the report");
}

// The simulated radio of --simulate reads its memory when its port opens and writes it back
// when the port goes.
std::string simulated_radio_p() {
  const auto sample = [](char) { return std::vector<std::uint8_t>(128, 0x42); };
  const std::string failed =
      check(sim::open_simulated_radio(".", 'P', 0x378, sample) != nullptr, "no radio");
  return failed + check(acceptance::file_bytes("SIMRADIO.P") == std::string(128, '\x42'),
                        "SIMRADIO.P does not hold the sample");
}

// A reader that opened the name with a blocking open would wait for a writer that never comes;
// so would a writer that opened it to truncate it.
const PipeCase kPipeCases[] = {
    {"varnholt_cfg", "varnholt.cfg", start_and_exit, nullptr},
    {"varnholt_toml", "varnholt.toml", start_and_exit, nullptr},
    {"VARNHOLT_COD", "VARNHOLT.COD", look_up_tones, nullptr},
    {"personality_file", "PIPE.vhx", load_personality, nullptr},
    {"help_file", "varnholt.hlp", start_and_exit, nullptr},
    {"text_file", "varnholt.txt", start_and_exit, nullptr},
    {"form_library", "varnholt.vvd", start_and_exit, nullptr},
    {"TEMPRD_MAX", "TEMPRD.MAX", read_radio, nullptr},
    {"TEMPWRT_MAX", "TEMPWRT.MAX", write_radio, nullptr},
    {"printer_file_LIST", "LIST", print_to_list, nullptr},
    {"SIMRADIO_P", "SIMRADIO.P", simulated_radio_p, nullptr},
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

// A file's name that gives bytes as a file would but is no file: a device (through a link to
// /dev/zero, as no test may make a device node) or a named pipe that a writer keeps open and has
// filled with just what a reader asks for (a whole personality, a whole settings file). The
// personality the editor opens is then the defaults, not the pipe's bytes or the device's zeros;
// varnholt.toml cannot be read and the settings are the defaults.
enum class Special { device, pipe_with_a_writer };

// Makes the special file at `name`; a pipe is filled with `bytes`. The writer's descriptor, which
// the caller closes, or -1 for the device.
int make_special(Special kind, const char* name, const std::string& bytes) {
  if (kind == Special::device) {
    std::filesystem::create_symlink("/dev/zero", name);
    return -1;
  }
  if (::mkfifo(name, 0644) != 0) return -1;
  const int writer = ::open(name, O_RDWR | O_NONBLOCK);  // both ends: opening does not wait
  if (writer < 0) return -1;
  ::fcntl(writer, F_SETPIPE_SZ, 256 * 1024);
  if (::write(writer, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    ::close(writer);
    return -1;
  }
  return writer;
}

TEST(SpecialFile, IsNotReadAsThePersonalityOrTheSettings) {
  // A settings text that asks for no check, padded with blank lines to the most the reader asks
  // for (the largest settings file and one byte more).
  std::string settings_text = "[programming]\ncheck = false\n";
  settings_text.resize(64 * 1024 + 1, '\n');
  const struct {
    const char* name;
    Special kind;
  } cases[] = {{"a device", Special::device}, {"a pipe with a writer", Special::pipe_with_a_writer}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const int vhx_writer =
        make_special(c.kind, "SPECIAL.vhx", std::string(sizeof(personality::Personality), 'A'));
    ASSERT_TRUE(c.kind == Special::device || vhx_writer >= 0);
    personality::Personality p{};
    personality::personality_load(p, "SPECIAL.vhx", personality::LoadPreparation::editor, "");
    EXPECT_EQ(std::string(p.main.channels[0].label), "CHAN 1") << "not the defaults";
    EXPECT_EQ(personality::personality_file_version("SPECIAL.vhx"), 0);

    const int toml_writer = make_special(c.kind, "varnholt.toml", settings_text);
    ASSERT_TRUE(c.kind == Special::device || toml_writer >= 0);
    const shell::SettingsLoad load = shell::settings_read("varnholt.toml");
    EXPECT_EQ(load.settings, shell::Settings{});
    EXPECT_EQ(load.error, "varnholt.toml: cannot be read");
    if (vhx_writer >= 0) ::close(vhx_writer);
    if (toml_writer >= 0) ::close(toml_writer);
  }
}

// A directory where a simulated radio keeps its memory: the memory cannot be written back, and
// nothing half-made is left beside it.
TEST(SimulatedRadioFile, ADirectoryInItsPlaceLeavesNothingBeside) {
  ScratchDir dir;
  std::filesystem::create_directory("SIMRADIO.P");
  EXPECT_NE(sim::open_simulated_radio(".", 'P', 0x378, {}), nullptr);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"SIMRADIO.P"});
  EXPECT_TRUE(std::filesystem::is_directory("SIMRADIO.P"));
}

}  // namespace
