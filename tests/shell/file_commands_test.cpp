// The file commands and the read-radio questions, driven from the main menu on the headless
// console.

#include "shell/file_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "personality/personality.h"
#include "platform/headless_console.h"
#include "shell/main_program.h"
#include "shell/sample_personalities.h"
#include "shell/setup_record.h"
#include "tests/support/scratch_dir.h"

namespace {

using platform::HeadlessConsole;
using test_support::ScratchDir;
namespace keys = platform::keys;

constexpr platform::Key kExit{45, 'x'};

std::vector<char> file_bytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

TEST(ValidateFile, CapitalsDigitsAndUnderscoresOnly) {
  struct Case {
    const char* name;
    int result;
  };
  const Case cases[] = {{"", 1},       {"RADIO_1", 1}, {"ABC123", 1}, {"A-B", 0}, {"abc", 0},
                        {"RADIOx", 0}, {"A B", 0},     {"X.Y", 0},    {"\xB0", 0}};
  for (const Case& c : cases) {
    HeadlessConsole console;
    if (c.result == 0) console.push_key(keys::kEnter);  // the message box's key
    EXPECT_EQ(shell::validate_file(c.name), c.result) << c.name;
    EXPECT_EQ(console.key_reads(), c.result == 0 ? 1 : 0) << c.name;
  }
}

class FileCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::the_setup() = shell::SetupRecord{};
    for (const shell::SamplePersonality& sample : shell::sample_personalities()) {
      ASSERT_TRUE(personality::personality_save(sample.personality, sample.file_name));
    }
    console_.push_key(keys::kEnter);  // the version window
  }

  // Runs the program with what the test has queued and then the script, and leaves with Exit.
  int run(std::initializer_list<platform::Key> script) {
    console_.push_keys(script);
    console_.push_key(kExit);
    return shell::run_program(console_);
  }

  ScratchDir dir_;
  HeadlessConsole console_;
};

TEST_F(FileCommandTest, NewPersonalityLeftWithExitMakesNoFile) {
  console_.push_key(platform::Key{49, 'n'});
  console_.type("NEWONE");
  run({keys::kEnter, keys::kEsc});
  EXPECT_FALSE(std::filesystem::exists("NEWONE.vhx"));
}

TEST_F(FileCommandTest, NewPersonalityDoneMakesTheFile) {
  console_.push_key(platform::Key{49, 'N'});
  console_.type("NEWONE");
  run({keys::kEnter, keys::function_key(10)});
  EXPECT_EQ(file_bytes("NEWONE.vhx").size(), 864u);
}

TEST_F(FileCommandTest, ANewNameTypedInLowerCaseIsEnteredInCapitals) {
  console_.push_key(platform::Key{49, 'n'});
  console_.type("cofire");
  run({keys::kEnter, keys::function_key(10)});
  EXPECT_EQ(file_bytes("COFIRE.vhx").size(), 864u);
}

TEST_F(FileCommandTest, NewPersonalityWithABadNameIsRefusedInTheForm) {
  console_.push_key(platform::Key{49, 'n'});
  console_.type("ba-");
  // Enter is refused (message box, key), the name is cleared with Backspace, then Esc.
  run({keys::kEnter, keys::kEnter, keys::kBackspace, keys::kBackspace, keys::kBackspace,
       keys::kEsc});
  EXPECT_FALSE(std::filesystem::exists("BA-.vhx"));
}

TEST_F(FileCommandTest, DeleteMovesTheChosenFileIntoDeletedAndSaysSoUntilTheNextKey) {
  const std::vector<char> marine = file_bytes("MARINE.vhx");
  std::filesystem::create_directory("deleted");
  std::ofstream("deleted/MARINE.vhx") << "an older MARINE";
  // The list is in byte order: COUNTY, MARINE, SITE_UHF; Down then Enter chooses MARINE.
  run({platform::Key{32, 'd'}, keys::kDown, keys::kEnter, keys::kDown});
  EXPECT_FALSE(std::filesystem::exists("MARINE.vhx"));
  EXPECT_EQ(file_bytes("deleted/MARINE.vhx"), marine) << "the older one is replaced";
  EXPECT_TRUE(std::filesystem::exists("COUNTY.vhx"));
  // The menu's last two waits, for Down and for Exit: the notice, then a blank bottom row.
  const std::vector<platform::ScreenShot>& waits = console_.screens_at_waits();
  ASSERT_GE(waits.size(), 2u);
  EXPECT_EQ(waits[waits.size() - 2].text_at(24, 0, 30), " MARINE.vhx moved to deleted/ ");
  EXPECT_EQ(waits.back().rows[24], std::string(80, ' '));
}

TEST_F(FileCommandTest, DeleteMakesDeletedAndNeverFollowsALinkAtItsName) {
  const std::vector<char> county = file_bytes("COUNTY.vhx");
  run({platform::Key{32, 'd'}, keys::kEnter});
  EXPECT_EQ(file_bytes("deleted/COUNTY.vhx"), county);

  // A link planted at deleted/ would carry the file elsewhere: the file stays where it is.
  std::filesystem::rename("deleted", "elsewhere");
  std::filesystem::create_directory_symlink("elsewhere", "deleted");
  run({keys::kEnter, platform::Key{32, 'd'}, keys::kEnter});  // the version; MARINE is first
  EXPECT_TRUE(std::filesystem::exists("MARINE.vhx"));
  EXPECT_FALSE(std::filesystem::exists("elsewhere/MARINE.vhx"));
}

// When the file cannot go into deleted/, it stays where it is and the bottom line says why.
TEST_F(FileCommandTest, ADeleteThatKeepsTheFileSaysWhy) {
  struct Case {
    const char* what;
    void (*plant)();
    const char* notice;
  };
  const Case cases[] = {
      {"a file at the folder's name", [] { std::ofstream("deleted") << "not a folder"; },
       " COUNTY.vhx kept: deleted/ is not a folder"},
      {"a link at the folder's name",
       [] {
         std::filesystem::create_directory("elsewhere");
         std::filesystem::create_directory_symlink("elsewhere", "deleted");
       },
       " COUNTY.vhx kept: deleted/ is a link"},
      {"a folder in the file's place",
       [] { std::filesystem::create_directories("deleted/COUNTY.vhx/inside"); },
       " COUNTY.vhx kept: deleted/COUNTY.vhx is a folder"},
  };
  const std::vector<char> county = file_bytes("COUNTY.vhx");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("deleted");
    std::filesystem::remove_all("elsewhere");
    c.plant();
    console_.forget_screens();
    run({platform::Key{32, 'd'}, keys::kEnter, keys::kDown});
    console_.push_key(keys::kEnter);  // the version window of the next run
    EXPECT_EQ(file_bytes("COUNTY.vhx"), county);
    const std::vector<platform::ScreenShot>& waits = console_.screens_at_waits();
    ASSERT_GE(waits.size(), 2u);
    const std::string notice = c.notice;
    EXPECT_EQ(waits[waits.size() - 2].text_at(24, 0, static_cast<int>(notice.size()) + 1),
              notice + " ");
  }
}

// A folder this user may not write into keeps the file and says so. Tried in a child that gives
// up root first, since root writes anywhere.
TEST_F(FileCommandTest, AnUnwritableDeletedFolderKeepsTheFile) {
  std::filesystem::permissions(dir_.path(), std::filesystem::perms::all);
  std::filesystem::create_directory("deleted");
  std::filesystem::permissions(
      "deleted", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                     std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  std::filesystem::permissions("COUNTY.vhx", std::filesystem::perms::all);
  const auto denied = [] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
    const shell::DeleteOutcome outcome = shell::move_to_deleted("COUNTY.vhx");
    std::fprintf(stderr, "%s\n", outcome.why_kept.c_str());
    const bool kept = !outcome.moved && std::filesystem::exists("COUNTY.vhx");
    std::_Exit(kept && outcome.why_kept == "deleted/ cannot be written" ? 0 : 1);
  };
  EXPECT_EXIT(denied(), testing::ExitedWithCode(0), "deleted/ cannot be written");
}

// A name from the directory with control characters shows them escaped wherever the screens
// name the file: a form's display field (Compare's first file) and the bottom line after a
// delete.
TEST_F(FileCommandTest, ANameWithControlCharactersShowsThemEscaped) {
  std::filesystem::rename("COUNTY.vhx", "A\x1B[2J.vhx");
  run({platform::Key{46, 'c'}, keys::kEnter, keys::kEsc,     // compare it, leave the form
       platform::Key{32, 'd'}, keys::kEnter, keys::kDown});  // delete it
  EXPECT_TRUE(std::filesystem::exists("deleted/A\x1B[2J.vhx"));
  EXPECT_TRUE(console_.showed("Compare : A\\033[2J.vhx"));
  EXPECT_TRUE(console_.showed(" A\\033[2J.vhx moved to deleted/ "));
  for (const platform::ScreenShot& shot : console_.screens_at_waits()) {
    EXPECT_EQ(shot.text().find('\x1B'), std::string::npos) << shot.text();
  }
}

TEST_F(FileCommandTest, EditOpensTheChosenFileAndEscLeavesItAlone) {
  const std::vector<char> before = file_bytes("COUNTY.vhx");
  run({platform::Key{18, 'e'}, keys::kEnter, keys::kEsc});
  EXPECT_EQ(file_bytes("COUNTY.vhx"), before);
  EXPECT_STREQ(personality::the_personality().main.channels[0].label, "DISPATCH");
}

// N, Esc or Enter (the question starts on No) keep the file; nothing is read.
TEST_F(FileCommandTest, ReadIntoAnExistingNameAnsweredNoLeavesTheFileAndClearsMemory) {
  const std::vector<char> before = file_bytes("COUNTY.vhx");
  for (platform::Key answer : {platform::Key{49, 'n'}, keys::kEsc, keys::kEnter}) {
    SCOPED_TRACE(answer.scan);
    console_.push_key(platform::Key{19, 'r'});
    console_.type("COUNTY");
    console_.push_keys({keys::kEnter, answer});
  }
  run({});
  EXPECT_EQ(console_.pending(), 0u) << "no model was asked for";
  EXPECT_EQ(file_bytes("COUNTY.vhx"), before);
  const personality::Personality& p = personality::the_personality();
  const auto* bytes = reinterpret_cast<const unsigned char*>(&p);
  EXPECT_TRUE(std::all_of(bytes, bytes + sizeof p, [](unsigned char b) { return b == 0; }));
}

}  // namespace
