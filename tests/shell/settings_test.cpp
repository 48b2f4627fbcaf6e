#include "shell/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "kit/kit.h"
#include "personality/text_field.h"
#include "platform/ftdi_adapter.h"
#include "platform/headless_console.h"
#include "platform/keys.h"
#include "shell/settings_form.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/shipped_program.h"

namespace shell {
namespace {

using test_support::ScratchDir;
using test_support::write_bytes;

TEST(Settings, AMissingFileGivesTheDefaultsWithoutAnError) {
  ScratchDir dir;
  const SettingsLoad load = settings_read();
  EXPECT_EQ(load.settings, Settings{});
  EXPECT_EQ(load.error, "");
}

TEST(Settings, WhatIsWrittenReadsBackTheSame) {
  ScratchDir dir;
  for (const bool capture : {false, true}) {
    const Settings settings{false, StepPolicy::always, StepPolicy::never, "Office \"A\"\\2\t",
                            capture, "FT4Q8X2B", 'B'};
    ASSERT_TRUE(settings_write(settings));
    const SettingsLoad load = settings_read();
    EXPECT_EQ(load.error, "");
    EXPECT_EQ(load.settings, settings);
  }
}

TEST(Settings, AreWrittenInPlaceOfALinkPlantedAtTheNameNeverThroughIt) {
  ScratchDir dir;
  write_bytes("victim", "someone else's file\n");
  std::filesystem::create_symlink("victim", kSettingsFile);
  ASSERT_TRUE(settings_write(Settings{}));
  EXPECT_EQ(test_support::file_bytes("victim"), "someone else's file\n");
  EXPECT_FALSE(std::filesystem::is_symlink(kSettingsFile));
  EXPECT_EQ(settings_read().error, "");
}

TEST(Settings, APartialFileKeepsTheDefaultsOfWhatItLeavesOut) {
  ScratchDir dir;
  write_bytes(kSettingsFile, "[programming]\nverify = \"always\"\n");
  const SettingsLoad load = settings_read();
  EXPECT_EQ(load.error, "");
  Settings expected;
  expected.verify = StepPolicy::always;
  EXPECT_EQ(load.settings, expected);
}

struct BadFile {
  const char* text;
  const char* error;
};

class SettingsBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(SettingsBadFile, GivesTheDefaultsAndSaysWhereAndWhy) {
  ScratchDir dir;
  write_bytes(kSettingsFile, GetParam().text);
  const SettingsLoad load = settings_read();
  EXPECT_EQ(load.settings, Settings{});
  EXPECT_EQ(load.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBadFile,
    ::testing::Values(
        BadFile{"[programming]\ncheck = false\nbackup = \"sometimes\"\n",
                "varnholt.toml:3: backup must be ask, always or never"},
        BadFile{"[programming]\nverify = 1\n",
                "varnholt.toml:2: verify must be ask, always or never"},
        BadFile{"[programming]\ncheck = \"yes\"\n", "varnholt.toml:2: check must be true or false"},
        BadFile{"[printing]\nqueue = 7\n", "varnholt.toml:2: queue must be a text in quotes"},
        BadFile{"[diagnostics]\ncapture = \"yes\"\n",
                "varnholt.toml:2: capture must be true or false"},
        BadFile{"[port]\nadapter_serial = 12345\n",
                "varnholt.toml:2: adapter_serial must be a text in quotes"},
        BadFile{"[port]\nadapter_interface = \"E\"\n",
                "varnholt.toml:2: adapter_interface must be \"A\", \"B\", \"C\" or \"D\""},
        BadFile{"[port]\nadapter_interface = \"AB\"\n",
                "varnholt.toml:2: adapter_interface must be \"A\", \"B\", \"C\" or \"D\""},
        BadFile{"[programming\ncheck = true\n",
                "varnholt.toml:1: Error while parsing table header: expected ']', saw '\\n'"}));

TEST(Settings, ADirectoryOrAHugeFileIsRefusedWithTheDefaults) {
  ScratchDir dir;
  ::mkdir(kSettingsFile, 0700);
  EXPECT_EQ(settings_read().error, "varnholt.toml: cannot be read");
  ::rmdir(kSettingsFile);
  write_bytes(kSettingsFile, "# " + std::string(70 * 1024, 'x') + "\n");
  const SettingsLoad load = settings_read();
  EXPECT_EQ(load.settings, Settings{});
  EXPECT_EQ(load.error, "varnholt.toml: too large for a settings file");
}

TEST(Settings, ThePortSettingsReachTheAdapterChoice) {
  ScratchDir dir;
  write_bytes(kSettingsFile, "[port]\nadapter_serial = \"FT4Q8X2B\"\nadapter_interface = \"B\"\n");
  use_port_settings(settings_read().settings);
  EXPECT_EQ(platform::adapter_choice().serial, "FT4Q8X2B");
  EXPECT_EQ(platform::adapter_choice().interface, 'B');
  use_port_settings(Settings{});
  EXPECT_EQ(platform::adapter_choice().serial, "");
  EXPECT_EQ(platform::adapter_choice().interface, 'A');
}

TEST(SettingsArea, TheQueueFieldsTrailingBlanksAreNotPartOfTheName) {
  SettingsArea area = settings_area_of(Settings{});
  personality::set_field(area.adapter_serial, "FT1   ");
  EXPECT_EQ(settings_of(area).adapter_serial, "FT1");
  personality::set_field(area.queue, "office   ");
  EXPECT_EQ(settings_of(area).queue, "office");
  personality::set_field(area.queue, "   ");
  EXPECT_EQ(settings_of(area).queue, "") << "blanks alone are the default queue";
}

// The Programming form has no field for [diagnostics] capture: Done keeps it as it was.
TEST(SettingsForm, DoneKeepsWhatTheFormDoesNotShow) {
  ScratchDir dir;
  test_support::ShippedProgramKit kit;
  ASSERT_TRUE(kit.ready()) << kit::last_error();
  platform::HeadlessConsole console;
  console.push_key(platform::keys::function_key(10));
  Settings& settings = the_settings();
  settings = Settings{};
  settings.capture = true;
  kit::CallContext context{nullptr, nullptr};
  programming_settings(context);
  EXPECT_TRUE(the_settings().capture);
  EXPECT_TRUE(settings_read().settings.capture);
  the_settings() = Settings{};
}

}  // namespace
}  // namespace shell
