/*
 * Checks the printed personality report at two levels. The first tests build a personality in
 * memory and examine the text made from it, either byte for byte against a golden page or by
 * picking out single lines. The later ones run the print commands on files in a scratch directory
 * with a scripted keyboard, then look at the output file, the message boxes and the keys read.
 * Keys must be queued before a command starts. The commands load into one shared personality, so
 * leftovers there could hide a failed load unless a test first fills it with other values.
 */
#include "editing/report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editing/print_command.h"
#include "personality/personality.h"
#include "personality/text_field.h"
#include "report_fixture.h"
#include "screen_watch.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace {

using editing_test::ScreenWatch;
using test_support::file_bytes;
using test_support::ScratchDir;

std::string golden_report() {
  return file_bytes(EDITING_GOLDEN "/fixture_report.prn");
}

// The report's lines without their CR LF.
std::vector<std::string> lines_of(const std::string& report) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = report.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(report.substr(start, end - start));
    start = end + 2;
  }
  // Text after the last CR LF counts as a line even when it is empty: "a\r\nb" gives "a" and "b",
  // while "a\r\n" gives "a" and an empty line.
  lines.push_back(report.substr(start));
  return lines;
}

// Finds the first line with this prefix; rfind limited to position 0 tests the start only. Without
// a match it returns a sentence naming the prefix, so a failed comparison shows what was sought.
std::string line_starting(const std::string& report, const std::string& start) {
  for (const std::string& line : lines_of(report))
    if (line.rfind(start, 0) == 0) return line;
  return "(no line starting \"" + start + "\")";
}

TEST(PersonalityReport, MatchesTheGoldenPage) {
  const std::string golden = golden_report();
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(editing::personality_report(editing_test::report_fixture()), golden);
}

TEST(PersonalityReport, IsOnePageWithDosLineEnds) {
  const std::string report = editing::personality_report(editing_test::report_fixture());
  // The bar is 80 shade characters, then 49 backspaces bring the print position back to column 31
  // (80 - 49), where the name overprints the shading.
  EXPECT_EQ(report.rfind(std::string(80, '\xB0') + std::string(49, '\b') + "Brennick Inc.", 0), 0u);
  EXPECT_EQ(report.back(), '\f');
  EXPECT_EQ(std::count(report.begin(), report.end(), '\f'), 1);
  // Every line feed follows a carriage return, and no carriage return stands alone.
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'),
            std::count(report.begin(), report.end(), '\r'));
  // Each line feed found here accounts for a different carriage return, so with the equal counts
  // above none can be left over.
  for (std::size_t at = report.find('\n'); at != std::string::npos; at = report.find('\n', at + 1))
    EXPECT_EQ(report[at - 1], '\r');
}

// The value 2 separates the two rules: a channel column is marked only for exactly 1, so its flags
// print as blanks, while an option prints ON for 2 and 255 alike.
TEST(PersonalityReport, ChannelFlagsMarkOnlyOneWhileOptionsAreOnForAnyNonZero) {
  personality::Personality p{};
  personality::personality_reset(p, "FLAGS.VHX", personality::kBandSplitVhf);
  for (personality::Channel& channel : p.main.channels) {
    channel.tx_i_flag = channel.rx_i_flag = channel.c_flag = channel.s_flag = channel.l_flag = 2;
  }
  p.main.tx_lock = 2;
  p.scan.tx_on_pri = 255;
  const std::string report = editing::personality_report(p);

  EXPECT_EQ(line_starting(report, "                1 "),
            "                1   CHAN 1              NONE               NONE           ");
  EXPECT_EQ(line_starting(report, "               Tx Lock"), "               Tx Lock        : ON");
  EXPECT_EQ(line_starting(report, "               Tx On Pri."),
            "               Tx On Pri.     : ON");
}

// Filling a field completely removes its terminator. Nine Z and two blanks must follow the channel
// number, and PS Delay must stop at two digits, which shows that printing is bounded by the field
// size and does not run into the next field.
TEST(PersonalityReport, AFieldWithoutItsNulPrintsNoMoreThanItsWidth) {
  personality::Personality p{};
  personality::personality_reset(p, "X.VHX", personality::kBandSplitVhf);
  std::memset(p.main.channels[0].label, 'Z', sizeof p.main.channels[0].label);
  std::memset(p.power.ps_delay, '7', sizeof p.power.ps_delay);
  const std::string report = editing::personality_report(p);
  EXPECT_EQ(line_starting(report, "                1 ").substr(0, 29),
            "                1 ZZZZZZZZZ  ");
  EXPECT_EQ(line_starting(report, "               PS Delay"),
            "               PS Delay Time  : 77 sec");
}

class PrintCommand : public ::testing::Test {
 protected:
  ScratchDir dir_;
  ScreenWatch watch_;
};

TEST_F(PrintCommand, APrinterNamedAsAFileReceivesTheReport) {
  ASSERT_TRUE(personality::personality_save(editing_test::report_fixture(), "FIXTURE.VHX"));
  // The shared personality now differs from the saved file, so a page equal to the golden one can
  // only come from loading that file.
  personality::personality_reset(personality::the_personality(), "OTHER.VHX", "400 - 520 Mhz");

  EXPECT_EQ(editing::print_personality_file("FIXTURE.VHX", "report.prn"), 0);

  EXPECT_EQ(file_bytes("report.prn"), golden_report());
  EXPECT_EQ(watch_.keys().key_reads(), 0);
  // The bottom row says where it went.
  EXPECT_EQ(platform::HeadlessConsole::row_text(24).substr(0, 35),
            " FIXTURE.VHX printed to report.prn ");
}

TEST_F(PrintCommand, AnOldFilePrintsTheOptionDefaultsForWhatItLacks) {
  // A version 10 file (738 bytes): channel texts, CCT, four switches and the band split.
  std::string old(738, '\0');
  std::memcpy(old.data() + 11, "146.5200", 8);
  std::memcpy(old.data() + 21, " 67.0", 5);
  old[704] = 20;  // CCT 20 s
  old[706] = 1;   // Tx Hang
  // The text's 13 characters end at byte 736, which leaves byte 737, the last of the file, as its
  // NUL.
  std::memcpy(old.data() + 724, "136 - 174 Mhz", 13);
  test_support::write_bytes("OLD.VHX", old);

  // Whatever options memory held before must not reach the page.
  personality::Personality& p = personality::the_personality();
  personality::personality_reset(p, "PREV.VHX", personality::kBandSplitVhf);
  p.main.beep_on = 0;
  personality::set_field(p.scan.scan_speed, "250");
  personality::set_field(p.tones.tone_a, "100.0");

  editing::print_personality_file("OLD.VHX", "old.prn");
  const std::string report = file_bytes("old.prn");
  EXPECT_EQ(line_starting(report, "               CCT"), "               CCT            : 20 sec");
  EXPECT_EQ(line_starting(report, "               Tx Hang"), "               Tx Hang        : ON");
  // None of the bytes written to the file sets these three options, and memory held off, 250 and
  // 100.0, so ON, 100 and 0.0 must be the defaults.
  EXPECT_EQ(line_starting(report, "               Beep On"), "               Beep On        : ON");
  EXPECT_EQ(line_starting(report, "               Scan Speed"),
            "               Scan Speed     : 100 msec");
  EXPECT_EQ(line_starting(report, "               Tone A"),
            "               Tone A         :   0.0 Hz.");
  EXPECT_NE(line_starting(report, "                1 ").find("146.5200   67.0"), std::string::npos);
}

TEST_F(PrintCommand, AFileGoneSinceItWasChosenIsRefusedAndNothingPrinted) {
  // The error box waits for a key, so one must be in the script.
  watch_.keys().push_key(platform::keys::kEnter);
  EXPECT_EQ(editing::print_personality_file("GONE.VHX", "gone.prn"), 0);
  EXPECT_EQ(watch_.error_boxes(), 1);
  EXPECT_TRUE(watch_.saw("ERROR: Cannot open file"));
  EXPECT_FALSE(std::filesystem::exists("gone.prn"));
}

TEST_F(PrintCommand, APrinterThatCannotBeOpenedIsReportedOnce) {
  ASSERT_TRUE(personality::personality_save(editing_test::report_fixture(), "FIXTURE.VHX"));
  std::filesystem::create_directory("busy");
  // These include a directory, a path into a folder that does not exist, one outside the working
  // directory and one below something that is not a directory.
  for (const char* printer : {"busy", "sub/report.prn", "../report.prn", "", "/dev/null/x"}) {
    SCOPED_TRACE(printer);
    // Dropping the earlier screens makes the box count below belong to this printer alone.
    watch_.forget();
    watch_.keys().push_key(platform::keys::kEnter);
    EXPECT_EQ(editing::print_personality_file("FIXTURE.VHX", printer), 0);
    EXPECT_EQ(watch_.error_boxes(), 1);
    EXPECT_TRUE(watch_.saw("ERROR: Cannot access printer"));
    EXPECT_EQ(platform::HeadlessConsole::row_text(24).find("printed"), std::string::npos)
        << "no notice of a print that failed";
  }
  // The parent folder does exist, so this checks that refusing "../report.prn" also left no file
  // there.
  EXPECT_FALSE(std::filesystem::exists(dir_.path().parent_path() / "report.prn"));
  // The personality keeps what was loaded.
  EXPECT_STREQ(personality::the_personality().main.file_name, "FIXTURE.VHX");
}

// Both calls return 0, so only the output file tells a cancelled choice from a completed print.
TEST_F(PrintCommand, TheChosenFileIsPrintedAndNothingWhenNoneIsChosen) {
  ASSERT_TRUE(personality::personality_save(editing_test::report_fixture(), "FIXTURE.VHX"));
  watch_.keys().push_key(platform::keys::kEsc);
  EXPECT_EQ(editing::print_filename("chosen.prn"), 0);
  EXPECT_FALSE(std::filesystem::exists("chosen.prn"));

  watch_.keys().push_key(platform::keys::kEnter);
  EXPECT_EQ(editing::print_filename("chosen.prn"), 0);
  EXPECT_EQ(file_bytes("chosen.prn"), golden_report());
  EXPECT_EQ(watch_.error_boxes(), 0);
}

TEST_F(PrintCommand, WithoutAPrinterTheMessageShowsOnceAndTheChooserNotAgain) {
  ASSERT_TRUE(personality::personality_save(editing_test::report_fixture(), "FIXTURE.VHX"));
  // One Enter picks the file and the other closes the error box. With both consumed and one box
  // counted, the command ended without asking for another file.
  watch_.keys().push_keys({platform::keys::kEnter, platform::keys::kEnter});
  EXPECT_EQ(editing::print_filename("no/such/printer"), 0);
  EXPECT_EQ(watch_.keys().pending(), 0u);
  EXPECT_EQ(watch_.error_boxes(), 1);
  EXPECT_TRUE(watch_.saw("ERROR: Cannot access printer"));
}

}  // namespace
