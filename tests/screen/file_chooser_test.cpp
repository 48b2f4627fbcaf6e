#include "screen/file_chooser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/headless_console.h"
#include "screen/toolkit.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::HeadlessConsole;
using platform::Key;
namespace keys = platform::keys;

using Screen = std::vector<std::uint16_t>;

Screen whole_screen() {
  Screen cells(25 * 80);
  screen::save_rect(cells.data(), 0, 0, 24, 79);
  return cells;
}

std::uint8_t char_at(const Screen& s, int row, int col) {
  return static_cast<std::uint8_t>(s[static_cast<std::size_t>(row * 80 + col)] & 0xFF);
}
std::uint8_t attr_at(const Screen& s, int row, int col) {
  return static_cast<std::uint8_t>(s[static_cast<std::size_t>(row * 80 + col)] >> 8);
}
std::string text_at(const Screen& s, int row, int col, int length) {
  std::string text;
  for (int c = col; c < col + length; ++c) text += static_cast<char>(char_at(s, row, c));
  return text;
}
// The name shown on a list row (columns 35 to 42), trailing blanks dropped.
std::string list_row(const Screen& s, int row) {
  std::string name = text_at(s, row, 35, 8);
  return name.substr(0, name.find_last_not_of(' ') + 1);
}
std::vector<std::string> list_rows(const Screen& s) {
  std::vector<std::string> names;
  for (int row = 9; row <= 20; ++row) {
    std::string name = list_row(s, row);
    if (!name.empty()) names.push_back(name);
  }
  return names;
}
// The list row that carries the selection colour on columns 34 to 43, or -1.
int selected_row(const Screen& s, std::uint8_t selection) {
  for (int row = 9; row <= 20; ++row) {
    bool all = true;
    for (int col = 34; col <= 43; ++col) all = all && attr_at(s, row, col) == selection;
    if (all) return row;
  }
  return -1;
}

void fill_with_pattern() {
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      screen::put_cell(static_cast<std::uint8_t>('a' + (row * 3 + col) % 26),
                       static_cast<std::uint8_t>(row + col), row, col);
    }
  }
}

class FileChooser : public ::testing::Test {
 protected:
  static void make_files(std::initializer_list<std::string> names) {
    for (const std::string& name : names) std::ofstream(name) << "x";
  }

  int choose(std::initializer_list<Key> script, std::size_t path_size = sizeof(path)) {
    headless.push_keys(script);
    return screen::choose_file("*.vhx", path, path_size);
  }

  // The screen as it was when the program read its key number `wait`, and its last key.
  Screen seen(std::size_t wait) const { return headless.screens_at_waits().at(wait).words(); }
  Screen last_seen() const { return headless.screens_at_waits().back().words(); }

  test_support::ScratchDir dir_;
  HeadlessConsole headless;
  char path[64] = "untouched";
};

Key letter(char c) {
  return *platform::key_for_character(c);
}

TEST_F(FileChooser, NothingToListShowsTheMessageAndLeavesTheScreen) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"empty directory", {}},
      {"only other files", {"notes.txt", "vhx", "a.vhx.bak"}},
      {"only names that would be cut", {"NINECHARS.vhx", "a.b.vhx"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : c.files) std::ofstream(name) << "x";
    fill_with_pattern();
    const Screen before = whole_screen();
    headless.forget_screens();

    EXPECT_EQ(choose({keys::kEnter}), screen::kChooseNoFiles);

    EXPECT_EQ(whole_screen(), before);
    EXPECT_EQ(headless.pending(), 0u);
    ASSERT_EQ(headless.screens_at_waits().size(), 1u);  // the message box's key, nothing else
    // " ERROR: No files found": 22 characters, a box of 6 rows by 25 columns at (9, 27).
    EXPECT_EQ(text_at(last_seen(), 10, 28, 22), " ERROR: No files found");
    EXPECT_EQ(attr_at(last_seen(), 10, 28), 79);
    EXPECT_EQ(text_at(last_seen(), 7, 34, 7), text_at(before, 7, 34, 7));  // no window
    EXPECT_STREQ(path, "untouched");
    for (const std::string& name : c.files) fs::remove(name);
  }
}

TEST_F(FileChooser, DrawsTheWindowInTheColoursOfTheVideoMode) {
  struct Case {
    int video_mode;
    std::uint8_t list;
    std::uint8_t selection;
  };
  const Case cases[] = {{platform::kColourTextMode, 113, 126},
                        {platform::kMonochromeTextMode, 112, 7}};
  make_files({"b.vhx", "B.vhx", "a1.vhx", "A.vhx", "_X.vhx", "9.vhx"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.video_mode);
    headless.set_video_mode(c.video_mode);
    fill_with_pattern();
    const Screen before = whole_screen();
    headless.forget_screens();

    EXPECT_EQ(choose({keys::kEsc}), screen::kChooseCancelled);
    EXPECT_EQ(screen::mono_display, c.video_mode == platform::kMonochromeTextMode ? 1 : 0);
    const Screen& s = last_seen();

    // Single frame (6, 33) - (21, 46) and the shadow in 16 on column 47 and row 22.
    EXPECT_EQ(char_at(s, 6, 33), 218);
    EXPECT_EQ(char_at(s, 6, 46), 191);
    EXPECT_EQ(char_at(s, 21, 33), 192);
    EXPECT_EQ(char_at(s, 21, 46), 217);
    EXPECT_EQ(char_at(s, 14, 46), 179);
    EXPECT_EQ(attr_at(s, 6, 33), c.list);
    for (int row = 7; row <= 22; ++row) EXPECT_EQ(attr_at(s, row, 47), 16) << row;
    for (int col = 34; col <= 46; ++col) EXPECT_EQ(attr_at(s, 22, col), 16) << col;
    EXPECT_EQ(char_at(s, 22, 40), char_at(before, 22, 40));  // a shadow keeps the characters
    EXPECT_EQ(attr_at(s, 6, 47), attr_at(before, 6, 47));
    EXPECT_EQ(attr_at(s, 22, 33), attr_at(before, 22, 33));

    EXPECT_EQ(text_at(s, 7, 34, 7), "CHOOSE:");
    EXPECT_EQ(attr_at(s, 7, 34), c.list);
    const std::uint8_t rule[] = {195, 196, 196, 196, 196, 196, 196,
                                 196, 196, 196, 196, 194, 196, 180};
    for (int i = 0; i < 14; ++i) EXPECT_EQ(char_at(s, 8, 33 + i), rule[i]) << i;
    for (int row = 9; row <= 20; ++row) EXPECT_EQ(char_at(s, row, 44), 179) << row;
    EXPECT_EQ(char_at(s, 21, 44), 193);

    // Ascending byte order; the first selected; no arrows with six names.
    EXPECT_EQ(list_rows(s), (std::vector<std::string>{"9", "A", "B", "_X", "a1", "b"}));
    EXPECT_EQ(selected_row(s, c.selection), 9);
    EXPECT_EQ(attr_at(s, 10, 35), c.list);
    EXPECT_EQ(char_at(s, 9, 45), ' ');
    EXPECT_EQ(char_at(s, 20, 45), ' ');
  }
}

// Paging never leaves rows empty under the last name: the thirteenth comes in at the bottom row
// with the twelve before it, and the up arrow shows.
TEST_F(FileChooser, ThirteenFilesPageDownWithTheWindowKeptFull) {
  for (int i = 1; i <= 13; ++i) {
    std::ofstream(std::string("F") + (i < 10 ? "0" : "") + std::to_string(i) + ".vhx") << "x";
  }
  // The selection stands on the second row when the page turns.
  EXPECT_EQ(choose({keys::kDown, keys::kPgDn, keys::kEnter}), screen::kChooseChosen);
  ASSERT_EQ(headless.screens_at_waits().size(), 3u);

  const Screen& first = seen(0);
  EXPECT_EQ(list_row(first, 9), "F01");
  EXPECT_EQ(list_row(first, 20), "F12");
  EXPECT_EQ(char_at(first, 9, 45), ' ');
  EXPECT_EQ(char_at(first, 20, 45), 25);

  const Screen& paged = seen(2);
  EXPECT_EQ(list_rows(paged).size(), 12u);
  EXPECT_EQ(list_row(paged, 9), "F02");
  EXPECT_EQ(list_row(paged, 20), "F13");
  EXPECT_EQ(selected_row(paged, 126), 20);
  EXPECT_EQ(char_at(paged, 9, 45), 24);
  EXPECT_EQ(char_at(paged, 20, 45), ' ');
  // The old selection's row is back in the list colour.
  for (int col = 34; col <= 43; ++col) EXPECT_EQ(attr_at(paged, 10, col), 113) << col;
  EXPECT_STREQ(path, "F13.vhx");
}

TEST_F(FileChooser, KeysMoveTopAndSelection) {
  // N01 .. N30: twelve rows show N01 .. N12 at first; the last full window is N19 .. N30.
  for (int i = 1; i <= 30; ++i) {
    std::ofstream(std::string("N") + (i < 10 ? "0" : "") + std::to_string(i) + ".vhx") << "x";
  }
  auto repeat = [](Key key, int times) { return std::vector<Key>(times, key); };
  auto join = [](std::initializer_list<std::vector<Key>> parts) {
    std::vector<Key> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  struct Case {
    const char* what;
    std::vector<Key> keys;
    const char* top;
    const char* selected;
  };
  const Case cases[] = {
      {"nothing", {}, "N01", "N01"},
      {"down", {keys::kDown}, "N01", "N02"},
      {"down to the bottom", repeat(keys::kDown, 11), "N01", "N12"},
      {"down past the bottom", repeat(keys::kDown, 12), "N02", "N13"},
      {"up at the first", {keys::kUp}, "N01", "N01"},
      {"up past the top", join({repeat(keys::kDown, 12), repeat(keys::kUp, 12)}), "N01", "N01"},
      {"up within the window", join({repeat(keys::kDown, 12), {keys::kUp}}), "N02", "N12"},
      {"down at the last", {keys::kEnd, keys::kDown}, "N19", "N30"},
      {"up from the last", {keys::kEnd, keys::kUp}, "N19", "N29"},
      {"page down", {keys::kPgDn}, "N13", "N13"},
      {"page down near the end keeps the window full", repeat(keys::kPgDn, 2), "N19", "N25"},
      {"page down with nothing below", repeat(keys::kPgDn, 3), "N19", "N25"},
      {"page down from a moved selection", {keys::kDown, keys::kDown, keys::kPgDn}, "N13", "N13"},
      {"page up at the first", {keys::kPgUp}, "N01", "N01"},
      {"page up by twelve", {keys::kEnd, keys::kPgUp}, "N07", "N07"},
      {"page up by fewer", {keys::kPgDn, keys::kDown, keys::kPgUp}, "N01", "N01"},
      {"end", {keys::kEnd}, "N19", "N30"},
      {"home", {keys::kEnd, keys::kHome}, "N01", "N01"},
      {"home after down", {keys::kDown, keys::kDown, keys::kHome}, "N01", "N01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (Key key : c.keys) headless.push_key(key);
    headless.forget_screens();
    EXPECT_EQ(choose({keys::kEnter}), screen::kChooseChosen);
    EXPECT_EQ(list_row(last_seen(), 9), c.top);
    EXPECT_EQ(path, std::string(c.selected) + ".vhx");
    const int row = selected_row(last_seen(), 126);
    ASSERT_GE(row, 9);
    EXPECT_EQ(list_row(last_seen(), row), c.selected);
  }
}

TEST_F(FileChooser, LetterKeyJumpsToTheFirstNameWithThatLetter) {
  make_files({"ALPHA.vhx", "BETA.vhx", "BRAVO.vhx", "CHARLIE.vhx", "bob.vhx"});
  // Twelve more between CHARLIE and bob, so that a jump has a window to scroll.
  for (int i = 1; i <= 12; ++i) {
    std::ofstream(std::string("D") + (i < 10 ? "0" : "") + std::to_string(i) + ".vhx") << "x";
  }
  struct Case {
    const char* what;
    std::vector<Key> keys;
    const char* top;
    const char* chosen;
  };
  const Case cases[] = {
      {"lower-case key", {letter('b')}, "BETA", "BETA.vhx"},
      {"upper-case key", {letter('C')}, "CHARLIE", "CHARLIE.vhx"},
      {"no such name", {keys::kDown, letter('z')}, "ALPHA", "BETA.vhx"},
      {"a lower-case name is found too",
       {letter('b'), keys::kEnd, letter('b')},
       "BETA",
       "BETA.vhx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (Key key : c.keys) headless.push_key(key);
    headless.forget_screens();
    EXPECT_EQ(choose({keys::kEnter}), screen::kChooseChosen);
    EXPECT_EQ(list_row(last_seen(), 9), c.top);
    EXPECT_EQ(std::string(path), c.chosen);
  }
  // Only lower-case names under a letter: that one is found. It is the last name, so it comes
  // in on the bottom row with the eleven names before it.
  fs::remove("BETA.vhx");
  fs::remove("BRAVO.vhx");
  EXPECT_EQ(choose({letter('B'), keys::kEnter}), screen::kChooseChosen);
  EXPECT_STREQ(path, "bob.vhx");
  EXPECT_EQ(list_row(last_seen(), 9), "D02");
  EXPECT_EQ(selected_row(last_seen(), 126), 20);
}

TEST_F(FileChooser, EndingKeysGiveTheirResultAndRestoreTheScreen) {
  make_files({"ONE.vhx", "TWO.vhx"});
  struct Case {
    const char* what;
    std::vector<Key> keys;
    int result;
  };
  const Case cases[] = {
      {"Esc", {keys::kEsc}, screen::kChooseCancelled},
      {"the key left of 1", {letter('`')}, screen::kChooseCancelled},
      {"Enter", {keys::kEnter}, screen::kChooseChosen},
      {"Down, Enter", {keys::kDown, keys::kEnter}, screen::kChooseChosen},
      {"Down, Esc", {keys::kDown, keys::kEsc}, screen::kChooseCancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fill_with_pattern();
    const Screen before = whole_screen();
    headless.mouse_switches.clear();
    std::snprintf(path, sizeof(path), "untouched");
    for (Key key : c.keys) headless.push_key(key);

    EXPECT_EQ(screen::choose_file("*.vhx", path, sizeof(path)), c.result);

    EXPECT_EQ(whole_screen(), before);
    EXPECT_EQ(headless.pending(), 0u);
    EXPECT_EQ(headless.mouse_switches, (std::vector<bool>{false, true}));
    if (c.result == screen::kChooseChosen) {
      EXPECT_STREQ(path, c.keys.size() == 1 ? "ONE.vhx" : "TWO.vhx");
    } else {
      EXPECT_STREQ(path, "untouched");
    }
  }
}

TEST_F(FileChooser, ListsEntriesOfAnyCaseAndGivesTheirRealName) {
  make_files({"NAME.VHX", "other.Vhx", "last.vhx"});
  EXPECT_EQ(choose({keys::kEnter}), screen::kChooseChosen);
  EXPECT_EQ(list_rows(last_seen()), (std::vector<std::string>{"NAME", "last", "other"}));
  EXPECT_STREQ(path, "NAME.VHX");
  EXPECT_EQ(choose({keys::kEnd, keys::kEnter}), screen::kChooseChosen);
  EXPECT_STREQ(path, "other.Vhx");
}

TEST_F(FileChooser, SkipsWhatItCannotShowWhole) {
  make_files(
      {"EIGHTCHR.vhx", "NINECHARS.vhx", "a.b.vhx", ".vhx", "AB.vhx", "notes.txt", "AB.vhx.old"});
  fs::create_directory("FOLDER.vhx");
  struct Case {
    std::size_t path_size;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {64, {"AB", "EIGHTCHR"}},
      {13, {"AB", "EIGHTCHR"}},  // "EIGHTCHR.vhx" and its NUL just fit
      {12, {"AB"}},
      {7, {"AB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path_size);
    headless.forget_screens();
    std::vector<char> small(c.path_size, '#');
    headless.push_key(keys::kEnd);
    headless.push_key(keys::kEnter);
    EXPECT_EQ(screen::choose_file("*.vhx", small.data(), small.size()), screen::kChooseChosen);
    EXPECT_EQ(list_rows(seen(0)), c.listed);
    EXPECT_EQ(std::string(small.data()), c.listed.back() + ".vhx");
  }
  // Nothing fits a path of 6: no files.
  char tiny[6] = "xxxxx";
  headless.push_key(keys::kEnter);
  EXPECT_EQ(screen::choose_file("*.vhx", tiny, sizeof(tiny)), screen::kChooseNoFiles);
  EXPECT_STREQ(tiny, "xxxxx");
}

// A name's control characters are shown escaped, and the escaped name must fit the field as
// any other; the file chosen is the directory entry itself.
TEST_F(FileChooser, ControlCharactersInANameShowEscaped) {
  make_files({"A\x1B[2J.vhx", "B\x01.vhx", "C\x1B\x1B\x1B.vhx"});
  EXPECT_EQ(choose({keys::kEnter}), screen::kChooseChosen);
  EXPECT_EQ(list_rows(last_seen()), (std::vector<std::string>{"A\\033[2J", "B\\001"}));
  EXPECT_STREQ(path, "A\x1B[2J.vhx");
  for (int row = 9; row <= 20; ++row) {
    for (int col = 34; col <= 43; ++col) EXPECT_GE(char_at(last_seen(), row, col), 0x20) << row;
  }
}

// The list's rows start at row 9: A on 9, B on 10, C on 11, E on 13.
TEST_F(FileChooser, ThePointerSelectsTheNameUnderItAndAClickChoosesThatName) {
  make_files({"A.vhx", "B.vhx", "C.vhx", "D.vhx", "E.vhx"});
  headless.set_mouse_present(true);
  // The menu's click is still held as the chooser opens: it chooses nothing.
  headless.push_mouse_at_cell(20, 36, platform::kMouseLeft);
  headless.wait_event();
  headless.push_mouse_at_cell(11, 36, platform::kMouseLeft);  // held on over C: selects it
  headless.push_mouse_at_cell(11, 36, 0);                     // released
  headless.push_mouse_at_cell(16, 36, platform::kMouseLeft);  // a click below the names
  headless.push_mouse_at_cell(16, 36, 0);
  headless.push_mouse_at_cell(13, 30, platform::kMouseLeft);  // a click beside the list
  headless.push_mouse_at_cell(13, 30, 0);
  headless.push_key(keys::kUp);                               // keys still work: B
  headless.push_mouse_at_cell(13, 40, 0);                     // over E
  headless.push_mouse_at_cell(12, 40, platform::kMouseLeft);  // a click on D chooses D
  headless.push_key(keys::kEsc);                              // never read

  EXPECT_EQ(screen::choose_file("*.vhx", path, sizeof(path)), screen::kChooseChosen);
  EXPECT_STREQ(path, "D.vhx");
  EXPECT_EQ(headless.pending(), 1u);
  EXPECT_EQ(headless.key_polls(), 0) << "the window polled instead of waiting";
}

TEST_F(FileChooser, MouseIsLeftAloneWhenThereIsNone) {
  make_files({"A.vhx", "B.vhx"});
  headless.push_mouse_at_cell(20, 36, platform::kMouseLeft);
  headless.push_key(keys::kEsc);
  EXPECT_EQ(screen::choose_file("*.vhx", path, sizeof(path)), screen::kChooseCancelled);
}

TEST_F(FileChooser, NoMemoryForTheWindowCancelsAndDrawsNothing) {
  make_files({"A.vhx"});
  fill_with_pattern();
  const Screen before = whole_screen();
  screen::ScopedSaveAreaFailure no_memory;
  EXPECT_EQ(screen::choose_file("*.vhx", path, sizeof(path)), screen::kChooseCancelled);
  EXPECT_EQ(whole_screen(), before);
  EXPECT_STREQ(path, "untouched");
}

}  // namespace
