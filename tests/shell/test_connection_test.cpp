// "Test connection" from the main menu and `varnholt test-port`, against the simulated radios of
// --simulate (the steps on this machine's port are tested in the radio link's tests).
#include "shell/test_connection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless_console.h"
#include "platform/keys.h"
#include "personality/model_names.h"
#include "personality/radio_image.h"
#include "personality/tone_table.h"
#include "platform/port_io.h"
#include "shell/command_line.h"
#include "shell/main_program.h"
#include "shell/resources.h"
#include "shell/sample_personalities.h"
#include "shell/simulation.h"
#include "sim/simulated_port.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace keys = platform::keys;

// Word 0 of a new simulated 'M' radio: the first sample personality, encoded.
std::string sample_word_0() {
  const personality::ToneTable tones(shell::resource_path("VARNHOLT.COD"));
  const std::vector<std::uint8_t> bytes = personality::encode_image(
      personality::ImageModel::M, shell::sample_personalities().front().personality, tones);
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X", bytes[0], bytes[1]);
  return text;
}

std::vector<std::string> names_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

int test_port(std::vector<std::string> words, std::string& out, std::string& err) {
  words.insert(words.begin(), {"varnholt", "test-port"});
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  std::ostringstream out_stream, err_stream;
  const auto status =
      shell::run_command_line(static_cast<int>(argv.size()), argv.data(), out_stream, err_stream);
  out = out_stream.str();
  err = err_stream.str();
  return status.value_or(-1);
}

class TestConnection : public testing::Test {
 protected:
  void TearDown() override { platform::set_port_provider({}); }
  test_support::ScratchDir dir_;
};

TEST_F(TestConnection, CommandTestsTheSimulatedRadioAndExitsZero) {
  std::string out, err;
  EXPECT_EQ(test_port({"--model", "M", "--simulate"}, out, err), shell::kExitDone) << out << err;
  EXPECT_NE(out.find("Port simulated radio (--simulate), radio 'M'\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\u2713 EEPROM of the 'M' radio: word 0 read twice: " + sample_word_0() +
                     "\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(err, "");
  EXPECT_EQ(names_in("."), std::vector<std::string>{})
      << "no setup written, no SIMRADIO file left behind";
}

// --model is read as every command reads it: any case, and SW for the 'S' radio's variant.
TEST_F(TestConnection, CommandTakesEveryModelInEitherCase) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--model", "m", "--simulate"}, "radio 'M'\n\u2713 Port"},
      {{"--simulate", "--model", "p"}, "radio 'P'\n\u2713 Port"},
      {{"--model", "sw", "--simulate"}, "radio 'SW'\n\u2713 Port"},
      {{"--model", "SW", "--simulate"}, "\u2713 Clock of the 'S' radio: clock seen"},
      {{"--simulate"}, "radio 'P'\n"},
      // The same radios behind a simulated FT232H.
      {{"--model", "P", "--simulate=ft232h"}, "\u2713 Clock of the 'P' radio: clock seen"},
      {{"--model", "P", "--simulate=ft232h"}, "Port simulated FT232H adapter, radio 'P'\n"},
      {{"--model", "M", "--simulate=ft232h"}, "\u2713 EEPROM of the 'M' radio: word 0 read twice"},
  };
  for (const auto& [words, said] : cases) {
    std::string out, err;
    EXPECT_EQ(test_port(words, out, err), shell::kExitDone) << words[1] << out << err;
    EXPECT_NE(out.find(said), std::string::npos) << out;
  }
  EXPECT_EQ(names_in("."), std::vector<std::string>{});
}

TEST_F(TestConnection, CommandExitsOneWhenTheRadioDoesNotAnswer) {
  shell::use_simulated_radios();
  // On the cable instead: a radio that was not powered up in its programming mode.
  sim::ClockedRadioSettings off;
  off.in_programming_mode = false;
  sim::ClockedRadioPort silent(
      sim::ClockedRadio(sim::FrameLength::short_frames, std::vector<std::uint8_t>(128), off));
  platform::set_port_provider(sim::lending_provider(silent));
  std::string out, err;
  EXPECT_EQ(test_port({"--model", "P"}, out, err), shell::kExitDiffers) << out << err;
  EXPECT_NE(out.find("\u2717 Clock of the 'P' radio: no clock within 3 s"), std::string::npos)
      << out;
}

TEST_F(TestConnection, CommandRefusesWhatItDoesNotKnow) {
  std::string out, err;
  for (const auto& words : std::vector<std::vector<std::string>>{
           {"--model"}, {"--model", "W"}, {"--model", "PS"}, {"--port", "PARPORT0"}, {"FILE.vhx"}}) {
    EXPECT_EQ(test_port(words, out, err), shell::kExitUsage) << words.back();
    EXPECT_TRUE(err.starts_with("varnholt: ")) << err;
  }
  EXPECT_EQ(test_port({"--help"}, out, err), shell::kExitDone);
  EXPECT_TRUE(out.starts_with("Usage: varnholt test-port [--model " +
                              std::string(personality::kModelChoices.view()) +
                              "] [--simulate | --simulate=ft232h] [--capture FILE.vcd]"))
      << out;
}

TEST_F(TestConnection, MenuEntryMarksEachStepAndWaitsForAKey) {
  shell::use_simulated_radios();
  platform::HeadlessConsole watch;
  watch.push_key(keys::kEnter);   // the version window
  watch.type("tp");               // Test connection, radio 'P'
  watch.push_keys({keys::kEnter,  // "mob_port" done
                   keys::kEnter,  // the radio is ready
                   keys::kEnter,  // the result
                   platform::Key{45, 'x'}});
  EXPECT_EQ(shell::run_program(watch), 0);
  EXPECT_TRUE(watch.showed("Power up the radio with the monitor button pressed in."));
  EXPECT_TRUE(watch.showed("\xFB Port")) << "the PC's tick";
  EXPECT_TRUE(watch.showed("\xFB Clock of the 'P' radio"));
  EXPECT_TRUE(watch.showed("clock seen"));
  EXPECT_TRUE(watch.showed("Every step passed.  Press a key."));
  EXPECT_EQ(watch.pending(), 0u);
}

TEST_F(TestConnection, EscAtTheInstructionsLeavesTheRadioUntried) {
  shell::use_simulated_radios();
  platform::HeadlessConsole watch;
  watch.push_key(keys::kEnter);
  watch.type("tm");
  watch.push_keys({keys::kEnter, keys::kEsc, keys::kEnter, platform::Key{45, 'x'}});
  EXPECT_EQ(shell::run_program(watch), 0);
  EXPECT_TRUE(watch.showed("- EEPROM of the 'M' radio"));
  EXPECT_TRUE(watch.showed("not tried: stopped"));
  EXPECT_TRUE(watch.showed("Test stopped before the radio was tried.  Press a key."));
  EXPECT_FALSE(watch.showed("Mend the step marked X")) << "no step failed";
  EXPECT_FALSE(std::filesystem::exists("SIMRADIO.M")) << "no radio was reached";
}

// R at the instructions records the radio step into captures/; the window names the file.
TEST_F(TestConnection, MenuEntryRecordsTheRadioStepOnR) {
  shell::use_simulated_radios();
  platform::HeadlessConsole watch;
  watch.push_key(keys::kEnter);
  watch.type("tm");
  watch.push_keys({keys::kEnter, platform::Key{19, 'r'}, keys::kEnter, platform::Key{45, 'x'}});
  EXPECT_EQ(shell::run_program(watch), 0);
  EXPECT_TRUE(watch.showed("Press a key to go on (R records the lines too), ESC stops."));
  const std::vector<std::string> captures = names_in("captures");
  ASSERT_EQ(captures.size(), 1u);
  EXPECT_TRUE(captures[0].starts_with("TEST-M-") && captures[0].ends_with("-test.vcd"))
      << captures[0];
  EXPECT_TRUE(watch.showed("The radio's lines are in captures/" + captures[0]));
  EXPECT_TRUE(watch.showed("Every step passed.  Press a key."));
}

TEST_F(TestConnection, MenuEntryRecordsNothingWithoutR) {
  shell::use_simulated_radios();
  platform::HeadlessConsole watch;
  watch.push_key(keys::kEnter);
  watch.type("tm");
  watch.push_keys({keys::kEnter, keys::kEnter, keys::kEnter, platform::Key{45, 'x'}});
  EXPECT_EQ(shell::run_program(watch), 0);
  EXPECT_FALSE(std::filesystem::exists("captures"));
  EXPECT_FALSE(watch.showed("The radio's lines are in"));
}

TEST_F(TestConnection, CommandRecordsTheRadioStepIntoTheNamedFile) {
  std::string out, err;
  EXPECT_EQ(test_port({"--model", "M", "--simulate", "--capture", "m.vcd"}, out, err),
            shell::kExitDone)
      << out << err;
  EXPECT_NE(out.find("The radio's lines are in m.vcd\n"), std::string::npos) << out;
  EXPECT_EQ(err, "");
  std::ifstream in("m.vcd");
  const std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_TRUE(text.starts_with("$comment varnholt test of an M radio: TEST-M-")) << text;
  EXPECT_NE(text.find("$var wire 1 d do $end"), std::string::npos);

  // The test's result stands when the file cannot be written; one line says why.
  EXPECT_EQ(test_port({"--model", "P", "--simulate", "--capture", "no/such/dir/p.vcd"}, out, err),
            shell::kExitDone);
  EXPECT_TRUE(err.starts_with("varnholt: cannot write the capture: no/such/dir/p.vcd: ")) << err;
}

// A named pipe or a link planted at FILE.vcd: the command neither waits for a reader nor writes
// through the link; the capture takes the name and what the link pointed to stays as it was.
TEST_F(TestConnection, CommandReplacesAPipeOrLinkAtTheNamedFile) {
  ASSERT_EQ(::mkfifo("pipe.vcd", 0666), 0);
  { std::ofstream("target") << "kept"; }
  std::filesystem::create_symlink("target", "link.vcd");
  for (const char* name : {"pipe.vcd", "link.vcd"}) {
    std::string out, err;
    EXPECT_EQ(test_port({"--model", "M", "--simulate", "--capture", name}, out, err),
              shell::kExitDone)
        << out << err;
    EXPECT_NE(out.find(std::string("The radio's lines are in ") + name + "\n"), std::string::npos)
        << out;
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(name))) << name;
    std::ifstream in(name);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(text.starts_with("$comment varnholt test of an M radio: TEST-M-")) << name;
  }
  std::ifstream in("target");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}

// Over the simulated FT232H the chip's engine waits for the 'P' radio's clock itself, and the
// capture holds what it saw: two rising edges, at times that are the order of its commands.
TEST_F(TestConnection, CommandRecordsTheRadioStepOverTheAdapter) {
  std::string out, err;
  EXPECT_EQ(test_port({"--model", "P", "--simulate=ft232h", "--capture", "p.vcd"}, out, err),
            shell::kExitDone)
      << out << err;
  EXPECT_NE(out.find("\u2713 Clock of the 'P' radio: clock seen"), std::string::npos) << out;
  EXPECT_NE(out.find("The radio's lines are in p.vcd\n"), std::string::npos) << out;
  std::ifstream in("p.vcd");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GT(lines.size(), 2u);
  EXPECT_TRUE(
      lines[1].starts_with("$comment over the FT232H adapter: times are the order of "
                           "the chip's commands"))
      << lines[1];
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "$var wire 1 a clock $end"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "1a"), 2);
}

// The test aid that runs --simulate's radios in lock-step takes its one value exactly; anything
// else leaves a technician's radios at their real pace.
TEST(SimulatedClockSetting, OnlyLockStepChangesThePace) {
  const struct {
    const char* setting;
    sim::Pacing pacing;
  } cases[] = {
      {nullptr, sim::Pacing::real_time},      {"", sim::Pacing::real_time},
      {"lock-step", sim::Pacing::lock_step},  {"LOCK-STEP", sim::Pacing::real_time},
      {"lock-step ", sim::Pacing::real_time}, {"fast", sim::Pacing::real_time},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell::simulated_pacing(c.setting), c.pacing) << (c.setting ? c.setting : "(none)");
  }
}

}  // namespace
