/*
 * Runs the test library's menu "main" on a headless console and checks how entries are
 * highlighted, chosen and drawn. A test first queues its keys and mouse events, then calls run(),
 * which fetches the menu, processes it until an entry ends it and frees it. The queue must
 * therefore hold a way out, in these tests the q for Quit. Results are read afterwards from the
 * callback counters, the fixture's record and the screens recorded at each wait for input.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "kit/kit.h"
#include "tests/kit/test_record.h"

namespace {

using kit_test::calls;
using kit_test::KitFixture;
namespace keys = platform::keys;

// The menu "main" sits at (2, 30): its entries on rows 3 to 6 (Edit record, Count, Version,
// Quit).
constexpr int kCountRow = 4;
// The second character of an entry: the texts start at column 32, so the hot letter C of Count is
// one column to the left.
constexpr int kEntryCol = 33;

class MenuTest : public ::testing::Test, public KitFixture {
 protected:
  // Gives the code mn_proc ends with, or 0 after a failed fetch, which the EXPECT has then already
  // reported.
  int run() {
    // Ties the form the menu opens to the fixture's record. The row with a null name ends the
    // table.
    kit::FormBinding forms[] = {
        {"edit_record", area(), kit_test::kFunctions, text},
        {nullptr, {nullptr, nullptr}, nullptr, nullptr},
    };
    kit::Menu* menu = kit::dl_mnget("main", 1, kit_test::kFunctions, forms, library);
    EXPECT_NE(menu, nullptr) << kit::last_error();
    if (menu == nullptr) return 0;
    const int code = kit::mn_proc(0, menu);
    kit::fm_free(menu);
    return code;
  }
};

struct ChooseCase {
  const char* what;
  std::vector<platform::InputEvent> script;
};

platform::InputEvent key_event(platform::Key key) {
  return platform::InputEvent{platform::InputEvent::Kind::key, key, {}};
}
// Mouse positions are in pixels, 8 to a cell in both directions, with the column first: row 4,
// column 33 becomes 264, 32.
platform::InputEvent mouse_event(int row, int col, unsigned buttons) {
  return platform::InputEvent{
      platform::InputEvent::Kind::mouse, {}, platform::MouseState{col * 8, row * 8, buttons}};
}

TEST_F(MenuTest, AnEntryIsChosenByHotKeyArrowsOrMouse) {
  const platform::Key c = *platform::key_for_character('c');
  const platform::Key big_c = *platform::key_for_character('C');
  // Each script must choose Count once. The highlight starts on Edit record, so one Down reaches
  // Count, while three times Up goes round the top by way of Quit and Version. A click takes two
  // events, button down and button up.
  const ChooseCase cases[] = {
      {"hot key", {key_event(c)}},
      {"hot key in capitals", {key_event(big_c)}},
      {"arrow and Enter", {key_event(keys::kDown), key_event(keys::kEnter)}},
      {"round the top",
       {key_event(keys::kUp), key_event(keys::kUp), key_event(keys::kUp), key_event(keys::kEnter)}},
      {"a click",
       {mouse_event(kCountRow, kEntryCol, platform::kMouseLeft),
        mouse_event(kCountRow, kEntryCol, 0)}},
  };
  for (const ChooseCase& choose : cases) {
    // The counters outlive a single run, so each case starts from zero.
    calls().count_calls = 0;
    for (const platform::InputEvent& event : choose.script) {
      if (event.kind == platform::InputEvent::Kind::key) {
        console.push_key(event.key);
      } else {
        console.push_mouse(event.mouse);
      }
    }
    console.type("q");
    EXPECT_EQ(run(), kit::kEndMenu) << choose.what;
    EXPECT_EQ(calls().count_calls, 1) << choose.what;
    EXPECT_EQ(console.pending(), 0u) << choose.what;
  }
}

// The click that opens a form is released inside it; the first click after the form must
// still choose.
TEST_F(MenuTest, AClickAfterAFormOpenedByAClickChooses) {
  console.set_mouse_present(true);
  console.push_mouse_at_cell(kCountRow - 1, kEntryCol, platform::kMouseLeft);  // Edit record
  console.push_mouse_at_cell(kCountRow - 1, kEntryCol, 0);  // released in the form
  console.push_key(keys::kEsc);                             // the form is left by a key
  console.push_mouse_at_cell(kCountRow, kEntryCol, platform::kMouseLeft);  // Count
  console.push_mouse_at_cell(kCountRow, kEntryCol, 0);
  console.type("q");
  // Count must be called exactly once: 0 would mean that its click was lost, 2 that press and
  // release each chose it.
  EXPECT_EQ(run(), kit::kEndMenu);
  EXPECT_EQ(calls().count_calls, 1);
}

TEST_F(MenuTest, OnAMonochromeScreenTheHotLettersShow) {
  struct Case {
    int video_mode;
    std::uint8_t entry;
    std::uint8_t hot;
    std::uint8_t current;
  };
  const Case cases[] = {
      {platform::kColourTextMode, 0x1F, 0x1E, 0x70},  // the library's defaults
      {platform::kMonochromeTextMode, 0x07, 0x0F, 0x70},
  };
  for (const Case& c : cases) {
    console.set_video_mode(c.video_mode);
    // Without this, front() below would still be the first screen of the previous case.
    console.forget_screens();
    console.type("q");
    run();
    // The screen at the first wait, before q is read, so the highlight is still on the first
    // entry.
    const platform::ScreenShot& shot = console.screens_at_waits().front();
    EXPECT_EQ(shot.attribute(kCountRow - 1, kEntryCol), c.current) << c.video_mode;  // Edit
    EXPECT_EQ(shot.attribute(kCountRow, kEntryCol - 1), c.hot) << c.video_mode;      // C
    EXPECT_EQ(shot.attribute(kCountRow, kEntryCol), c.entry) << c.video_mode;        // o
  }
}

TEST_F(MenuTest, MovingTheMouseOverAnEntryHighlightsIt) {
  console.push_mouse_at_cell(kCountRow, kEntryCol, 0);
  console.push_mouse_at_cell(0, 0, platform::kMouseLeft);  // a click outside chooses nothing
  console.push_key(keys::kEnter);                          // the highlighted entry: Count
  console.type("q");
  // Enter can reach Count only if the movement without a button set the highlight and the click
  // outside left it there.
  EXPECT_EQ(run(), kit::kEndMenu);
  EXPECT_EQ(calls().count_calls, 1);
}

TEST_F(MenuTest, TheHighlightAndHotLettersShow) {
  console.type("q");
  run();
  const platform::ScreenShot& shot = console.screens_at_waits().front();
  EXPECT_NE(shot.rows[2].find("Test"), std::string::npos);
  EXPECT_EQ(shot.rows[3].substr(32, 11), "Edit record");
  EXPECT_EQ(shot.rows[6].substr(32, 4), "Quit");
}

TEST_F(MenuTest, TheMenuIsDrawnAgainOverWhatACallbackLeft) {
  console.type("v");  // show_version clears the whole screen
  console.type("q");
  // Taken before run() draws anything, as queued keys change nothing on the screen until they are
  // read.
  const std::vector<platform::Cell> before = platform::HeadlessConsole::screen_now().cells;
  EXPECT_EQ(run(), kit::kEndMenu);
  EXPECT_EQ(calls().version_calls, 1);
  // The last recorded screen is the one at which q was awaited, after the callback had returned.
  EXPECT_TRUE(console.screens_at_waits().back().shows("Edit record"));
  EXPECT_EQ(platform::HeadlessConsole::screen_now().cells,
            before);  // and the screen under it comes back at the end
}

TEST_F(MenuTest, AnEntryOpensItsFormWithTheBoundDataArea) {
  console.type("e");
  console.type("  ");  // port: the second of the list
  console.push_key(keys::function_key(10));
  console.type("q");
  EXPECT_EQ(run(), kit::kEndMenu);
  // The form edits the fixture's own record through area(), so the new port can be read here
  // directly.
  EXPECT_STREQ(record.port_name, "STANDARD LPT2");
  EXPECT_TRUE(console.screens_at_waits().back().shows("Edit record"));
  // The search minds capitals: "Edit record" in the menu does not contain "Record", so finding it
  // would mean that part of the form was left on the screen.
  EXPECT_FALSE(console.screens_at_waits().back().shows("Record"));
}

TEST_F(MenuTest, F1ShowsTheHelpOfTheHighlightedEntry) {
  console.push_key(keys::function_key(1));
  console.push_key(keys::kEsc);
  console.push_key(keys::kDown);
  console.push_key(keys::function_key(1));  // Count has none of its own: the menu's topic
  // This Enter closes the help window and must not pass through to the highlighted Count, which is
  // why the count is expected to stay at 0.
  console.push_key(keys::kEnter);
  console.type("q");
  EXPECT_EQ(run(), kit::kEndMenu);
  EXPECT_EQ(console.waits_showing("Edits the record."), 1);
  EXPECT_EQ(console.waits_showing("The main menu."), 1);
  EXPECT_EQ(calls().count_calls, 0);
}

TEST_F(MenuTest, AFormWithoutABindingFailsTheFetch) {
  // Only the row that ends the table. The whole menu is refused at the fetch, and not first when
  // the entry is chosen.
  kit::FormBinding none[] = {{nullptr, {nullptr, nullptr}, nullptr, nullptr}};
  EXPECT_EQ(kit::dl_mnget("main", 1, kit_test::kFunctions, none, library), nullptr);
  EXPECT_NE(kit::last_error().find("form \"edit_record\" has no entry in the form table"),
            std::string::npos)
      << kit::last_error();
}

}  // namespace
