/*
 * Works whole forms through a headless console and checks the record, the screens and the
 * callbacks afterwards. A form test queues its complete script of keys and mouse events first,
 * because the form takes its input from that queue once it runs; it then gets, processes and frees
 * a form, and looks at the end code, the record's bytes, the callback counters and the screens
 * kept at each wait for input. The record lives on between runs within one test, so a later run
 * starts from what an earlier one stored. The editing tests hand keys straight to the text editor
 * with no form around it, and the last test loads faulty library texts and looks at the error.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kit/kit.h"
#include "kit/text_edit.h"
#include "screen/toolkit.h"
#include "tests/kit/test_record.h"

namespace {

using kit_test::calls;
using kit_test::KitFixture;
using kit_test::TestRecord;
namespace keys = platform::keys;

// The form "edit_record" sits at (5, 10); its items, in Tab order: port, model, enabled, cct,
// three rows of name, freq and on, then the Save and Cancel buttons.
constexpr int kFormRow = 5;
// Tests add offsets to these two to get screen cells: the port's value at offsets 1 and 8 stands
// at row 6, column 18.
constexpr int kFormCol = 10;

// The record's bytes, so that a difference shows where it is.
std::vector<int> bytes(const TestRecord& record) {
  // Reading through unsigned char is allowed for any object. Widening to int makes a failed
  // comparison print plain numbers instead of characters.
  const auto* first = reinterpret_cast<const unsigned char*>(&record);
  return std::vector<int>(first, first + sizeof record);
}

// Adds the form's own steps to the shared fixture. The helpers that push keys only fill the queue;
// nothing acts on it until run() is called.
class FormTest : public ::testing::Test, public KitFixture {
 protected:
  // Makes a new form for each call, so a test can run several in a row on the same record. A
  // missing form is reported with EXPECT_NE and a return, since gtest's ASSERT macros cannot be
  // used in a function that returns a value.
  int run(const char* name = "edit_record") {
    kit::Form* form = kit::dl_fmget(name, area(), kit_test::kFunctions, text, library);
    EXPECT_NE(form, nullptr) << kit::last_error();
    if (form == nullptr) return 0;
    const int code = kit::fm_proc(0, form);
    kit::fm_free(form);
    return code;
  }
  // The form opens on its first item, so the count is the index in Tab order: 3 is cct, 4 is
  // rows[0].name, and with three items to a row 7 is rows[1].name.
  void tabs(int count) {
    for (int i = 0; i < count; ++i) console.push_key(keys::kTab);
  }
  void space() { console.push_key(keys::kSpace); }
};

TEST_F(FormTest, EveryKindOfFieldEndsInTheRecordExactlyAsTyped) {
  ASSERT_NE(library, nullptr) << kit::last_error();
  space();  // port: the first of the list
  space();  // and the next one
  console.push_key(keys::kTab);
  console.type("w");  // model: "W  S radio, W variant" stores "SW"
  console.push_key(keys::kTab);
  space();  // enabled
  console.push_key(keys::kTab);
  console.type("-120");  // cct
  console.push_key(keys::kTab);
  console.type("ABC");
  console.push_key(keys::kEnter);  // Enter moves on as Tab does
  console.type("150.1250");
  console.push_key(keys::kTab);
  space();  // rows[0].on
  // Done is pressed on rows[0].on, so the later rows and the buttons are never visited.
  console.push_key(keys::function_key(10));

  EXPECT_EQ(run(), kit::kAccepted);

  // Starts from zero, so the comparison also fails if the form puts anything into a member the
  // script did not touch.
  TestRecord expected{};
  std::strcpy(expected.port_name, "STANDARD LPT2");
  std::strcpy(expected.model, "SW");
  expected.enabled = 1;
  expected.cct[0] = 0x88;  // -120 as a little-endian int16
  expected.cct[1] = 0xFF;
  std::strcpy(expected.rows[0].name, "ABC");
  std::strcpy(expected.rows[0].freq, "150.1250");
  expected.rows[0].on = 1;
  EXPECT_EQ(bytes(record), bytes(expected));
  // An empty queue shows that the form took the whole script and did not end before F10.
  EXPECT_EQ(console.pending(), 0u);
}

TEST_F(FormTest, TheFormShowsTheRecordAndTheCursorStandsInTheTextField) {
  std::strcpy(record.port_name, "ALTRNATE LPT1");
  std::strcpy(record.model, "M");
  record.cct[0] = 30;
  std::strcpy(record.rows[1].name, "CHAN 2");
  record.rows[2].on = 1;
  record.enabled = 1;
  tabs(7);  // rows[1].name
  console.push_key(keys::kEsc);
  EXPECT_EQ(run(), kit::kAbandoned);
  // The first screen is from the wait before any Tab is taken, so it shows the form as it opened;
  // the last one, used below, is from the wait that takes Esc.
  const platform::ScreenShot& first = console.screens_at_waits().front();
  EXPECT_EQ(first.rows[kFormRow + 1].substr(kFormCol + 8, 13), "ALTRNATE LPT1");
  // The record holds only the code "M"; the field shows the list's text for it.
  EXPECT_EQ(first.rows[kFormRow + 2].substr(kFormCol + 8, 15), "M  EEPROM radio");
  EXPECT_EQ(first.rows[kFormRow + 3].substr(kFormCol + 10, 3), "ON ");
  EXPECT_EQ(first.rows[kFormRow + 3].substr(kFormCol + 20, 5), "30   ");
  EXPECT_EQ(first.rows[kFormRow + 7].substr(kFormCol + 23, 1), "X");
  EXPECT_EQ(first.rows[kFormRow + 6].substr(kFormCol + 23, 1), " ");
  // The form opens on its first field, a choice: no text cursor.
  EXPECT_FALSE(first.cursor.visible);
  const platform::ScreenShot& in_name = console.screens_at_waits().back();
  // The cursor stands on the first character, as the field has just been entered and nothing was
  // typed.
  EXPECT_EQ(in_name.cursor, (platform::Cursor{kFormRow + 6, kFormCol + 2, true}));
  EXPECT_EQ(in_name.rows[kFormRow + 6].substr(kFormCol + 2, 8), "CHAN 2  ");
}

TEST_F(FormTest, ARefusingCheckShowsItsMessageOnceAndKeepsTheCursor) {
  // One refusal only: the first name check fails and the second passes, which is why two checks
  // are counted below.
  calls().refusals_left = 1;
  tabs(4);
  console.type("bad");
  console.push_key(keys::kTab);    // refused
  console.push_key(keys::kSpace);  // dismisses the check's message box
  console.type("X");               // still in the name, after "bad"
  console.push_key(keys::kTab);    // accepted: on to freq
  console.push_key(keys::function_key(10));

  EXPECT_EQ(run(), kit::kAccepted);
  EXPECT_EQ(calls().name_checks, 2);
  // The box is up for a single wait, because the very next key dismisses it. A second count would
  // mean that the message came back or outlived its key.
  EXPECT_EQ(console.waits_showing("ERROR: Bad name"), 1);
  for (const platform::ScreenShot& shot : console.screens_at_waits()) {
    // No text cursor blinks in the message box; back in the field it shows again.
    if (shot.shows("ERROR: Bad name")) {
      EXPECT_FALSE(shot.cursor.visible);
    }
  }
  EXPECT_TRUE(console.screens_at_waits().back().cursor.visible);
  // After a refusal the typed text is kept and typing goes on at its end. Had the field been
  // entered afresh, "X" would have replaced "bad".
  EXPECT_STREQ(record.rows[0].name, "badX");
  // Done ran the current field's check too: name, name, then freq.
  EXPECT_EQ(calls().checked_texts, (std::vector<std::string>{"bad", "badX", ""}));
}

// The first F10 must not end the form while the name is refused. If Done skipped the check, the
// run would end there with no check counted.
TEST_F(FormTest, DoneChecksTheCurrentFieldFirst) {
  calls().refusals_left = 1;
  tabs(4);
  console.type("no");
  console.push_key(keys::function_key(10));  // refused: the form goes on
  console.push_key(keys::kSpace);
  console.push_key(keys::function_key(10));
  EXPECT_EQ(run(), kit::kAccepted);
  EXPECT_EQ(calls().name_checks, 2);
  EXPECT_STREQ(record.rows[0].name, "no");
}

// One complete script and the end code it must give.
struct EndCase {
  const char* what;
  std::vector<platform::Key> script;
  int code;
};

// Shift-Tab on the first item wraps round to the last, so one press reaches Cancel and two reach
// Save.
TEST_F(FormTest, EndCodes) {
  const platform::Key f10 = keys::function_key(10);
  const EndCase cases[] = {
      {"F10 is Done", {f10}, kit::kAccepted},
      {"Esc is Exit", {keys::kEsc}, kit::kAbandoned},
      {"the key left of 1 is Exit",
       {platform::Key{platform::scan::kBackquote, '`'}},
       kit::kAbandoned},
      {"Save through sfm_nextitem",
       {keys::kShiftTab, keys::kShiftTab, keys::kEnter},
       kit::kAccepted},
      {"Cancel through sfm_nextitem", {keys::kShiftTab, keys::kEnter}, kit::kAbandoned},
      {"Space presses a button", {keys::kShiftTab, keys::kSpace}, kit::kAbandoned},
  };
  for (const EndCase& c : cases) {
    for (platform::Key key : c.script) console.push_key(key);
    EXPECT_EQ(run(), c.code) << c.what;
    // A key left over here would become the first key of the next case and upset its result.
    EXPECT_EQ(console.pending(), 0u) << c.what;
  }
}

// Here Save's own return value ends the form, the other route being the sfm_nextitem cases in
// EndCodes.
TEST_F(FormTest, AButtonReturningAnEndCodeEndsTheForm) {
  calls().save_returns_code = true;
  console.push_keys({keys::kShiftTab, keys::kShiftTab, keys::kEnter});
  EXPECT_EQ(run(), kit::kAccepted);
  EXPECT_EQ(calls().save_calls, 1);
}

// The counter shows that the check was not even asked, and the old name that the typed text was
// dropped.
TEST_F(FormTest, EscLeavesWithoutCheckingOrStoringTheCurrentField) {
  std::strcpy(record.rows[0].name, "OLD");
  tabs(4);
  console.type("NEW");
  console.push_key(keys::kEsc);
  EXPECT_EQ(run(), kit::kAbandoned);
  EXPECT_EQ(calls().name_checks, 0);
  EXPECT_STREQ(record.rows[0].name, "OLD");
}

TEST_F(FormTest, NothingIsWrittenPastAMember) {
  // A non-zero filler makes a stray zero byte show up as well as a stray letter. The expected
  // record is a copy of the same bytes, and items that are only tabbed over must keep them.
  std::memset(&record, 0xEE, sizeof record);
  TestRecord expected;
  std::memcpy(&expected, &record, sizeof record);
  tabs(7);
  console.type("ABCDEFGHIJKL");  // rows[1].name holds 8
  console.push_key(keys::function_key(10));
  EXPECT_EQ(run(), kit::kAccepted);
  // Storing a text also clears the rest of its member, so the filler is removed from the whole
  // name before the eight letters that fit are put in; the last four of the twelve typed are lost.
  std::memset(expected.rows[1].name, 0, sizeof expected.rows[1].name);
  std::memcpy(expected.rows[1].name, "ABCDEFGH", 8);
  EXPECT_EQ(bytes(record), bytes(expected));

  console.type("TOOLONG");         // note holds 5
  console.push_key(keys::kEnter);  // the one field of its form: Enter is Done
  EXPECT_EQ(run("note"), kit::kAccepted);
  // Six bytes are the five letters that fit and the terminating zero. The expected record carries
  // on from the first run, so this also checks that the second form left the name alone.
  std::memcpy(expected.note, "TOOLO", 6);
  EXPECT_EQ(bytes(record), bytes(expected));
}

TEST_F(FormTest, TheScreenUnderTheFormComesBack) {
  // Row 10 lies under the form, on the line of rows[0]. The letter changes from column to column,
  // so a restore that is shifted or blank cannot match.
  for (int col = 0; col < 80; ++col) {
    platform::video_memory().put(10, col,
                                 platform::Cell{static_cast<std::uint8_t>('a' + col % 26), 0x47});
  }
  const std::vector<platform::Cell> before = platform::HeadlessConsole::screen_now().cells;
  console.push_key(keys::kEsc);
  run();
  EXPECT_EQ(platform::HeadlessConsole::screen_now().cells, before);
  // Proves that the form was really drawn; without it, a form that never touched the screen would
  // pass the comparison above.
  EXPECT_TRUE(console.screens_at_waits().front().shows("Record"));
}

TEST_F(FormTest, WithoutMemoryForTheSaveAreaTheFormEndsAbandoned) {
  // The failure is in force while this object lives, so it has to be made before run() and stay
  // until the test ends.
  const screen::ScopedSaveAreaFailure no_memory;
  console.push_key(keys::function_key(10));
  // F10 would have given kAccepted, so this code together with the key still waiting shows that
  // the form ended before reading input.
  EXPECT_EQ(run(), kit::kAbandoned);
  EXPECT_EQ(console.pending(), 1u);  // it read no key
}

TEST_F(FormTest, ArrowsMoveOnTheGrid) {
  tabs(4);                        // rows[0].name
  console.push_key(keys::kDown);  // rows[1].name
  console.type("B");
  console.push_key(keys::kRight);  // inside the text: stays in the name
  console.push_key(keys::kUp);     // rows[0].name
  console.push_key(keys::kUp);     // enabled, the nearest on the row above
  space();
  // A flag has no text to move in, so Right goes to the neighbour on the same line.
  console.push_key(keys::kRight);  // cct
  console.type("7");
  console.push_key(keys::function_key(10));
  EXPECT_EQ(run(), kit::kAccepted);
  EXPECT_STREQ(record.rows[1].name, "B");
  EXPECT_EQ(record.enabled, 1);
  EXPECT_EQ(record.cct[0], 7);
}

// The list runs M, P, S, SW. The second run starts from the "P" stored by the first, and its third
// Space steps past the end, back to M.
TEST_F(FormTest, ChoicesStepWithSpaceAndTakeTheirFirstLetter) {
  tabs(1);
  console.type("p");
  console.push_key(keys::function_key(10));
  EXPECT_EQ(run(), kit::kAccepted);
  EXPECT_STREQ(record.model, "P");

  console.push_key(keys::kTab);
  for (int i = 0; i < 3; ++i) space();  // from P: S, SW, M
  console.push_key(keys::function_key(10));
  EXPECT_EQ(run(), kit::kAccepted);
  EXPECT_STREQ(record.model, "M");
}

TEST_F(FormTest, TheMouseSelectsFieldsAndPressesButtons) {
  console.set_mouse_present(true);
  console.push_mouse_at_cell(kFormRow + 2, kFormCol + 9, platform::kMouseLeft);  // model
  // The release has to be reported before the click on Save, or that press would look like the
  // same button still held down.
  console.push_mouse_at_cell(kFormRow + 2, kFormCol + 9, 0);
  console.type("s");
  console.push_mouse_at_cell(kFormRow + 8, kFormCol + 5, platform::kMouseLeft);  // Save
  EXPECT_EQ(run(), kit::kAccepted);
  EXPECT_EQ(calls().save_calls, 1);
  EXPECT_STREQ(record.model, "S");
}

// A click on another item must pass the current field's check first. It is refused here, so Save
// is not called and the Esc after the message ends the form.
TEST_F(FormTest, TheMouseCannotLeaveARefusedField) {
  calls().refusals_left = 1;
  tabs(4);
  console.type("x");
  console.push_mouse_at_cell(kFormRow + 8, kFormCol + 5, platform::kMouseLeft);  // Save
  console.push_key(keys::kSpace);                                                // the message
  console.push_key(keys::kEsc);
  EXPECT_EQ(run(), kit::kAbandoned);
  EXPECT_EQ(calls().save_calls, 0);
}

// Esc and Enter each close only the help; the last Esc is the one that ends the form. Each topic
// is seen for one wait.
TEST_F(FormTest, F1ShowsTheTopicOfTheCurrentField) {
  console.push_key(keys::function_key(1));  // port
  console.push_key(keys::kEsc);             // closes the help
  tabs(4);
  console.push_key(keys::function_key(1));  // name
  console.push_key(keys::kEnter);
  console.push_key(keys::kEsc);
  EXPECT_EQ(run(), kit::kAbandoned);
  EXPECT_EQ(console.waits_showing("The port the radio cable is on."), 1);
  EXPECT_EQ(console.waits_showing("A name of up to 8 capitals."), 1);
}

TEST_F(FormTest, KeyBindingsRunTheirCallbacks) {
  console.type("ab");
  console.push_key(keys::function_key(2));  // count_call goes on
  // The binding takes the Y before the field does, so the note stays "ab". The text typed so far
  // is still stored, since the form ends as accepted.
  console.type("Y");                        // say_yes returns 32001: the form ends
  EXPECT_EQ(run("note"), kit::kAccepted);
  EXPECT_EQ(calls().count_calls, 1);
  EXPECT_EQ(calls().yes_calls, 1);
  EXPECT_STREQ(record.note, "ab");
}

TEST_F(FormTest, ANumberOutOfRangeIsRefused) {
  tabs(3);
  console.type("99999");
  console.push_key(keys::kTab);
  console.push_key(keys::kSpace);  // the message
  // The refused text is still there with the cursor at its end, so one Backspace turns 99999 into
  // 9999, which is in range.
  console.push_key(keys::kBackspace);
  console.push_key(keys::function_key(10));
  EXPECT_EQ(run(), kit::kAccepted);
  EXPECT_EQ(console.waits_showing("ERROR: Enter a number from -32768 to 32767"), 1);
  // Puts the number together from its bytes, low one first: 0x0F and 0x27 give 0x270F, which is
  // 9999.
  EXPECT_EQ(record.cct[0] | (record.cct[1] << 8), 9999);
}

// A form of its own for the popped-up list: the model list with popup = true.
class PopupTest : public FormTest {
 protected:
  // The base class is complete before this runs, so its text and help can be used here. A load
  // that fails leaves a null library, which SpacePopsTheListUp asserts on before its first run.
  PopupTest() {
    const kit::LoadCheck check{kit_test::kFunctions, kit_test::kDataTypes, text, help};
    popup_library = kit::dl_open_text(
        "[forms.p]\ndata = \"record\"\nat = [2, 2]\nitems = [\n"
        "  { choice = \"model\", at = [0, 0], list = \"models\", popup = true },\n"
        "  { text = \"note\", at = [1, 0] },\n]\n",
        "popup.vvd", &check);
  }
  ~PopupTest() override { kit::dl_close(popup_library); }
  // Does what run() does, but with the form "p" from the library made here.
  int run_popup() {
    kit::Form* form = kit::dl_fmget("p", area(), kit_test::kFunctions, text, popup_library);
    EXPECT_NE(form, nullptr) << kit::last_error();
    const int code = kit::fm_proc(0, form);
    kit::fm_free(form);
    return code;
  }
  kit::Library* popup_library = nullptr;
};

TEST_F(PopupTest, SpacePopsTheListUp) {
  ASSERT_NE(popup_library, nullptr) << kit::last_error();
  struct Case {
    const char* what;
    std::vector<platform::Key> keys;
    const char* model;
  };
  const platform::Key w = *platform::key_for_character('w');
  // The order matters, as each case opens the list on the model the one before it stored: the
  // empty record gives P after Down, then w gives SW, which Esc keeps, and Home at the end goes
  // back to M.
  const Case cases[] = {
      {"Down and Enter", {keys::kSpace, keys::kDown, keys::kEnter}, "P"},
      {"a letter moves to its item", {keys::kSpace, w, keys::kEnter}, "SW"},
      {"Esc keeps the choice", {keys::kSpace, keys::kEnd, keys::kEsc}, "SW"},
      {"End and Enter", {keys::kSpace, keys::kEnd, keys::kEnter}, "SW"},
      {"Home and Enter", {keys::kSpace, keys::kHome, keys::kEnter}, "M"},
  };
  for (const Case& c : cases) {
    for (platform::Key key : c.keys) console.push_key(key);
    // Goes to the form, not to the list, which Enter or Esc has closed by then.
    console.push_key(keys::function_key(10));
    EXPECT_EQ(run_popup(), kit::kAccepted) << c.what;
    EXPECT_STREQ(record.model, c.model) << c.what;
  }
  // While it is up, the list shows every item under the field.
  console.forget_screens();
  console.push_key(keys::kSpace);
  console.push_key(keys::kEsc);
  console.push_key(keys::kEsc);
  run_popup();
  // Three keys mean three waits: the form, the list, and the form again. Index 1 is therefore the
  // list, and asserting the size first keeps the indexing below within bounds.
  ASSERT_EQ(console.screens_at_waits().size(), 3u);
  // The four items take rows 4 to 7, so the first and the last of them show that the whole list is
  // up.
  EXPECT_EQ(console.screens_at_waits()[1].rows[4].substr(2, 15), "M  EEPROM radio");
  EXPECT_EQ(console.screens_at_waits()[1].rows[7].substr(2, 21), "W  S radio, W variant");
}

TEST_F(PopupTest, AClickChoosesFromTheList) {
  console.set_mouse_present(true);
  console.push_key(keys::kSpace);
  // The press alone chooses and closes the list: no Enter follows, and the F10 after it already
  // reaches the form.
  console.push_mouse_at_cell(5, 4, platform::kMouseLeft);  // the second item, P
  console.push_key(keys::function_key(10));
  EXPECT_EQ(run_popup(), kit::kAccepted);
  EXPECT_STREQ(record.model, "P");
}

// The form "note" sits at (10, 20); its one field, five characters wide and holding five, at
// (11, 22).
TEST_F(FormTest, ATextThatFitsItsFieldIsShownWhole) {
  struct Case {
    const char* typed;
    const char* shown;
    int cursor_col;
  };
  // The cursor column is 22 plus the characters typed, held at the field's last column: "ab" gives
  // 24 and "abcd" 26, while "abcde" would give 27 and stays at 26.
  const Case cases[] = {
      {"ab", "ab   ", 24},
      {"abcd", "abcd ", 26},
      {"abcde", "abcde", 26},    // full: the cursor stands on the last character
      {"abcdefg", "abcde", 26},  // what a full field does not take changes nothing
  };
  for (const Case& c : cases) {
    console.forget_screens();
    console.type(c.typed);
    // Esc stores nothing, so each case starts again from an empty note. The last screen is from
    // the wait for this key, with everything typed already in place.
    console.push_key(keys::kEsc);
    EXPECT_EQ(run("note"), kit::kAbandoned);
    const platform::ScreenShot& typed = console.screens_at_waits().back();
    EXPECT_EQ(typed.rows[11].substr(22, 5), c.shown) << c.typed;
    EXPECT_EQ(typed.cursor, (platform::Cursor{11, c.cursor_col, true})) << c.typed;
  }
}

// A press is told from the buttons as they were last reported, also when a message box, a
// callback's form or the help took the release in between.
TEST_F(FormTest, AClickAfterARefusalIsNotLost) {
  console.set_mouse_present(true);
  calls().refusals_left = 1;
  tabs(4);  // rows[0].name
  console.type("x");
  console.push_mouse_at_cell(kFormRow + 8, kFormCol + 5, platform::kMouseLeft);  // Save: refused
  console.push_mouse_at_cell(kFormRow + 8, kFormCol + 5, 0);  // released under the message
  console.push_key(keys::kSpace);                             // the message goes
  console.push_mouse_at_cell(kFormRow + 8, kFormCol + 5, platform::kMouseLeft);  // Save again
  console.push_key(keys::kEsc);  // only reached if the second click was lost
  EXPECT_EQ(run(), kit::kAccepted);
  EXPECT_EQ(calls().save_calls, 1);
  EXPECT_STREQ(record.rows[0].name, "x");
}

// On a monochrome screen the library's colours all look alike; fields and buttons are
// underlined and the current item reversed instead.
TEST_F(FormTest, OnAMonochromeScreenTheCurrentItemStandsOut) {
  // The screen attributes expected for the current item, for another field and for a button.
  struct Case {
    int video_mode;
    std::uint8_t current;
    std::uint8_t field;
    std::uint8_t button;
  };
  const Case cases[] = {
      {platform::kColourTextMode, 0x2F, 0x70, 0x70},  // as the library says
      {platform::kMonochromeTextMode, 0x70, 0x01, 0x01},
  };
  for (const Case& c : cases) {
    console.set_video_mode(c.video_mode);
    console.forget_screens();
    console.push_key(keys::kEsc);
    EXPECT_EQ(run(), kit::kAbandoned);
    // Before any key is taken the port is the current item, so the model can stand for an ordinary
    // field.
    const platform::ScreenShot& shot = console.screens_at_waits().front();
    EXPECT_EQ(shot.attribute(kFormRow + 1, kFormCol + 8), c.current) << c.video_mode;  // port
    EXPECT_EQ(shot.attribute(kFormRow + 2, kFormCol + 8), c.field) << c.video_mode;    // model
    EXPECT_EQ(shot.attribute(kFormRow + 8, kFormCol + 3), c.button) << c.video_mode;   // Save
    // The frame's text keeps its attribute in both modes; only fields, buttons and the current
    // item are changed for a monochrome screen.
    EXPECT_EQ(shot.attribute(kFormRow + 1, kFormCol + 2), 0x1F) << c.video_mode;  // the frame text
  }
}

struct EditCase {
  const char* what;
  const char* start;
  std::vector<platform::Key> keys;
  const char* text;
};

// The first character typed replaces the whole starting text, unless a key such as End, Left or
// Ins came before it. With Ins, X and Y go over A and B, and "ABC" becomes "XYC".
TEST(TextEdit, EditingKeys) {
  const auto k = [](char c) { return *platform::key_for_character(c); };
  const EditCase cases[] = {
      {"typing replaces a fresh text", "OLD", {k('N'), k('E')}, "NE"},
      {"End then typing appends", "OLD", {keys::kEnd, k('S')}, "OLDS"},
      {"Left then typing inserts", "AC", {keys::kEnd, keys::kLeft, k('B')}, "ABC"},
      {"Home and Del", "ABC", {keys::kHome, keys::kDel}, "BC"},
      {"Backspace at the end", "ABC", {keys::kEnd, keys::kBackspace}, "AB"},
      {"Backspace at the start does nothing", "ABC", {keys::kBackspace}, "ABC"},
      {"Ins switches to overwrite", "ABC", {keys::kIns, k('X'), k('Y')}, "XYC"},
      {"a full field takes no more", "ABCD", {keys::kEnd, k('E')}, "ABCD"},
      {"overwrite at the end of a full field", "ABCD", {keys::kIns, keys::kEnd, k('E')}, "ABCD"},
      {"Right stops at the end", "AB", {keys::kRight, keys::kRight, keys::kRight, k('C')}, "ABC"},
  };
  for (const EditCase& c : cases) {
    kit::TextEdit edit;
    // Room for four characters, so "ABCD" is full and the cases with three or fewer letters can
    // still grow.
    edit.start(c.start, 4);
    for (platform::Key key : c.keys) edit.handle(key);
    EXPECT_EQ(edit.text, c.text) << c.what;
  }
}

// As EditCase, with the kind of text the field takes and whether a minus may stand in front.
struct TypingCase {
  const char* what;
  kit::Typing typing;
  bool minus;
  const char* start;
  std::vector<platform::Key> keys;
  const char* text;
};

// A character that does not fit is dropped by itself and the keys after it still count, so
// 1a5.2.5- leaves "15.25". In overwrite mode the text that would result decides: a point over the
// point of "1.5" leaves one point, but over the 1 it would give "..5" and is refused.
TEST(TextEdit, AFieldTakesOnlyWhatItCanHold) {
  const auto k = [](char c) { return *platform::key_for_character(c); };
  using kit::Typing;
  const TypingCase cases[] = {
      {"capitals", Typing::capitals, false, "", {k('c'), k('o'), k('F'), k('1'), k('_')}, "COF1_"},
      {"any text as typed", Typing::any, false, "", {k('c'), k('-')}, "c-"},
      {"decimal: digits and one point",
       Typing::decimal,
       false,
       "",
       {k('1'), k('a'), k('5'), k('.'), k('2'), k('.'), k('5'), k('-')},
       "15.25"},
      {"decimal: a point over the point",
       Typing::decimal,
       false,
       "1.5",
       {keys::kIns, keys::kRight, k('.'), k('7')},
       "1.7"},
      {"decimal: no point over a digit beside one",
       Typing::decimal,
       false,
       "1.5",
       {keys::kIns, keys::kHome, k('.')},
       "1.5"},
      {"digits", Typing::digits, false, "", {k('-'), k('1'), k('x'), k('.'), k('2')}, "12"},
      {"digits with a minus in front only",
       Typing::digits,
       true,
       "",
       {k('-'), k('1'), k('-'), k('2')},
       "-12"},
      {"a second minus in front", Typing::digits, true, "-5", {keys::kHome, k('-')}, "-5"},
  };
  for (const TypingCase& c : cases) {
    kit::TextEdit edit;
    // Nine is more than any of these texts needs, so a dropped character is due to its kind and
    // not to a full field.
    edit.start(c.start, 9, c.typing, c.minus);
    for (platform::Key key : c.keys) edit.handle(key);
    EXPECT_EQ(edit.text, c.text) << c.what;
  }
}

TEST(FormLibrary, TabAndCharsAreCheckedWhenTheLibraryLoads) {
  // A line for the form's item list, and a part of the error it must cause.
  struct Case {
    const char* item;
    const char* fault;
  };
  const Case cases[] = {
      {R"({ text = "a", at = [0, 0], tab = " Go " })", "tab names no item \" Go \""},
      {R"({ flag = "a", at = [0, 0], chars = "capitals" })", "only text fields have chars"},
      {R"({ text = "a", at = [0, 0], chars = "lower" })", "chars must be"},
      {R"({ text = "a", at = [0, 0], max = 16 })", "needs chars = \"digits\""},
  };
  for (const Case& c : cases) {
    // The form around the item is the same for each case and has one button, " Ok ", so a tab to "
    // Go " finds nothing. No LoadCheck is passed, so the faults have to be found from the text
    // alone.
    const std::string text =
        std::string("[forms.f]\nat = [1, 1]\nscreen = \"\"\"\nxxxx\"\"\"\nitems = [\n  ") + c.item +
        ",\n  { button = \" Ok \", at = [0, 2], call = \"ok\" },\n]\n";
    kit::Library* library = kit::dl_open_text(text, "t.vvd");
    EXPECT_EQ(library, nullptr) << c.item;
    // Looks for a part of the message, so other words around the fault do not matter.
    EXPECT_NE(kit::last_error().find(c.fault), std::string::npos) << kit::last_error();
    kit::dl_close(library);
  }
}

}  // namespace
