// The channel editor's Program Radio with changes the file does not hold, through the program's
// own function list, into a lock-step 'M' radio (backed up and verified on every programming).
// After every path nothing on the screen or in varnholt.log may say that a file on disk holds an
// image it does not encode to, and the file named is the one on disk, never the name stored in
// it (a copied file keeps the old one).

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "editing/channel_editor.h"
#include "personality/personality.h"
#include "personality/radio_image.h"
#include "personality/text_field.h"
#include "platform/headless_console.h"
#include "radiolink/programming_log.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "tests/support/file_bytes.h"
#include "tests/support/lock_step_radios.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/shipped_program.h"

namespace {

namespace keys = platform::keys;
using personality::ImageModel;

constexpr char kFile[] = "COPY.vhx";          // the file on disk
constexpr char kStoredName[] = "COUNTY.vhx";  // the name stored inside it

enum class Answer { yes, no, esc };

struct Case {
  const char* name;
  Answer answer;                // to "Save COPY.vhx first? (Y/N)"
  bool sent;                    // the radio was programmed
  const char* logged_file;      // file= in every line
  const char* notice;           // the verify's notice
  const char* on_disk_tx_freq;  // channel 1's Tx Freq in COPY.vhx afterwards
};

const Case kCases[] = {
    {"SavedFirst", Answer::yes, true, "COPY.vhx", " Verified: the radio holds COPY.vhx",
     "160.5"},
    {"UnsavedEdits", Answer::no, true, "COPY.vhx*",
     " Verified: the radio holds the unsaved edits of COPY.vhx", "151.6250"},
    {"LeftWithEsc", Answer::esc, false, "", "", "151.6250"},
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

std::vector<std::string> lines_of(const char* path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// COPY.vhx, a copy of COUNTY.vhx: its stored name is the old one. An 'M' radio holds all of it.
bool write_the_copy() {
  personality::Personality p{};
  personality::personality_reset(p, kStoredName, "136 - 174 Mhz");
  personality::set_field(p.main.channels[0].tx_freq, "151.6250");
  personality::set_field(p.main.channels[0].rx_freq, "156.8000");
  personality::set_field(p.scan.scan_speed, "250");
  return personality::personality_save(p, kFile);
}

personality::Personality file_personality(const char* path) {
  personality::Personality p{};
  personality::personality_load(p, path, personality::LoadPreparation::editor, "");
  return p;
}

class ProgramEdited : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit_.ready()) << kit::last_error();
    shell::the_settings() = shell::Settings{};
    radiolink::programming_log() = radiolink::ProgrammingLog{};
    ASSERT_TRUE(write_the_copy());
  }

  test_support::ScratchDir dir_;
  platform::HeadlessConsole console_;
  test_support::ShippedProgramKit kit_;
  test_support::LockStepRadios radios_{std::vector<std::uint8_t>(128, 0x5A)};
  personality::ToneTable tones_{shell::resource_path("VARNHOLT.COD")};
};

TEST_P(ProgramEdited, TheRecordAndTheScreenSayWhatWasSent) {
  const Case& c = GetParam();
  // Channel 1's Tx Freq changed, then Tab to the buttons and on to Program Radio.
  console_.push_key(keys::kEnter);
  console_.type("160.5");
  console_.push_keys({keys::kTab, keys::kTab, keys::kTab, keys::kTab, keys::kEnter});
  switch (c.answer) {
    case Answer::yes:
      console_.type("y");
      break;
    case Answer::no:
      console_.type("n");
      break;
    case Answer::esc:
      console_.push_key(keys::kEsc);
      break;
  }
  if (c.sent) {
    console_.type("m");
    console_.push_keys({keys::kEnter, keys::kEnter, keys::kEnter});  // model, start key, notice
  }
  console_.push_key(keys::kEsc);  // leave the editor; with changes still unsaved, Y discards
  if (c.answer != Answer::yes) console_.type("y");
  editing::edit_personality(kFile, "136 - 174 Mhz");
  EXPECT_EQ(console_.pending(), 0u) << console_.last_screen();

  EXPECT_TRUE(console_.showed("Save COPY.vhx first? (Y/N)")) << "the question comes first";
  const personality::Personality on_disk = file_personality(kFile);
  EXPECT_STREQ(on_disk.main.channels[0].tx_freq, c.on_disk_tx_freq);
  EXPECT_EQ(radios_.models(), c.sent ? "M" : "");
  if (c.sent) {
    EXPECT_TRUE(console_.showed(c.notice)) << console_.last_screen();
  }
  for (const char* claim : {"holds COUNTY.vhx", "edits of COUNTY.vhx", "Save COUNTY.vhx"}) {
    EXPECT_FALSE(console_.showed(claim)) << "the stored name is never the file's name";
  }
  if (c.answer == Answer::no) {
    EXPECT_FALSE(console_.showed("holds COPY.vhx")) << "the file does not hold what was sent";
  }

  // Every line names the file as it was sent, and a line without the '*' has the digest of
  // what the file on disk encodes to.
  const std::string disk_digest =
      radiolink::sha256_hex(personality::encode_image(ImageModel::M, on_disk, tones_));
  const std::vector<std::string> lines = lines_of(radiolink::kLogFile);
  EXPECT_EQ(lines.size(), c.sent ? 3u : 0u);  // backup, program, verify
  const std::regex fields(R"( (\w+) model=M file=(\S+) sha256=([0-9a-f]{64}) )");
  for (const std::string& line : lines) {
    std::smatch match;
    ASSERT_TRUE(std::regex_search(line, match, fields)) << line;
    EXPECT_EQ(match[2].str(), c.logged_file) << line;  // never the stored COUNTY.vhx
    if (match[1].str() == "backup") continue;  // the radio's old contents
    EXPECT_EQ(match[3].str() == disk_digest, c.answer == Answer::yes) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryAnswer, ProgramEdited, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

// With nothing changed there is nothing to ask: the file is what the radio gets.
TEST(ProgramEditedUnchanged, ProgramsTheFileWithoutAsking) {
  test_support::ScratchDir dir;
  platform::HeadlessConsole console;
  test_support::ShippedProgramKit kit;
  ASSERT_TRUE(kit.ready()) << kit::last_error();
  shell::the_settings() = shell::Settings{};
  radiolink::programming_log() = radiolink::ProgrammingLog{};
  test_support::LockStepRadios radios(std::vector<std::uint8_t>(128, 0x5A));
  ASSERT_TRUE(write_the_copy());
  console.push_keys({keys::kTab, keys::kTab, keys::kTab, keys::kTab, keys::kEnter});
  console.type("m");
  console.push_keys({keys::kEnter, keys::kEnter, keys::kEnter, keys::kEsc});
  editing::edit_personality(kFile, "136 - 174 Mhz");
  EXPECT_FALSE(console.showed("first? (Y/N)"));
  EXPECT_TRUE(console.showed(" Verified: the radio holds COPY.vhx"));
  for (const std::string& line : lines_of(radiolink::kLogFile)) {
    EXPECT_NE(line.find(" file=COPY.vhx "), std::string::npos) << line;
  }
}

}  // namespace
