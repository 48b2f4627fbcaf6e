// The scrolling window of lines that help, the log and the comparisons are shown in.

#include "kit/list_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

// The console is a member and so exists before the constructor body calls vv_init, and it is
// destroyed only after vv_exit has run. The kit therefore has its console the whole time it is up.
class ListViewTest : public ::testing::Test {
 protected:
  ListViewTest() { kit::vv_init(); }
  ~ListViewTest() override { kit::vv_exit(); }
  platform::HeadlessConsole console;
};

// The help line tells which ways the window scrolls, and only those.
TEST_F(ListViewTest, TheHintNamesTheWaysTheWindowScrolls) {
  struct Case {
    const char* what;
    int count;
    std::string tail;
    // The arrows are code page 437 glyphs: \x18 and \x19 point up and down, \x1B and \x1A left and
    // right.
    const char* hint;
    // Null where the window scrolls both ways, as then no hint is left out.
    const char* not_shown;
  };
  // Ninety characters are more than the 80 columns of the screen, so these lines cannot fit in any
  // window.
  const std::string wide(90, '=');
  const Case cases[] = {
      {"fits", 3, "", "ESC = Exit", "PgUp"},
      {"tall", 30, "", "\x18\x19 PgUp PgDn = Scroll   ESC = Exit", "\x1B\x1A"},
      {"wide", 3, wide, "\x1B\x1A = Sideways   ESC = Exit", "PgUp"},
      {"tall and wide", 30, wide, "\x18\x19 PgUp PgDn \x1B\x1A = Scroll   ESC = Exit", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one console, and its recorded screens would otherwise add up from case to
    // case.
    console.forget_screens();
    kit::ListView view;
    view.lines = numbered(c.count, c.tail);
    // One screen is recorded at each wait for a key, so Down and Esc give two: the first frame and
    // the one after Down.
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
  // Shot n is taken before key n is read, counting from 0. Shot 0 is the opening frame, shot 1
  // follows End, shot 2 Right, shot 3 Home and shot 4 Left; nothing is recorded after Esc.
  const auto& shots = console.screens_at_waits();
  ASSERT_EQ(shots.size(), 5u);
  EXPECT_TRUE(shots[0].shows(" TITLE "));
  EXPECT_TRUE(shots[0].shows("Line 1 "));
  EXPECT_FALSE(shots[0].shows("<end>"));
  EXPECT_TRUE(shots[1].shows("Line 30 "));
  EXPECT_FALSE(shots[1].shows("Line 12 "));
  EXPECT_TRUE(shots[2].shows("<end>"));  // Right brings the ends of the lines in
  // The sideways step moves the beginnings of the lines out on the left, and the line numbers go
  // with them.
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
    // The answer as written in answers, so a typed n comes back as N. Zero means closed without an
    // answer, kGoOn that a key was taken as leave to continue.
    char result;
  };
  // Down comes first in several cases to show that a scrolling key neither answers nor goes on,
  // even where any other key would.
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
    // Every key must have been read. This catches a window that closes on the first key, which the
    // result alone might not show.
    EXPECT_EQ(console.pending(), 0u);
  }
}

TEST_F(ListViewTest, ARecordOpensOnItsNewestLines) {
  kit::ListView view;
  view.lines = numbered(30);
  view.start_at_end = true;
  console.push_key(keys::kEsc);
  kit::show_list(view);
  // Esc is the only key, so the one recorded screen is the opening frame: the list starts at its
  // end without being scrolled there.
  ASSERT_EQ(console.screens_at_waits().size(), 1u);
  EXPECT_TRUE(console.screens_at_waits()[0].shows("Line 30"));
  EXPECT_FALSE(console.screens_at_waits()[0].shows("Line 12 "));
}

// Help is read down only: a line wider than the window is cut, and the window does not scroll
// sideways.
TEST_F(ListViewTest, HelpCutsALineWiderThanItsWindow) {
  // The 74 characters just fill the help window, and <cut> begins in the first column that is
  // lost.
  const std::string wide = std::string(74, 'w') + "<cut>";
  kit::MemoryFile* help = kit::help_mf_text("[wide]\r\n" + wide + "\r\n");
  ASSERT_NE(help, nullptr);
  // Right is pressed before Esc so that the second screen would show <cut> if the window did move
  // sideways.
  console.push_keys({keys::kRight, keys::kEsc});
  kit::show_help("wide");
  ASSERT_EQ(console.screens_at_waits().size(), 2u);
  for (const platform::ScreenShot& shot : console.screens_at_waits()) {
    EXPECT_TRUE(shot.shows(std::string(74, 'w'))) << shot.text();
    EXPECT_FALSE(shot.shows("<cut")) << shot.text();
    EXPECT_TRUE(shot.shows("ESC = Exit")) << shot.text();
    EXPECT_FALSE(shot.shows("\x1B\x1A")) << shot.text();
  }
}

// Where the window stands: its double frame's corners.
struct Frame {
  // Screen rows and columns counted from 0; -1 stands for a corner not found.
  int top = -1;
  int left = -1;
  int bottom = -1;
  int right = -1;
};
// Finds the first row holding the upper left corner and looks for the upper right one in the same
// row, after it. Then it goes down the left column to the lower left corner, so the frame is taken
// to be a rectangle.
Frame frame_of(const platform::ScreenShot& shot) {
  Frame f;
  for (int row = 0; row < platform::kScreenRows && f.top < 0; ++row) {
    const std::size_t col = shot.rows[static_cast<std::size_t>(row)].find('\xC9');  // top left
    if (col == std::string::npos) continue;
    f.top = row;
    f.left = static_cast<int>(col);
    f.right = static_cast<int>(shot.rows[static_cast<std::size_t>(row)].find('\xBB', col));
  }
  for (int row = f.top + 1; row < platform::kScreenRows && f.bottom < 0; ++row) {
    if (shot.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(f.left)] == '\xC8') {
      f.bottom = row;
    }
  }
  return f;
}

// As the forms look: the title centred in the top frame between blanks, the help line the last
// line inside the frame under a blank one, "F1 = Help" at its end where there is help.
TEST_F(ListViewTest, LooksAsTheFormsDo) {
  struct Case {
    const char* what;
    std::string title;
    std::string hint;
    std::string help_topic;
    std::string shown_title;
    std::string help_line;
  };
  // A title gets one blank at each end whether or not it came with them, so "Fleet: COUNTY.vhx"
  // and " Fleet: COUNTY.vhx " would look the same. A hint loses its outer blanks: " ESC = End " is
  // shown as "ESC = End".
  const Case cases[] = {
      {"a title given with blanks", " Check before programming ", "Y = Program anyway   N = Stop",
       "check", " Check before programming ", "Y = Program anyway   N = Stop   F1 = Help"},
      {"a title given bare", "Fleet: COUNTY.vhx", " ESC = End ", "", " Fleet: COUNTY.vhx ",
       "ESC = End"},
      {"no hint", "varnholt.log", "", "log", " varnholt.log ", "ESC = Exit   F1 = Help"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console.forget_screens();
    kit::ListView view;
    view.title = c.title;
    view.hint = c.hint;
    view.help_topic = c.help_topic;
    view.lines = {"The first line", "", "The last line"};
    console.push_key(keys::kEsc);
    kit::show_list(view);
    ASSERT_EQ(console.screens_at_waits().size(), 1u);
    const platform::ScreenShot& shot = console.screens_at_waits()[0];
    const Frame f = frame_of(shot);
    ASSERT_GE(f.bottom, 0) << shot.text();
    const std::string& top_row = shot.rows[static_cast<std::size_t>(f.top)];
    const std::string& title = c.shown_title;
    const std::size_t at = top_row.find(title);
    ASSERT_NE(at, std::string::npos) << top_row;
    const int before = static_cast<int>(at) - f.left;
    const int after = f.right - (static_cast<int>(at + title.size()) - 1);
    // A remainder that is odd cannot be split evenly. With corners at 10 and 40, a title of 10
    // characters starting at 20 has distances of 10 and 11, which is as centred as it gets.
    EXPECT_LE(std::abs(before - after), 1) << top_row;
    EXPECT_EQ(shot.text_at(f.top + 1, f.left + 2, 14), "The first line");
    EXPECT_EQ(shot.text_at(f.top + 3, f.left + 2, 13), "The last line");
    // Between the two side frames lie right - left - 1 columns, and all of them must be blank in
    // the row above the help line.
    EXPECT_EQ(shot.text_at(f.bottom - 2, f.left + 1, f.right - f.left - 1),
              std::string(static_cast<std::size_t>(f.right - f.left - 1), ' '));
    // One character more than the help line is read, so that anything standing directly after it
    // fails the comparison.
    EXPECT_EQ(shot.text_at(f.bottom - 1, f.left + 2, static_cast<int>(c.help_line.size()) + 1),
              c.help_line + " ");
  }
}

// A name or a label from outside is shown with its control characters escaped, in the lines
// and in the title; the help line's arrows are the window's own and stay glyphs.
TEST_F(ListViewTest, ControlCharactersFromOutsideShowEscaped) {
  kit::ListView view;
  view.title = " A\x1B[2J.vhx -> B.vhx ";
  // Thirty short lines make the window scroll up and down but not sideways. That matters below:
  // the left arrow has the same code, \x1B, as the escape character that must not appear.
  view.lines = numbered(30, " label \x07\x1B]0;owned\x07");
  console.push_key(keys::kEsc);
  kit::show_list(view);
  ASSERT_EQ(console.screens_at_waits().size(), 1u);
  const platform::ScreenShot& shot = console.screens_at_waits()[0];
  // Control characters appear as a backslash and three octal digits: \x1B is 27, which is 033, and
  // \x07 becomes 007.
  EXPECT_TRUE(shot.shows(" A\\033[2J.vhx -> B.vhx ")) << shot.text();
  EXPECT_TRUE(shot.shows("Line 1 label \\007\\033]0;owned\\007")) << shot.text();
  EXPECT_TRUE(shot.shows("\x18\x19 PgUp PgDn = Scroll")) << shot.text();
  EXPECT_EQ(shot.text().find('\x07'), std::string::npos);
  EXPECT_EQ(shot.text().find('\x1B'), std::string::npos);
}

TEST(WrappedList, BreaksAfterACommaSoThatNoNameIsSplit) {
  struct Case {
    std::string line;
    std::size_t width;
    std::vector<std::string> lines;
  };
  // Continuation lines start with two blanks, which count towards the width. At width 5 the first
  // line takes abcde and each later one only three letters. At width 36 the first line stops at 32
  // characters, since " Scan Wait," would make it 43.
  const Case cases[] = {
      {"Short, line", 20, {"Short, line"}},
      {"Not stored by this radio: Label, Scan Wait, Look Back Time, Scan Speed",
       36,
       {"Not stored by this radio: Label,", "  Scan Wait, Look Back Time,", "  Scan Speed"}},
      // Where a part has no comma it breaks at a blank, and a word wider than the window is cut.
      {"one two three four", 9, {"one two", "  three", "  four"}},
      {"abcdefghijkl", 5, {"abcde", "  fgh", "  ijk", "  l"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kit::wrapped_list(c.line, c.width), c.lines) << c.line;
  }
}

}  // namespace
