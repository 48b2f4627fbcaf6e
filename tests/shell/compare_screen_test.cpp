// "Compare personalities" from the main menu: a file against a file and against a simulated
// radio, on the headless console, looking at the window while it waits.

#include "shell/compare_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "personality/radio_image.h"
#include "personality/text_field.h"
#include "platform/headless_console.h"
#include "platform/keys.h"
#include "shell/main_program.h"
#include "shell/resources.h"
#include "shell/sample_personalities.h"
#include "shell/setup_record.h"
#include "tests/support/lock_step_radios.h"
#include "tests/support/scratch_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
namespace keys = platform::keys;
using personality::Personality;

const platform::Key kCompare{46, 'c'};
const platform::Key kExit{45, 'x'};

// COUNTY, and COUNTY with a tone, a label and the scan wait changed.
Personality county() {
  return sample_personalities().front().personality;
}
Personality county_changed() {
  Personality p = county();
  personality::set_field(p.main.channels[6].tx_vt, "123.0");
  personality::set_field(p.main.channels[6].tx_freq, "155.7450");
  personality::set_field(p.main.channels[11].label, "YARD");
  personality::set_field(p.scan.scan_wait, "1.0");
  return p;
}

std::vector<std::string> names_in_directory() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The rows of the first wait that showed `text`, or nothing.
std::vector<std::string> rows_of_wait_showing(const platform::HeadlessConsole& console,
                                              const std::string& text) {
  for (const platform::ScreenShot& shot : console.screens_at_waits()) {
    if (shot.shows(text)) return shot.rows;
  }
  return {};
}

bool any_row_has(const std::vector<std::string>& rows, const std::string& text) {
  return std::ranges::any_of(
      rows, [&](const std::string& r) { return r.find(text) != std::string::npos; });
}

class CompareScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    the_setup() = SetupRecord{};
    ASSERT_TRUE(personality::personality_save(county(), "A.vhx"));
    ASSERT_TRUE(personality::personality_save(county_changed(), "B.vhx"));
  }
  test_support::ScratchDir dir_;
  platform::HeadlessConsole console_;
};

TEST_F(CompareScreen, AFileWithAFileShowsTheDifferencesInWords) {
  platform::HeadlessConsole& console = console_;
  console.push_keys({keys::kEnter, kCompare, keys::kEnter});  // the version window, C, A.vhx
  console.push_keys({keys::kEnter});                          // with: File
  console.type("b");                                          // B.vhx in the chooser
  console.push_keys({keys::kEnter, keys::function_key(1), keys::kEsc, keys::kEsc, kExit});
  EXPECT_EQ(run_program(console_), 0);

  const std::vector<std::string> rows = rows_of_wait_showing(console_, " A.vhx -> B.vhx ");
  ASSERT_FALSE(rows.empty()) << "the window of differences was never shown";
  for (const char* line :
       {"Ch 7   Tx Freq     (blank) -> 155.7450", "Ch 7   Tx VT       NONE -> 123.0",
        "Ch 12  Label       CHAN 12 -> YARD", "Scan   Scan Wait   2 -> 1.0 sec"}) {
    EXPECT_TRUE(any_row_has(rows, line)) << line;
  }
  EXPECT_TRUE(console_.showed("Differences")) << "F1 shows the window's help";
  EXPECT_EQ(names_in_directory(), (std::vector<std::string>{"A.vhx", "B.vhx", "varnholt.cfg"}));
}

TEST_F(CompareScreen, TheSameFileTwiceIsTheSame) {
  platform::HeadlessConsole& console = console_;
  console.push_keys(
      {keys::kEnter, kCompare, keys::kEnter, keys::kEnter, keys::kEnter, keys::kEsc, kExit});
  EXPECT_EQ(run_program(console_), 0);
  const std::vector<std::string> rows = rows_of_wait_showing(console_, " A.vhx -> A.vhx ");
  EXPECT_TRUE(any_row_has(rows, "The personalities are the same"));
}

TEST_F(CompareScreen, AFileWithARadioReadsIntoMemoryOnlyAndLeavesOutWhatTheModelLacks) {
  const personality::ToneTable tones(resource_path("VARNHOLT.COD"));
  test_support::LockStepRadios radios(
      personality::encode_image(personality::ImageModel::P, county_changed(), tones));
  platform::HeadlessConsole& console = console_;
  console.push_keys({keys::kEnter, kCompare, keys::kEnter});  // the version window, C, A.vhx
  console.type("r");
  console.push_key(keys::kEnter);  // with: Radio
  console.type("p");
  console.push_keys({keys::kEnter,  // mob_port
                     keys::kEnter,  // the start key
                     keys::kEnter,  // " Routine complete"
                     keys::kEsc, kExit});
  EXPECT_EQ(run_program(console_), 0);
  EXPECT_EQ(radios.models(), "P");

  // The transfer window names what the read is for, as the other transfers name theirs.
  EXPECT_FALSE(
      rows_of_wait_showing(console_, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 Compare: A.vhx ")
          .empty());
  const std::vector<std::string> rows = rows_of_wait_showing(console_, " A.vhx -> radio P ");
  ASSERT_FALSE(rows.empty()) << "the window of differences was never shown";
  EXPECT_TRUE(any_row_has(rows, "Ch 7   Tx VT       NONE -> 123.0"));
  EXPECT_FALSE(any_row_has(rows, "Label ")) << "a 'P' radio keeps no labels";
  EXPECT_TRUE(any_row_has(rows, "Not stored by this radio: Label,"));
  EXPECT_TRUE(any_row_has(rows, "Scan w / VT")) << "the long line goes on below";
  EXPECT_EQ(names_in_directory(), (std::vector<std::string>{"A.vhx", "B.vhx", "varnholt.cfg"}))
      << "no TEMPRD.MAX, no personality file";
}

// A file name and a label from outside show their control characters escaped, in the window's
// title and in its lines; nothing of them reaches the screen raw.
TEST_F(CompareScreen, ControlCharactersInNamesAndLabelsShowEscaped) {
  Personality odd = county();
  personality::set_field(odd.main.channels[0].label, "A\x1B[2J");
  ASSERT_TRUE(personality::personality_save(odd, "C\x07.vhx"));
  platform::HeadlessConsole& console = console_;
  console.push_keys({keys::kEnter, kCompare, keys::kEnter});  // the version window, C, A.vhx
  console.push_keys({keys::kEnter});                          // with: File
  console.type("c");                                          // C\007 in the chooser
  console.push_keys({keys::kEnter, keys::kEsc, kExit});
  EXPECT_EQ(run_program(console_), 0);

  const std::vector<std::string> rows = rows_of_wait_showing(console_, " A.vhx -> C\\007.vhx ");
  ASSERT_FALSE(rows.empty()) << "the window of differences was never shown";
  EXPECT_TRUE(any_row_has(rows, "Ch 1   Label       DISPATCH -> A\\033[2J"));
  for (const std::string& row : rows) {
    EXPECT_EQ(row.find_first_of("\x07\x1B"), std::string::npos) << row;
  }
}

}  // namespace
}  // namespace shell
