// The scrolling window of lines that help, the log and the comparisons are shown in.

#include "kit/list_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/help_view.h"
#include "kit/kit.h"
#include "platform/headless_console.h"

namespace {

namespace keys = platform::keys;

std::vector<std::string> numbered(int count, const std::string& tail = "") {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("Line " + std::to_string(i) + tail);
  return lines;
}

class ListViewTest : public ::testing::Test {
 protected:
  ListViewTest() { kit::vv_init(); }
  ~ListViewTest() override { kit::vv_exit(); }
  platform::HeadlessConsole console;
};

// The bottom frame tells which ways the window scrolls, and only those.
TEST_F(ListViewTest, TheHintNamesTheWaysTheWindowScrolls) {
  struct Case {
    const char* what;
    int count;
    std::string tail;
    const char* hint;
    const char* not_shown;
  };
  const std::string wide(90, '=');
  const Case cases[] = {
      {"fits", 3, "", " Esc ", "PgUp"},
      {"tall", 30, "", " \x18\x19 PgUp PgDn  Esc ", "\x1B\x1A"},
      {"wide", 3, wide, " \x1B\x1A  Esc ", "PgUp"},
      {"tall and wide", 30, wide, " \x18\x19 PgUp PgDn  \x1B\x1A  Esc ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console.forget_screens();
    kit::ListView view;
    view.lines = numbered(c.count, c.tail);
    console.push_keys({keys::kDown, keys::kEsc});
    EXPECT_EQ(kit::show_list(view), 0);
    // The hint stands on every frame, not only the first.
    ASSERT_EQ(console.screens_at_waits().size(), 2u);
    for (const platform::ScreenShot& shot : console.screens_at_waits()) {
      EXPECT_TRUE(shot.shows(c.hint)) << shot.text();
      if (c.not_shown != nullptr) {
        EXPECT_FALSE(shot.shows(c.not_shown)) << shot.text();
      }
    }
  }
}

TEST_F(ListViewTest, ScrollsDownAndSidewaysAndPutsTheScreenBack) {
  const platform::ScreenShot before = platform::HeadlessConsole::screen_now();
  kit::ListView view;
  view.title = " TITLE ";
  view.lines = numbered(30, " " + std::string(64, '-') + "<end>");
  console.push_keys({keys::kEnd, keys::kRight, keys::kHome, keys::kLeft, keys::kEsc});
  EXPECT_EQ(kit::show_list(view), 0);
  const auto& shots = console.screens_at_waits();
  ASSERT_EQ(shots.size(), 5u);
  EXPECT_TRUE(shots[0].shows(" TITLE "));
  EXPECT_TRUE(shots[0].shows("Line 1 "));
  EXPECT_FALSE(shots[0].shows("<end>"));
  EXPECT_TRUE(shots[1].shows("Line 30 "));
  EXPECT_FALSE(shots[1].shows("Line 12 "));
  EXPECT_TRUE(shots[2].shows("<end>"));  // Right brings the ends of the lines in
  EXPECT_FALSE(shots[2].shows("Line 30 "));
  EXPECT_TRUE(shots[3].shows(" TITLE "));
  EXPECT_FALSE(shots[4].shows("<end>"));  // and Left takes them out again
  EXPECT_TRUE(shots[4].shows("Line 1 "));
  EXPECT_EQ(platform::HeadlessConsole::screen_now().cells, before.cells);
}

TEST_F(ListViewTest, AnswersAndKeysThatGoOn) {
  struct Case {
    const char* what;
    std::string answers;
    bool any_key_goes_on;
    std::vector<platform::Key> keys;
    char result;
  };
  const Case cases[] = {
      {"an answer in either case", "YN", false, {keys::kDown, *platform::key_for_character('n')},
       'N'},
      {"Enter is no answer", "YN", false, {keys::kEnter, *platform::key_for_character('Y')}, 'Y'},
      {"Esc closes without an answer", "YN", false, {keys::kEsc}, 0},
      {"Enter closes a window without answers", "", false, {keys::kEnter}, 0},
      {"any key goes on", "", true, {keys::kDown, *platform::key_for_character('q')}, kit::kGoOn},
      {"Esc does not go on", "", true, {keys::kEsc}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kit::ListView view;
    view.lines = numbered(30);
    view.answers = c.answers;
    view.any_key_goes_on = c.any_key_goes_on;
    for (platform::Key key : c.keys) console.push_key(key);
    EXPECT_EQ(kit::show_list(view), c.result);
    EXPECT_EQ(console.pending(), 0u);
  }
}

TEST_F(ListViewTest, ARecordOpensOnItsNewestLines) {
  kit::ListView view;
  view.lines = numbered(30);
  view.start_at_end = true;
  console.push_key(keys::kEsc);
  kit::show_list(view);
  ASSERT_EQ(console.screens_at_waits().size(), 1u);
  EXPECT_TRUE(console.screens_at_waits()[0].shows("Line 30"));
  EXPECT_FALSE(console.screens_at_waits()[0].shows("Line 12 "));
}

// Help is read down only: a line wider than the window is cut, and the window does not scroll
// sideways.
TEST_F(ListViewTest, HelpCutsALineWiderThanItsWindow) {
  const std::string wide = std::string(74, 'w') + "<cut>";
  kit::MemoryFile* help = kit::help_mf_text("[wide]\r\n" + wide + "\r\n");
  ASSERT_NE(help, nullptr);
  console.push_keys({keys::kRight, keys::kEsc});
  kit::show_help("wide");
  ASSERT_EQ(console.screens_at_waits().size(), 2u);
  for (const platform::ScreenShot& shot : console.screens_at_waits()) {
    EXPECT_TRUE(shot.shows(std::string(74, 'w'))) << shot.text();
    EXPECT_FALSE(shot.shows("<cut")) << shot.text();
    EXPECT_TRUE(shot.shows(" Esc ")) << shot.text();
    EXPECT_FALSE(shot.shows("\x1B\x1A")) << shot.text();
  }
}

}  // namespace
