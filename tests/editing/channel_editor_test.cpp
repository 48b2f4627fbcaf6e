#include "editing/channel_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "editing/channel_csv.h"
#include "kit_session.h"
#include "personality/personality.h"
#include "personality/text_field.h"
#include "platform/keys.h"
#include "report_fixture.h"
#include "screen_watch.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace {

using editing_test::Snapshot;
using platform::Key;
using test_support::file_bytes;
namespace keys = platform::keys;

const Key kF10 = keys::function_key(10);
constexpr std::uint8_t kCurrentAttr = 0x2F;  // the form's current item

// Where the fields of "scan_edit" stand: channel rows from row 3, in the report's column order.
constexpr int kChannelColumns[] = {6, 16, 27, 34, 37, 48, 55, 59, 62, 65};
constexpr int kLabelCol = 6, kTxFreqCol = 16, kTxVtCol = 27, kRxVtCol = 48, kCCol = 59;
constexpr int kFirstChannelRow = 3;
// The option screens' first field: scan wait on "scan_opt".
constexpr int kScanWaitRow = 6, kScanWaitCol = 45;

// The file a personality is stored as.
std::string file_image(const personality::Personality& p) {
  std::string bytes(reinterpret_cast<const char*>(&p), sizeof p);
  bytes.append(reinterpret_cast<const char*>(&p.tones), sizeof p.tones);
  return bytes;
}

personality::Personality fresh_personality(const char* name, const char* band_split) {
  personality::Personality p{};
  personality::personality_reset(p, name, band_split);
  return p;
}

personality::Personality load(const char* path) {
  personality::Personality p{};
  personality::personality_load(p, path, personality::LoadPreparation::editor, "");
  return p;
}

std::string text_at(const Snapshot& s, int row, int col, int length) {
  return s.text_at(row, col, length);
}

// The cell of the form's current item in a snapshot.
std::pair<int, int> current_item(const Snapshot& s) {
  for (int row = 0; row < 24; ++row)
    for (int col = 0; col < 80; ++col)
      if (s.attribute(row, col) == kCurrentAttr) return {row, col};
  return {-1, -1};
}

class ChannelEditor : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session_.ready()) << kit::last_error(); }

  platform::HeadlessConsole& keys() { return watch_.keys(); }
  void press(std::initializer_list<Key> list) { keys().push_keys(list); }
  void type(const char* text) { keys().type(text); }
  void press_times(Key key, int times) {
    for (int i = 0; i < times; ++i) keys().push_key(key);
  }
  // Tab from a channel field goes to the first option button, Scan Options; Right goes on to
  // Power Save, VT Tones, Program Radio, Done and Exit.
  void to_button(int right) {
    press({keys::kTab});
    press_times(keys::kRight, right);
  }

  void edit(const char* path, const char* setup_band_split = personality::kBandSplitVhf) {
    editing::edit_personality(path, setup_band_split);
    EXPECT_EQ(keys().pending(), 0u) << "keys left over: the form ended early";
  }

  // The form as it first showed.
  const Snapshot& first_screen() { return watch_.waits().front(); }

  test_support::ScratchDir dir_;
  editing_test::ScreenWatch watch_;
  editing_test::KitSession session_;
};

TEST_F(ChannelEditor, ANewNameShowsTheDefaultsAndExitLeavesNoFile) {
  press({keys::kEsc});
  edit("NEW.vhx");

  const Snapshot& s = first_screen();
  for (int n = 1; n <= 16; ++n) {
    SCOPED_TRACE(n);
    const int row = kFirstChannelRow + n - 1;
    EXPECT_EQ(text_at(s, row, kLabelCol, 8),
              ("CHAN " + std::to_string(n)).append(8, ' ').substr(0, 8));
    EXPECT_EQ(text_at(s, row, kTxFreqCol, 9), std::string(9, ' '));
    EXPECT_EQ(text_at(s, row, kTxVtCol, 5), " NONE");
    EXPECT_EQ(text_at(s, row, kRxVtCol, 5), " NONE");
    EXPECT_EQ(text_at(s, row, kCCol, 1), "X");
  }
  EXPECT_EQ(text_at(s, 21, 44, 3), "ON ");  // Beep On
  EXPECT_EQ(text_at(s, 1, 8, 7), "NEW.vhx");
  EXPECT_EQ(text_at(s, 1, 52, 13), personality::kBandSplitVhf);
  const int help_length = static_cast<int>(std::strlen(editing::kEditorHelpLine));
  EXPECT_EQ(text_at(s, 24, 0, help_length), editing::kEditorHelpLine);
  for (int col = 0; col < help_length; ++col) EXPECT_EQ(s.attribute(24, col), 30) << col;
  // The form opens on its first field.
  EXPECT_EQ(current_item(s), std::make_pair(kFirstChannelRow, kLabelCol));

  EXPECT_FALSE(std::filesystem::exists("NEW.vhx"));
  for (int col = 0; col < 80; ++col) {
    EXPECT_EQ(platform::HeadlessConsole::cell(24, col), (platform::Cell{' ', 7})) << col;
  }
}

TEST_F(ChannelEditor, DoneWritesTheWholePersonalityInTheCurrentLayout) {
  press({kF10});
  edit("NEW.vhx");
  const std::string bytes = file_bytes("NEW.vhx");
  EXPECT_EQ(bytes.size(), personality::kPersonalityFileSize);
  EXPECT_EQ(bytes, file_image(fresh_personality("NEW.vhx", personality::kBandSplitVhf)));
  // The bottom row says so, yellow on blue, until the menu's next key.
  EXPECT_EQ(platform::HeadlessConsole::row_text(24), std::string(" NEW.vhx saved").append(66, ' '));
  EXPECT_EQ(platform::HeadlessConsole::cell(24, 79).attribute, 30);
}

TEST_F(ChannelEditor, EscOnAnExistingFileLeavesItByteForByte) {
  ASSERT_TRUE(personality::personality_save(editing_test::report_fixture(), "FIXTURE.VHX"));
  const std::string before = file_bytes("FIXTURE.VHX");
  // Change a label, a flag and a tone on the way out; none of it may reach the file.
  type("ZZZ");
  press({keys::kEnter, keys::kEnter, keys::kSpace, keys::kEnter, keys::kSpace, keys::kEsc});
  type("y");  // discard the changes
  edit("FIXTURE.VHX");
  EXPECT_EQ(file_bytes("FIXTURE.VHX"), before);
  // The form showed what the file holds.
  EXPECT_EQ(text_at(first_screen(), 4, kLabelCol, 8), "REPEATER");
  EXPECT_EQ(text_at(first_screen(), 3, kTxFreqCol, 9), "146.5200 ");
}

TEST_F(ChannelEditor, AnOlderFileRewrittenOnDoneGetsTheDefaultsItLacked) {
  // A version 10 file (738 bytes) of the UHF band: channel texts, CCT, four switches, band split.
  std::string old(738, '\0');
  std::memcpy(old.data() + 44 * 2 + 11, "450.0125", 8);
  std::memcpy(old.data() + 44 * 2 + 21, " 67.0", 5);
  std::memcpy(old.data() + 44 * 2 + 27, "455.0125", 8);
  std::memcpy(old.data() + 44 * 2 + 37, " NONE", 5);
  old[704] = 60;  // CCT
  old[707] = 1;   // Tx Lock
  std::memcpy(old.data() + 724, personality::kBandSplitUhf, 13);
  test_support::write_bytes("OLD.VHX", old);

  press({kF10});
  edit("OLD.VHX", personality::kBandSplitVhf);

  ASSERT_EQ(file_bytes("OLD.VHX").size(), personality::kPersonalityFileSize);
  const personality::Personality p = load("OLD.VHX");
  EXPECT_STREQ(p.main.file_name, "OLD.VHX");
  EXPECT_STREQ(p.main.band_split, personality::kBandSplitUhf);
  EXPECT_STREQ(p.main.channels[2].tx_freq, "450.0125");
  EXPECT_STREQ(p.main.channels[2].tx_vt, " 67.0");
  EXPECT_STREQ(p.main.channels[2].rx_freq, "455.0125");
  EXPECT_EQ(p.main.cct, 60);
  EXPECT_EQ(p.main.tx_lock, 1);
  // What version 10 does not hold: the defaults.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(p.main.channels[i].number, i + 1);
    EXPECT_EQ(personality::field_text(p.main.channels[i].label), "CHAN " + std::to_string(i + 1));
    EXPECT_EQ(p.main.channels[i].c_flag, 1);
  }
  EXPECT_EQ(p.main.beep_on, 1);
  EXPECT_STREQ(p.scan.scan_speed, "100");
  EXPECT_STREQ(p.power.rx_on_time, "50");
  EXPECT_STREQ(p.tones.tone_a, "  0.0");
}

TEST_F(ChannelEditor, TheFrequencyRuleFollowsTheBandStoredInTheFile) {
  personality::Personality uhf = fresh_personality("UHF.VHX", personality::kBandSplitUhf);
  ASSERT_TRUE(personality::personality_save(uhf, "UHF.VHX"));
  press({keys::kEnter});
  type("450.0125");
  press({kF10});
  edit("UHF.VHX", personality::kBandSplitVhf);  // the setup says VHF
  EXPECT_EQ(watch_.error_boxes(), 0);
  EXPECT_STREQ(load("UHF.VHX").main.channels[0].tx_freq, "450.0125");
}

TEST_F(ChannelEditor, TwoEditsInARowBothStartFromTheDefaults) {
  // The first edit changes a label and a scan option and is saved.
  type("FIRST");
  to_button(0);  // Scan Options
  press({keys::kEnter});
  type("6");
  press({kF10, kF10});
  edit("ONE.vhx");
  const personality::Personality one = load("ONE.vhx");
  ASSERT_STREQ(one.main.channels[0].label, "FIRST");
  ASSERT_STREQ(one.scan.scan_wait, "6");

  watch_.forget();
  press({kF10});
  edit("TWO.vhx");
  EXPECT_EQ(text_at(first_screen(), kFirstChannelRow, kLabelCol, 8), "CHAN 1  ");
  EXPECT_EQ(file_bytes("TWO.vhx"),
            file_image(fresh_personality("TWO.vhx", personality::kBandSplitVhf)));
}

TEST_F(ChannelEditor, ARefusedFrequencyKeepsTheCursorInItsField) {
  press({keys::kEnter});
  type("999");
  press({keys::kEnter, keys::kEnter});  // refused; Enter takes the message away
  // Still in the transmit frequency: put it right and go on.
  press({keys::kBackspace, keys::kBackspace, keys::kBackspace});
  type("146.52");
  press({keys::kEnter, kF10});
  edit("FREQ.vhx");

  EXPECT_EQ(watch_.error_boxes(), 1);
  EXPECT_TRUE(watch_.saw("ERROR: Frequency too high"));
  // After the box, the cursor stood in the frequency field, on channel 1.
  bool checked = false;
  for (std::size_t i = 0; i + 1 < watch_.waits().size(); ++i) {
    if (!editing_test::shows_error_box(watch_.waits()[i])) continue;
    EXPECT_EQ(current_item(watch_.waits()[i + 1]), std::make_pair(kFirstChannelRow, kTxFreqCol));
    checked = true;
  }
  EXPECT_TRUE(checked);
  EXPECT_STREQ(load("FREQ.vhx").main.channels[0].tx_freq, "146.52");
}

TEST_F(ChannelEditor, DoneChecksTheCurrentFieldFirst) {
  press({keys::kEnter});
  type("150.0025");
  press({kF10, keys::kEnter, keys::kEsc});  // refused: the form stays; then Exit
  type("y");
  edit("STEP.vhx");
  EXPECT_EQ(watch_.error_boxes(), 1);
  EXPECT_TRUE(watch_.saw("ERROR: Frequency must be evenly divisible by 0.00625 or 0.005"));
  EXPECT_FALSE(std::filesystem::exists("STEP.vhx"));
}

TEST_F(ChannelEditor, ToneChoicesComeFromTheToneList) {
  press({keys::kEnter, keys::kEnter, keys::kSpace, keys::kSpace});  // Tx VT: NONE, 67.0, 69.3
  press({keys::kEnter, keys::kEnter, keys::kEnter});                // Rx VT
  type("1");                                                        // the first tone from "1"
  press({kF10});
  edit("TONES.vhx");
  const personality::Personality p = load("TONES.vhx");
  EXPECT_STREQ(p.main.channels[0].tx_vt, " 69.3");
  EXPECT_STREQ(p.main.channels[0].rx_vt, "100.0");
}

TEST_F(ChannelEditor, EnterRunsRowByRowThenTheOptionsThenTabTheButtons) {
  press_times(keys::kEnter, 16 * 10 + 6);  // Enter on a button would press it
  press_times(keys::kTab, 6);
  press({keys::kEsc});
  edit("ORDER.vhx");

  std::vector<std::pair<int, int>> expected;
  for (int row = 0; row < 16; ++row)
    for (int col : kChannelColumns) expected.emplace_back(kFirstChannelRow + row, col);
  for (auto cell : {std::pair{20, 7},
                    {20, 28},
                    {20, 44},
                    {20, 60},
                    {21, 19},
                    {21, 44},
                    {22, 2},
                    {22, 18},
                    {22, 32},
                    {22, 44},
                    {22, 63},
                    {22, 71}})
    expected.push_back(cell);
  expected.emplace_back(kFirstChannelRow, kLabelCol);  // and round again

  std::vector<std::pair<int, int>> seen;
  for (const Snapshot& s : watch_.waits()) seen.push_back(current_item(s));
  EXPECT_EQ(seen, expected);
}

TEST_F(ChannelEditor, AnOptionChangedThenExitLeavesTheFileAndDoneStoresIt) {
  ASSERT_TRUE(personality::personality_save(editing_test::report_fixture(), "OPT.VHX"));
  const std::string before = file_bytes("OPT.VHX");

  to_button(0);  // Scan Options
  press({keys::kEnter});
  type("2");
  press({kF10, keys::kEsc});
  type("y");
  edit("OPT.VHX");
  EXPECT_EQ(file_bytes("OPT.VHX"), before);

  watch_.forget();
  to_button(0);
  press({keys::kEnter});
  type("2");
  press({kF10, kF10});
  edit("OPT.VHX");
  personality::Personality expected = editing_test::report_fixture();
  personality::set_field(expected.scan.scan_wait, "2");
  EXPECT_EQ(file_bytes("OPT.VHX"), file_image(expected));
}

TEST_F(ChannelEditor, EachOptionScreenEditsItsBlockWithItsRules) {
  to_button(1);  // Power Save
  press({keys::kEnter, keys::kSpace, keys::kTab});
  type("40");                         // Rx On Time: 50 to 200
  press({keys::kTab, keys::kEnter});  // refused
  press({keys::kBackspace, keys::kBackspace});
  type("150");
  press({keys::kTab});
  type("3200");  // Rx Off Time: 100 to 3200
  press({keys::kTab});
  type("8");
  press({kF10});
  press({keys::kTab, keys::kEnter});  // VT Tones, beside Power Save
  type("67.05");
  press({keys::kTab, keys::kEnter});  // refused
  press({keys::kBackspace});
  press({keys::kTab});
  type("254.1");
  press({kF10, kF10});
  edit("POWER.vhx");

  EXPECT_EQ(watch_.error_boxes(), 2);
  EXPECT_TRUE(watch_.saw("ERROR: Power save off time must be at least 50 msec"));
  EXPECT_TRUE(watch_.saw("ERROR: Tone VT frequency must be divisible by 0.1 Hz"));
  const personality::Personality p = load("POWER.vhx");
  EXPECT_EQ(p.power.power_save, 1);
  EXPECT_STREQ(p.power.rx_on_time, "150");
  EXPECT_STREQ(p.power.rx_off_time, "3200");
  EXPECT_STREQ(p.power.ps_delay, "8");
  EXPECT_STREQ(p.tones.tone_a, "67.0");
  EXPECT_STREQ(p.tones.tone_b, "254.1");
}

TEST_F(ChannelEditor, AnOptionScreenOpenedTwiceShowsTheFirstValues) {
  to_button(0);
  press({keys::kEnter});
  type("7");
  press({kF10});
  press({keys::kEnter});  // the button is still current: open it again
  press({keys::kEsc, keys::kEsc});
  type("y");
  edit("TWICE.vhx");

  // The last three waits are inside the second opening, back on the editor and the question.
  const auto& waits = watch_.waits();
  ASSERT_GE(waits.size(), 3u);
  EXPECT_EQ(text_at(waits[waits.size() - 3], kScanWaitRow, kScanWaitCol, 3), "7  ");
  EXPECT_FALSE(std::filesystem::exists("TWICE.vhx"));
}

TEST_F(ChannelEditor, TheProgramButtonReachesTheRadioCommands) {
  to_button(3);  // Program Radio
  press({keys::kEnter, keys::kEsc});
  edit("PROG.vhx");
  EXPECT_EQ(editing_test::write_pers_calls(), 1);
}

TEST_F(ChannelEditor, ADoneThatCannotWriteSaysSoAndLeavesTheOldFile) {
  // A directory where the file should be: the rename over it fails.
  std::filesystem::create_directory("BUSY.vhx");
  press({kF10, keys::kEnter});
  edit("BUSY.vhx");
  EXPECT_EQ(watch_.error_boxes(), 1);
  EXPECT_TRUE(watch_.saw("ERROR: Cannot write file"));
  EXPECT_TRUE(std::filesystem::is_directory("BUSY.vhx"));

  watch_.forget();
  press({kF10, keys::kEnter});
  edit("nowhere/NEW.vhx");
  EXPECT_EQ(watch_.error_boxes(), 1);
  EXPECT_TRUE(watch_.saw("ERROR: Cannot write file"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left behind
  EXPECT_EQ(platform::HeadlessConsole::row_text(24), std::string(80, ' '));
}

// ---- keys a technician relies on ----

const Key kF5 = keys::function_key(5);
const Key kF6 = keys::function_key(6);
const Key kF8 = keys::function_key(8);

// A key of a script, after a pause of the user's (milliseconds).
struct Step {
  Key key;
  int pause_ms = 0;
};
Step digit(char c, int pause_ms = 0) {
  return Step{*platform::key_for_character(c), pause_ms};
}

TEST_F(ChannelEditor, TabGoesToTheOptionsAndShiftTabBackToTheChannelFieldLastLeft) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::pair<int, int> ends_on;
  };
  std::vector<Key> to_channel_3_rx_vt(20 + 5, keys::kEnter);
  std::vector<Key> back_from_vt_tones = to_channel_3_rx_vt;
  back_from_vt_tones.insert(back_from_vt_tones.end(),
                            {keys::kTab, keys::kRight, keys::kRight, keys::kShiftTab});
  std::vector<Key> tab_from_rx_vt = to_channel_3_rx_vt;
  tab_from_rx_vt.push_back(keys::kTab);
  std::vector<Key> down_to_cct_then_tab(16, keys::kDown);
  down_to_cct_then_tab.push_back(keys::kTab);
  const Case cases[] = {
      {"Tab from channel 1's label", {keys::kTab}, {22, 2}},
      {"Tab from channel 3's Rx VT", tab_from_rx_vt, {22, 2}},
      {"Shift+Tab from VT Tones", back_from_vt_tones, {5, kRxVtCol}},
      {"Down from channel 16 goes on to CCT", std::vector<Key>(16, keys::kDown), {20, 7}},
      {"Tab between the general options", down_to_cct_then_tab, {20, 28}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    watch_.forget();
    for (Key key : c.keys) keys().push_key(key);
    press({keys::kEsc});  // nothing changed: the editor ends at once
    edit("MOVE.vhx");
    ASSERT_FALSE(watch_.waits().empty());
    EXPECT_EQ(current_item(watch_.waits().back()), c.ends_on);
  }
}

TEST_F(ChannelEditor, TypedDigitsChooseTheFirstToneThatStartsWithThem) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* stored;
  };
  const Case cases[] = {
      {"1", {digit('1')}, "100.0"},
      {"15", {digit('1'), digit('5')}, "151.4"},
      {"156", {digit('1'), digit('5'), digit('6')}, "156.7"},
      {"156.7", {digit('1'), digit('5'), digit('6'), digit('.'), digit('7')}, "156.7"},
      {"a pause under a second goes on", {digit('1'), digit('5', 900)}, "151.4"},
      {"a pause of a second starts over", {digit('1'), digit('7', 1000)}, " 71.9"},
      {"a letter starts over", {digit('1'), digit('n'), digit('7')}, " 71.9"},
      {"a digit nothing goes on with starts over", {digit('1'), digit('8'), digit('7')}, " 71.9"},
      {"no tone starts so: nothing changes", {digit('1'), digit('9'), digit('3')}, "192.8"},
      {"Backspace steps back", {digit('1'), Step{keys::kBackspace}}, " 97.4"},
      {"Backspace from NONE goes round to the last", {Step{keys::kBackspace}}, "254.1"},
      {"Shift+Space steps back",
       {Step{keys::kSpace}, Step{keys::kSpace}, Step{keys::kShiftSpace}},
       " 67.0"},
      {"Space goes on from a typed tone",
       {digit('1'), digit('5'), digit('6'), Step{keys::kSpace}},
       "159.8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("TONE.vhx");
    press({keys::kEnter, keys::kEnter});  // channel 1's Tx VT
    for (const Step& step : c.steps) {
      if (step.pause_ms > 0) keys().push_pause(static_cast<std::uint64_t>(step.pause_ms));
      keys().push_key(step.key);
    }
    press({kF10});
    edit("TONE.vhx");
    EXPECT_STREQ(load("TONE.vhx").main.channels[0].tx_vt, c.stored);
  }
}

TEST_F(ChannelEditor, FieldsTakeOnlyWhatTheyHoldAndCapitals) {
  type("cofire");  // the label
  press({keys::kEnter});
  type("1a5x4.1.5");             // Tx Freq: digits and one point
  press_times(keys::kDown, 16);  // CCT: no minus, its range starts at 0
  type("-30");
  press({keys::kUp, keys::kTab, keys::kEnter, keys::kTab, keys::kTab});  // Scan Enable Ch.
  type("99");
  press({keys::kTab, keys::kEnter});  // refused; Enter takes the message away
  press({keys::kBackspace, keys::kBackspace});
  type("x16");
  press({keys::kTab, keys::kTab});  // Priority Ch.
  type("-0");
  press({kF10, kF10});
  edit("COFIRE.vhx");

  EXPECT_EQ(watch_.error_boxes(), 1);
  EXPECT_TRUE(watch_.saw("ERROR: Enter a number from 0 to 16"));
  const personality::Personality p = load("COFIRE.vhx");
  EXPECT_STREQ(p.main.channels[0].label, "COFIRE");
  EXPECT_STREQ(p.main.channels[0].tx_freq, "154.15");
  EXPECT_EQ(p.main.cct, 30);
  EXPECT_STREQ(p.scan.scan_enable_ch, "16");
  EXPECT_STREQ(p.scan.priority_ch, "0");
}

TEST_F(ChannelEditor, EscWithChangesAsksAndNoGoesBackToTheFieldAsTyped) {
  struct Case {
    const char* what;
    Key answer;
  };
  const Case cases[] = {{"N", *platform::key_for_character('n')},
                        {"Enter: the question starts on No", keys::kEnter},
                        {"Esc", keys::kEsc}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("ASK.vhx");
    watch_.forget();
    type("ENGINE");  // typed, not yet stored
    press({keys::kEsc, c.answer});
    type("S");  // the typing goes on where it stood
    press({kF10});
    edit("ASK.vhx");
    EXPECT_TRUE(watch_.saw("Discard the changes to ASK.vhx (Y/N)?"));
    EXPECT_STREQ(load("ASK.vhx").main.channels[0].label, "ENGINES");
  }

  // The Exit button asks the same; Y leaves without saving.
  watch_.forget();
  press({keys::kTab, keys::kSpace});  // Scan Options: a flag changed
  press({keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kSpace, kF10});
  to_button(5);  // back on Scan Options: on to Exit
  press({keys::kEnter});
  type("y");
  edit("GONE.vhx");
  EXPECT_TRUE(watch_.saw("Discard the changes to GONE.vhx (Y/N)?"));
  EXPECT_FALSE(std::filesystem::exists("GONE.vhx"));
}

TEST_F(ChannelEditor, RowToolsCopyPutAndClearAChannelThroughTheFieldChecks) {
  type("ENGINE");
  press({keys::kEnter});
  type("154.43");
  press({keys::kEnter});
  type("1");                                    // Tx VT 100.0
  press({kF5, keys::kDown, keys::kDown, kF6});  // into channel 3
  press({keys::kUp, kF8});                      // clear channel 2
  press({kF10});
  edit("ROWS.vhx");
  const personality::Personality p = load("ROWS.vhx");
  EXPECT_EQ(p.main.channels[2].number, 3);
  EXPECT_STREQ(p.main.channels[2].label, "ENGINE");
  EXPECT_STREQ(p.main.channels[2].tx_freq, "154.43");
  EXPECT_STREQ(p.main.channels[2].tx_vt, "100.0");
  EXPECT_EQ(p.main.channels[2].c_flag, 1);
  const personality::Channel& cleared = p.main.channels[1];
  EXPECT_STREQ(cleared.label, "CHAN 2");
  EXPECT_STREQ(cleared.tx_freq, "");
  EXPECT_STREQ(cleared.rx_vt, " NONE");
  EXPECT_EQ(cleared.c_flag, 0);
  EXPECT_EQ(watch_.error_boxes(), 0);

  // The copy stays for the next edit, where a UHF file refuses its VHF frequency: nothing of it
  // is put, as typing it would be refused.
  ASSERT_TRUE(personality::personality_save(
      fresh_personality("UHF.VHX", personality::kBandSplitUhf), "UHF.VHX"));
  const std::string before = file_bytes("UHF.VHX");
  watch_.forget();
  press({kF6, keys::kEnter, kF10});
  edit("UHF.VHX");
  EXPECT_TRUE(watch_.saw("ERROR: Frequency too low"));
  EXPECT_EQ(file_bytes("UHF.VHX"), before);
}

}  // namespace

namespace {

const Key kF7 = keys::function_key(7);

class ImportCsv : public ChannelEditor {};

// F7 on channel 1, the one file of the chooser, the first location, then `answer` in the window.
TEST_F(ImportCsv, AChirpListFillsTheChannelsOnYAndEscLeavesThemAsTheyWere) {
  test_support::write_bytes(
      "LIST.csv",
      "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,Mode\r\n"
      "1,Skipped,146.52,,,,88.5,88.5,FM\r\n"
      "2,Hill-Top,146.94,-,0.6,Tone,100.0,88.5,FM\r\n"
      "3,Air,122.8,,,,88.5,88.5,AM\r\n"
      "4,Yard,151.625,,,TSQL,88.5,67.0,NFM\r\n"
      "5,Far,446.006250000,,,,88.5,88.5,FM\r\n");
  personality::Personality before = fresh_personality("HILLS.vhx", personality::kBandSplitVhf);
  before.main.channels[0].s_flag = 1;
  personality::set_field(before.main.channels[1].label, "OLD 2");
  ASSERT_TRUE(personality::personality_save(before, "HILLS.vhx"));
  const std::string as_it_was = file_bytes("HILLS.vhx");

  // Esc in the window: nothing put; the editor has no changes and ends at once.
  press({kF7, keys::kEnter});
  type("2");
  press({keys::kEnter, keys::kEsc, keys::kEsc});
  edit("HILLS.vhx");
  EXPECT_TRUE(watch_.saw("LIST.csv:4: Mode: ERROR: AM is not this radio's"));
  EXPECT_TRUE(watch_.saw("LIST.csv:3: Name: note: \"Hill-Top\" is taken as \"HILL TOP\""));
  // A refusal wider than the window goes on, whole, on the next line.
  EXPECT_TRUE(watch_.saw("LIST.csv:6: Frequency: ERROR: 446.006250000 is outside this"));
  EXPECT_TRUE(watch_.saw("  band  "));
  EXPECT_EQ(file_bytes("HILLS.vhx"), as_it_was);

  // Esc at the location: nothing either.
  press({kF7, keys::kEnter, keys::kEsc, keys::kEsc});
  edit("HILLS.vhx");
  EXPECT_EQ(file_bytes("HILLS.vhx"), as_it_was);

  watch_.forget();
  press({kF7, keys::kEnter});
  type("2");
  press({keys::kEnter});
  type("y");
  press({kF10});
  edit("HILLS.vhx");
  EXPECT_EQ(watch_.error_boxes(), 0);
  const personality::Personality p = load("HILLS.vhx");
  EXPECT_STREQ(p.main.channels[0].label, "HILL TOP");
  EXPECT_STREQ(p.main.channels[0].tx_freq, "146.3400");
  EXPECT_STREQ(p.main.channels[0].rx_freq, "146.9400");
  EXPECT_STREQ(p.main.channels[0].tx_vt, "100.0");
  EXPECT_STREQ(p.main.channels[0].rx_vt, " NONE");
  EXPECT_EQ(p.main.channels[0].s_flag, 1) << "the flags stay";
  EXPECT_STREQ(p.main.channels[1].label, "OLD 2") << "the refused row leaves its channel";
  EXPECT_STREQ(p.main.channels[2].label, "YARD");
  EXPECT_STREQ(p.main.channels[2].rx_vt, " 67.0");
  EXPECT_STREQ(p.main.channels[3].label, "CHAN 4");
}

TEST_F(ImportCsv, OurOwnCsvFillsAllSixteenChannelsAndAFileErrorIsABox) {
  personality::Personality source = fresh_personality("SRC.vhx", personality::kBandSplitVhf);
  personality::set_field(source.main.channels[4].label, "FIVE");
  personality::set_field(source.main.channels[4].rx_freq, "155.7450");
  personality::set_field(source.main.channels[4].rx_vt, "100.0");
  source.main.channels[4].c_flag = 0;
  source.main.channels[4].l_flag = 1;
  test_support::write_bytes("OURS.csv", editing::channels_csv(source));
  press({kF7, keys::kEnter});
  type("y");
  press({kF10});
  edit("NEW.vhx");
  const personality::Personality p = load("NEW.vhx");
  EXPECT_STREQ(p.main.channels[4].label, "FIVE");
  EXPECT_STREQ(p.main.channels[4].rx_freq, "155.7450");
  EXPECT_STREQ(p.main.channels[4].rx_vt, "100.0");
  EXPECT_EQ(p.main.channels[4].c_flag, 0) << "our own CSV holds the flags";
  EXPECT_EQ(p.main.channels[4].l_flag, 1);

  std::filesystem::remove("OURS.csv");
  test_support::write_bytes("NUL.CSV", std::string("Location,Frequency\n1,\0\n", 23));
  watch_.forget();
  press({kF7, keys::kEnter, keys::kEnter, keys::kEnter, keys::kEsc});  // the box, then Exit
  edit("NEW.vhx");
  EXPECT_EQ(watch_.error_boxes(), 1);
  EXPECT_TRUE(watch_.saw("ERROR: Binary data, not a CSV text"));
}

}  // namespace
