// The whole program on the headless console: start-up, the menu, the setup screen and exit.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "platform/ftdi_adapter.h"
#include "platform/headless_console.h"
#include "shell/main_program.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/setup_record.h"
#include "tests/support/scratch_dir.h"

namespace {

using platform::HeadlessConsole;
using test_support::ScratchDir;
namespace keys = platform::keys;

std::vector<char> file_bytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

std::string text_of(const std::vector<char>& bytes, std::size_t offset) {
  return std::string(&bytes.at(offset));
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { shell::the_setup() = shell::SetupRecord{}; }
  void TearDown() override { shell::set_resource_fallback(true); }

  // Runs the program with the script; the first key dismisses the version window.
  int run(std::initializer_list<platform::Key> script) {
    console_.push_key(keys::kEnter);
    console_.push_keys(script);
    return shell::run_program(console_);
  }

  // The shipped help and text file in the working directory beside a library of the test's own.
  static void use_library(const char* library) {
    std::filesystem::copy_file(shell::resource_path("varnholt.hlp"), "varnholt.hlp");
    std::filesystem::copy_file(shell::resource_path("varnholt.txt"), "varnholt.txt");
    std::ofstream("varnholt.vvd") << library;
  }

  ScratchDir dir_;
  HeadlessConsole console_;
};

TEST_F(ProgramTest, StartAndExitLeaveTheDefaultSetup) {
  EXPECT_EQ(run({platform::Key{45, 'x'}}), 0);
  std::vector<char> expected(117, '\0');
  std::memcpy(&expected[0], "MODERN", 6);
  std::memcpy(&expected[11], "136 - 174 Mhz", 13);
  std::memcpy(&expected[98], "STANDARD LPT1", 13);
  std::memcpy(&expected[112], "LPT2", 4);
  EXPECT_EQ(file_bytes("varnholt.cfg"), expected);
  EXPECT_EQ(console_.pending(), 0u);
}

TEST_F(ProgramTest, TheVersionWindowComesFirstThenTheMenu) {
  // Look at the screen at the first key wait.
  console_.push_key(keys::kEnter);
  console_.push_key(platform::Key{45, 'X'});
  EXPECT_EQ(shell::run_program(console_), 0);
  ASSERT_FALSE(console_.screens_at_waits().empty());
  const platform::ScreenShot& first = console_.screens_at_waits().front();
  const bool seen_version = first.shows("VARNHOLT") && first.shows("Brennick Inc.");
  EXPECT_TRUE(seen_version);
}

TEST_F(ProgramTest, ABadSettingsFileIsSaidOnceUnderTheMenuAndTheDefaultsTaken) {
  std::ofstream("varnholt.toml") << "[programming]\nbackup = \"sometimes\"\n";
  shell::the_settings().check = false;  // what an earlier read left
  EXPECT_EQ(run({keys::kDown, platform::Key{45, 'x'}}), 0);
  const std::vector<platform::ScreenShot>& waits = console_.screens_at_waits();
  ASSERT_EQ(waits.size(), 3u);  // the version window, the menu, the menu after Down
  const std::string said = "varnholt.toml:2: backup must be ask, always or never";
  EXPECT_EQ(waits[1].rows[24].substr(0, said.size() + 1), " " + said);
  EXPECT_EQ(waits[2].rows[24], std::string(80, ' '));
  EXPECT_EQ(shell::the_settings(), shell::Settings{});
}

TEST_F(ProgramTest, SetupPortChangeIsStoredAtExit) {
  // S opens the setup; the port is the fifth field; SPACE steps it; F10 is Done.
  run({platform::Key{31, 's'}, keys::kTab, keys::kTab, keys::kTab, keys::kTab, keys::kSpace,
       keys::function_key(10), platform::Key{45, 'x'}});
  EXPECT_EQ(text_of(file_bytes("varnholt.cfg"), 98), "STANDARD LPT2");
}

// Done writes the setup at once, so that a program ended by a signal or a closed terminal keeps
// it: the file holds the change while the menu waits for its next key.
TEST_F(ProgramTest, SetupDoneWritesTheFileBeforeTheMenuGoesOn) {
  std::string port_when_back;
  console_.on_wait = [&] {
    if (console_.pending() == 1 && std::filesystem::exists("varnholt.cfg"))
      port_when_back = text_of(file_bytes("varnholt.cfg"), 98);
  };
  run({platform::Key{31, 's'}, keys::kTab, keys::kTab, keys::kTab, keys::kTab, keys::kSpace,
       keys::function_key(10), platform::Key{45, 'x'}});
  EXPECT_EQ(port_when_back, "STANDARD LPT2");
}

TEST_F(ProgramTest, SetupEditsStayWhenTheSetupIsLeftWithExit) {
  run({platform::Key{31, 's'}, keys::kTab, keys::kTab, keys::kTab, keys::kTab, keys::kSpace,
       keys::kSpace, keys::kEsc, platform::Key{45, 'x'}});
  EXPECT_EQ(text_of(file_bytes("varnholt.cfg"), 98), "ALTRNATE LPT1");
}

TEST_F(ProgramTest, SetupFromTheFileIsUsedAndWrittenBack) {
  std::vector<char> bytes(117, '\0');
  std::memcpy(&bytes[0], "OLD", 3);
  std::memcpy(&bytes[98], "ALTRNATE LPT2", 13);
  {
    std::ofstream out("varnholt.cfg", std::ios::binary);
    out.write(bytes.data(), 117);
  }
  run({platform::Key{45, 'x'}});
  EXPECT_EQ(file_bytes("varnholt.cfg"), bytes);
}

TEST_F(ProgramTest, LibraryWithoutMainEndsQuietlyWithTheSetupWritten) {
  use_library(
      "[windows.version]\nat = [5, 5]\ntexts = [ { at = [0, 0], text = \"only a window\" } ]\n");
  EXPECT_EQ(shell::run_program(console_), 0);  // no key is read
  EXPECT_EQ(file_bytes("varnholt.cfg").size(), 117u);
}

TEST_F(ProgramTest, MissingHelpFileEndsWithAFailureAndWritesNothing) {
  shell::set_resource_fallback(false);
  testing::internal::CaptureStderr();
  EXPECT_NE(shell::run_program(console_), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("varnholt.hlp"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("varnholt.cfg"));
}

// Memory that cannot be had in the menu ends the run with a message and status 1 instead of an
// abort; what was open is let go, so the next run starts as ever.
TEST_F(ProgramTest, MemoryThatCannotBeHadEndsTheRunWithAMessage) {
  console_.on_wait = [this] {
    if (console_.screens_at_waits().size() == 2) throw std::bad_alloc();
  };
  testing::internal::CaptureStderr();
  EXPECT_EQ(run({}), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "varnholt: out of memory\n");

  HeadlessConsole next;
  next.push_keys({keys::kEnter, platform::Key{45, 'x'}});
  EXPECT_EQ(shell::run_program(next), 0);
  EXPECT_EQ(next.pending(), 0u);
}

TEST_F(ProgramTest, BrokenLibraryIsReportedWithItsLine) {
  use_library(
      "# a library naming a callback the program does not have\n"
      "[menus.main]\nat = [5, 5]\nentries = [ { text = \"Fly\", call = \"fly_away\" } ]\n");
  testing::internal::CaptureStderr();
  EXPECT_NE(shell::run_program(console_), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("fly_away"), std::string::npos) << said;
  EXPECT_NE(said.find("4"), std::string::npos) << said;
  EXPECT_EQ(file_bytes("varnholt.cfg").size(), 117u);
}

}  // namespace

// The USB adapter from the screens: FT232H is the port list's last name, and the Programming
// form's serial and interface reach varnholt.toml and the port layer at Done.
TEST_F(ProgramTest, SetupChoosesTheAdapterAndItsSerialAndInterface) {
  std::vector<platform::Key> script = {platform::Key{31, 's'}, keys::kTab, keys::kTab, keys::kTab,
                                       keys::kTab};
  for (int step = 0; step < 8; ++step) script.push_back(keys::kSpace);  // LPT1 ... FT232H
  // On to the Programming button: printer, Save, Exit, Programming.
  for (int field = 0; field < 4; ++field) script.push_back(keys::kTab);
  script.push_back(keys::kEnter);
  for (int field = 0; field < 4; ++field) script.push_back(keys::kTab);  // to the serial
  script.insert(script.end(), {platform::Key{33, 'F'}, platform::Key{20, 'T'},
                               platform::Key{2, '1'}, keys::kTab, keys::kSpace,
                               keys::function_key(10), keys::function_key(10),
                               platform::Key{45, 'x'}});
  console_.push_key(keys::kEnter);
  for (const platform::Key& key : script) console_.push_key(key);
  EXPECT_EQ(shell::run_program(console_), 0);
  EXPECT_EQ(text_of(file_bytes("varnholt.cfg"), 98), "FT232H");
  const std::vector<char> toml = file_bytes("varnholt.toml");
  const std::string text(toml.begin(), toml.end());
  EXPECT_NE(text.find("[port]\nadapter_serial = \"FT1\""), std::string::npos) << text;
  EXPECT_NE(text.find("adapter_interface = \"B\""), std::string::npos) << text;
  EXPECT_EQ(platform::adapter_choice().serial, "FT1");
  EXPECT_EQ(platform::adapter_choice().interface, 'B');
  shell::use_port_settings(shell::Settings{});
}
