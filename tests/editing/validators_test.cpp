/*
 * Drives the field checks of the editing forms with tables of texts, each paired with the exact
 * refusal message or an empty one for acceptance. Every case passes through one routine that gives
 * the check a fresh headless console and one queued key, then compares the return value, the keys
 * read and the boxes shown. The tables concentrate on range edges, step sizes and the way text is
 * parsed into a number. The frequency checks also depend on the band split in the shared
 * personality, so their tests must set it before running a table.
 */
#include "editing/validators.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "personality/personality.h"
#include "personality/text_field.h"
#include "platform/keys.h"
#include "screen_watch.h"

namespace {

using editing_test::ScreenWatch;
using Validator = int (*)(const char*);

// One field text and what the check must do with it: accept (empty message) or refuse with
// exactly that message.
struct Case {
  const char* text;
  const char* message;
};

// Used by the trace in check, so a failure names the text and the expected outcome, for example
// "0.75" followed by its error message.
std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << '"' << c.text << "\" -> " << (*c.message ? c.message : "accepted");
}

// Runs one case with one key in the script: a refusal must show its one message box, wait for
// that key and return 0; an acceptance must read no key at all.
void check(Validator validate, const Case& c) {
  SCOPED_TRACE(testing::Message() << c);
  // A new console for each case keeps key reads and error boxes from adding up across a table.
  ScreenWatch watch;
  // The key is queued for accepted texts too, so a count of zero reads proves that the check left
  // an available key alone.
  watch.keys().push_key(platform::keys::kEnter);
  const bool refused = *c.message != '\0';

  const int result = validate(c.text);

  EXPECT_EQ(result, refused ? 0 : 1);
  EXPECT_EQ(watch.keys().key_reads(), refused ? 1 : 0);
  EXPECT_EQ(watch.error_boxes(), refused ? 1 : 0);
  if (refused) {
    EXPECT_TRUE(watch.saw(c.message));
    // The box is gone once its key is read.
    bool box_left = false;
    for (int row = 0; row < 25; ++row)
      box_left |= platform::HeadlessConsole::row_text(row).find("PRESS A KEY") != std::string::npos;
    EXPECT_FALSE(box_left);
  }
}

void check_all(Validator validate, const std::vector<Case>& cases) {
  for (const Case& c : cases) check(validate, c);
}

// tx_validate and rx_validate take only the text, so the band they test against has to be placed
// in the shared personality beforehand.
void set_band_split(const char* band_split) {
  personality::set_field(personality::the_personality().main.band_split, band_split);
}

constexpr char kOk[] = "";

// A wrong character is tried at the start, in the middle and at the end, so a check that looked at
// only one position would fail. The bytes from 0x80 up are negative where char is signed and must
// still be refused.
TEST(NameValidate, AcceptsOnlyUpperCaseDigitsBlankAndUnderscore) {
  constexpr char kMessage[] = "ERROR: Only A to Z, 0 to 9, SPACE and _ allowed";
  check_all(editing::name_validate, {
                                        {"CHAN 1", kOk},
                                        {"", kOk},
                                        {"A_Z 0 9", kOk},
                                        {"        ", kOk},
                                        {"chan 1", kMessage},
                                        {"CHAn", kMessage},
                                        {"-CHAN", kMessage},
                                        {"CHAN-", kMessage},
                                        {"CH.1", kMessage},
                                        {"\x80", kMessage},
                                        {"CH\xE9", kMessage},
                                        {"CH\xFF", kMessage},
                                    });
}

// The limits and the step apply to whole milliseconds: 4.5 becomes 4500, a multiple of 500, while
// 1.2 becomes 1200 and leaves 200. The limits come before the step: 0.4 gives 400, which breaks
// both rules, yet the message is the one for the minimum.
TEST(ScanWaitVal, HalfSecondStepsFromHalfToTen) {
  check_all(editing::scan_wait_val,
            {
                {"0.5", kOk},
                {"4", kOk},
                {"4.5", kOk},
                {"10", kOk},
                {"10.0", kOk},
                {"0.75", "ERROR: Scan wait must be evenly divisible by 0.5 seconds"},
                {"1.2", "ERROR: Scan wait must be evenly divisible by 0.5 seconds"},
                {"10.5", "ERROR: Scan wait must be no more than 10.0 seconds"},
                {"0", "ERROR: Scan wait must be at least 0.5 seconds"},
                {"", "ERROR: Scan wait must be at least 0.5 seconds"},
                {"0.4", "ERROR: Scan wait must be at least 0.5 seconds"},
                {"abc", "ERROR: Scan wait must be at least 0.5 seconds"},
                // The real parse: blanks, a sign, a bare point and whatever follows the number.
                {"+4.5", kOk},
                {" \t4", kOk},
                {"4.5 sec", kOk},
                {"5.", kOk},
                {".5", kOk},
                // Truncated, never rounded: 1499.6 is 1499, 500.4 is 500.
                {"1.4996", "ERROR: Scan wait must be evenly divisible by 0.5 seconds"},
                {"0.5004", kOk},
            });
}

// The text is in milliseconds although the messages speak of seconds: 10 is the 0.01 second
// minimum and 4000 the 4.0 second maximum. 15 passes because there is no step, and 1e3 is read as
// 1000.
TEST(ScanDelayVal, TenToFourThousandWithoutStep) {
  check_all(editing::scan_delay_val,
            {
                {"10", kOk},
                {"15", kOk},
                {"4000", kOk},
                {"9", "ERROR: Scan delay must be at least 0.01 seconds"},
                {"9.99", "ERROR: Scan delay must be at least 0.01 seconds"},
                {"", "ERROR: Scan delay must be at least 0.01 seconds"},
                {"4001", "ERROR: Scan delay must be no more than 4.0 seconds"},
                {"1e3", kOk},  // an exponent is part of the number
            });
}

// Seconds become whole milliseconds and are held to steps of 250. 0.3 gives 300 and leaves 50, so
// it is refused for the step; 4.25 gives 4250, a whole number of steps, and is refused only for
// the maximum.
TEST(LookBackVal, QuarterSecondStepsFromQuarterToFour) {
  check_all(editing::look_back_val,
            {
                {"0.25", kOk},
                {"1", kOk},
                {"3.75", kOk},
                {"4", kOk},
                {"4.25", "ERROR: Scan look back must be no more than 4.0 seconds"},
                {"0.3", "ERROR: Scan look back must be evenly divisible by 0.25 seconds"},
                {"0.2", "ERROR: Scan look back must be at least 0.25 seconds"},
                {"0.2505", kOk},  // 250.5 truncates to 250
                {"", "ERROR: Scan look back must be at least 0.25 seconds"},
            });
}

// Unlike the scan times, this field is read as an integer, so "5.9" counts as 5 and passes without
// any step message. The limits still apply to the digits read: "9x" is 9 and too long.
TEST(PsDelayVal, OneToEightSecondsAsAnInteger) {
  check_all(editing::ps_delay_val,
            {
                {"1", kOk},
                {"8", kOk},
                {"5A", kOk},  // read as 5
                {" 3", kOk},
                {"0", "ERROR: Power save delay time must be at least 1 second"},
                {"", "ERROR: Power save delay time must be at least 1 second"},
                {"-2", "ERROR: Power save delay time must be at least 1 second"},
                {"9", "ERROR: Power save delay time must be no more than 8 seconds"},
                // The integer parse stops at the first character that is not a digit.
                {"+8", kOk},
                {"\t2", kOk},
                {"5.9", kOk},
                {"9x", "ERROR: Power save delay time must be no more than 8 seconds"},
            });
}

// Because the limits see the wrapped value, 65636 is accepted as 100, and 32868 gets the message
// for too small a number although it was typed far above 3200.
TEST(PsOnVal, HundredTo3200Milliseconds) {
  check_all(editing::ps_on_val,
            {
                {"100", kOk},
                {"3200", kOk},
                {"99", "ERROR: Power save on time must be at least 100 msec"},
                {"3201", "ERROR: Power save on time must be no more than 3200 msec"},
                // The integer is a signed 16-bit value: 65636 is 100, 32868 is -32668.
                {"65636", kOk},
                {"32868", "ERROR: Power save on time must be at least 100 msec"},
            });
}

TEST(PsOffVal, FiftyTo200Milliseconds) {
  check_all(editing::ps_off_val,
            {
                {"50", kOk},
                {"200", kOk},
                {"49", "ERROR: Power save off time must be at least 50 msec"},
                {"201", "ERROR: Power save off time must be no more than 200 msec"},
            });
}

// Hertz are scaled by 100 and must then divide by 10: 67.05 gives 6705 and leaves 5. Zero means no
// tone and is accepted ahead of the 55.0 minimum, whereas -5 is not zero and is refused as too
// low.
TEST(ToneVal, NoToneOrTenthsOfAHertzFrom55To260) {
  check_all(editing::tone_val,
            {
                {"", kOk},
                {"0", kOk},
                {"  0.0", kOk},
                {"55.0", kOk},
                {"67.0", kOk},
                {"192.8", kOk},
                {"260.0", kOk},
                {"54.9", "ERROR: Tone VT frequency must be at least 55.0 Hz"},
                {"-5", "ERROR: Tone VT frequency must be at least 55.0 Hz"},
                {"260.1", "ERROR: Tone VT frequency must be no greater than 260.0 Hz"},
                {"67.05", "ERROR: Tone VT frequency must be divisible by 0.1 Hz"},
                // 67.1 scales to 6709.99999...: the 0.0001 makes it 6710. 6709.99 truncates.
                {"67.1", kOk},
                {"67.0999", "ERROR: Tone VT frequency must be divisible by 0.1 Hz"},
                {"abc", kOk},  // no number: no tone
            });
}

// Megahertz are scaled by 100000, so the two steps become 625 and 500, and dividing by either one
// is enough. 150.005 gives 15000500, which fits 500; 150.00625 gives 15000625, which fits 625;
// 150.0025 gives 15000250, which fits neither. 150.0049999 stays below 15000500 even with the
// 0.0001 added, so it truncates to 15000499 and is refused.
const std::vector<Case> kVhfFrequencies = {
    {"136", kOk},
    {"174", kOk},
    {"150.0", kOk},
    {"150.005", kOk},
    {"150.00625", kOk},
    {"146.5200", kOk},
    {"150.0125", kOk},  // 15001249.99999...: the 0.0001 makes it 15001250
    {"150.0049999", "ERROR: Frequency must be evenly divisible by 0.00625 or 0.005"},
    {"  150.005", kOk},
    {"abc", kOk},  // no number: not programmed
    {"", kOk},
    {"0", kOk},
    {"150.0025", "ERROR: Frequency must be evenly divisible by 0.00625 or 0.005"},
    {"135.99", "ERROR: Frequency too low"},
    {"450", "ERROR: Frequency too high"},
};

// 150 is valid in the VHF table and too low here, which shows that the limits follow the band.
// 520.005 fits the 0.005 step and fails only because it lies above 520.
const std::vector<Case> kUhfFrequencies = {
    {"400", kOk},
    {"520", kOk},
    {"450.0125", kOk},
    {"", kOk},
    {"150", "ERROR: Frequency too low"},
    {"520.005", "ERROR: Frequency too high"},
    {"450.001", "ERROR: Frequency must be evenly divisible by 0.00625 or 0.005"},
};

// Only a leading 4 selects UHF; "X" shows that an unknown band split falls back to the VHF limits
// instead of being refused.
TEST(FrequencyValidators, VhfBandWhenTheBandSplitDoesNotStartWithFour) {
  for (const char* band : {"136 - 174 Mhz", "", "X"}) {
    SCOPED_TRACE(band);
    set_band_split(band);
    check_all(editing::tx_validate, kVhfFrequencies);
    check_all(editing::rx_validate, kVhfFrequencies);
  }
}

TEST(FrequencyValidators, UhfBandWhenTheBandSplitStartsWithFour) {
  // The bare "4" shows that the first character decides and the rest of the band text is not
  // needed.
  for (const char* band : {"400 - 520 Mhz", "4"}) {
    SCOPED_TRACE(band);
    set_band_split(band);
    check_all(editing::tx_validate, kUhfFrequencies);
    check_all(editing::rx_validate, kUhfFrequencies);
  }
  // The shared personality outlives this test, so the VHF band is put back for whatever runs next
  // in the same process.
  set_band_split(personality::kBandSplitVhf);
}

}  // namespace
