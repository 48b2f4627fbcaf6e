// The shell's menu, window and forms as the shipped library describes them: every entry and
// item has its help, and the small boxes stand in the middle of the screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kit/kit.h"
#include "kit/library.h"
#include "platform/headless_console.h"
#include "shell/data_types.h"
#include "shell/function_list.h"
#include "shell/resources.h"
#include "tests/support/shipped_program.h"

namespace {

// The shipped help, text file and library, loaded and checked as the program loads them.
class ShippedLibrary : public ::testing::Test {
 protected:
  platform::HeadlessConsole console_;
  test_support::ShippedProgramKit kit_;
  kit::Library* library_ = kit_.library();
};

constexpr const char* kShellForms[] = {"setup_screen", "filename",     "get_read_file", "yes_or_no",
                                       "mob_port",     "compare_with", "settings"};

TEST_F(ShippedLibrary, EveryMenuEntryAndEveryShellFieldHasItsHelp) {
  ASSERT_NE(library_, nullptr) << kit::last_error();
  const auto menu = library_->menus.find("main");
  ASSERT_NE(menu, library_->menus.end());
  for (const kit::MenuEntryDef& entry : menu->second.entries) {
    EXPECT_FALSE(entry.help.empty()) << entry.text;
  }
  for (const char* name : kShellForms) {
    SCOPED_TRACE(name);
    const auto form = library_->forms.find(name);
    ASSERT_NE(form, library_->forms.end());
    EXPECT_FALSE(form->second.panel.help.empty());
    for (const kit::BoundItem& bound : form->second.items) {
      const kit::ItemDef& item = bound.def;
      EXPECT_FALSE(item.help.empty()) << item.member << item.label;
    }
  }
}

// The first line of a screen block is the box's top edge; its width is the box's.
struct Box {
  int left;
  int right;
};
Box box_of(const kit::PanelDef& panel) {
  const int width = static_cast<int>(panel.texts.front().text.size());
  return Box{panel.origin.col, panel.origin.col + width - 1};
}

// The boxes that open over the menu stand in its middle, as the menu and the message boxes do:
// the margins left and right of the frame differ by a column at most.
TEST_F(ShippedLibrary, TheBoxesOverTheMenuStandInTheMiddle) {
  ASSERT_NE(library_, nullptr) << kit::last_error();
  std::vector<std::pair<std::string, kit::PanelDef>> panels;
  for (const char* name :
       {"setup_screen", "settings", "filename", "get_read_file", "yes_or_no", "mob_port",
        "compare_with"}) {
    panels.emplace_back(name, library_->forms.at(name).panel);
  }
  panels.emplace_back("version", library_->windows.at("version").panel);
  for (const auto& [name, panel] : panels) {
    ASSERT_FALSE(panel.texts.empty()) << name;
    const Box box = box_of(panel);
    const int left_margin = box.left;
    const int right_margin = platform::kScreenCols - 1 - box.right;
    EXPECT_LE(std::abs(left_margin - right_margin), 1) << name;
  }
}

// The version window and --version tell the same version.
TEST_F(ShippedLibrary, TheVersionWindowShowsTheProgramsVersion) {
  ASSERT_NE(library_, nullptr) << kit::last_error();
  const kit::PanelDef& panel = library_->windows.at("version").panel;
  bool shown = false;
  for (const kit::TextDef& text : panel.texts) {
    shown = shown ||
            text.text.find(std::string("Version ") + VARNHOLT_VERSION + " ") != std::string::npos;
  }
  EXPECT_TRUE(shown);
}

// Yes and No stand as a pair in the middle of the question's box.
TEST_F(ShippedLibrary, TheOverwriteButtonsStandInTheMiddleOfTheirBox) {
  ASSERT_NE(library_, nullptr) << kit::last_error();
  const kit::FormDef& form = library_->forms.at("yes_or_no");
  const Box box = box_of(form.panel);
  ASSERT_EQ(form.items.size(), 2u);
  // No comes first: the question starts on it.
  const kit::ItemDef& no = form.items[0].def;
  const kit::ItemDef& yes = form.items[1].def;
  EXPECT_EQ(yes.label, " Yes ");
  EXPECT_EQ(no.label, " No ");
  EXPECT_EQ(yes.at.row, no.at.row);
  const int before = yes.at.col - (box.left + 1);
  const int after = (box.right - 1) - (no.at.col + no.width - 1);
  EXPECT_LE(std::abs(before - after), 1);
}

// Every field and button of the shell's forms lies inside its box's frame, so that no text runs
// over the frame or out of the box.
TEST_F(ShippedLibrary, EveryShellItemLiesInsideItsFrame) {
  ASSERT_NE(library_, nullptr) << kit::last_error();
  for (const char* name : kShellForms) {
    SCOPED_TRACE(name);
    const kit::FormDef& form = library_->forms.at(name);
    const Box box = box_of(form.panel);
    const int top = form.panel.origin.row;
    const int bottom = top + static_cast<int>(form.panel.texts.size()) - 1;
    for (const kit::BoundItem& bound : form.items) {
      const kit::ItemDef& item = bound.def;
      const std::string what = item.member + item.label;
      EXPECT_GT(item.at.row, top) << what;
      EXPECT_LT(item.at.row, bottom) << what;
      EXPECT_GT(item.at.col, box.left) << what;
      EXPECT_LT(item.at.col + item.width - 1, box.right) << what;
    }
  }
}

// A field stands one blank after its label ("Check before programming : ON"), never against the
// label's colon.
TEST_F(ShippedLibrary, EveryShellFieldStandsABlankAfterItsLabel) {
  ASSERT_NE(library_, nullptr) << kit::last_error();
  for (const char* name : kShellForms) {
    SCOPED_TRACE(name);
    const kit::FormDef& form = library_->forms.at(name);
    for (const kit::BoundItem& bound : form.items) {
      const kit::ItemDef& item = bound.def;
      // Items stand on the screen; the screen block's lines come first among the texts.
      const int row = item.at.row - form.panel.origin.row;
      const int col = item.at.col - form.panel.origin.col;
      ASSERT_GT(col, 0);
      const std::string& line = form.panel.texts.at(static_cast<std::size_t>(row)).text;
      EXPECT_EQ(line.at(static_cast<std::size_t>(col - 1)), ' ')
          << item.member << item.label << " in: " << line;
    }
  }
}

// The Programming settings open over the Setup screen: their box and its shadow lie inside the
// Setup frame, so that neither frame runs over the other.
TEST_F(ShippedLibrary, TheProgrammingSettingsStandInsideTheSetupFrame) {
  ASSERT_NE(library_, nullptr) << kit::last_error();
  const kit::PanelDef& setup = library_->forms.at("setup_screen").panel;
  const kit::PanelDef& settings = library_->forms.at("settings").panel;
  ASSERT_TRUE(settings.shadow);
  const Box outer = box_of(setup);
  const Box inner = box_of(settings);
  const int outer_top = setup.origin.row;
  const int outer_bottom = outer_top + static_cast<int>(setup.texts.size()) - 1;
  const int inner_top = settings.origin.row;
  const int inner_bottom = inner_top + static_cast<int>(settings.texts.size()) - 1;
  EXPECT_GT(inner_top, outer_top);
  EXPECT_LT(inner_bottom + 1, outer_bottom);  // the shadow's row too
  EXPECT_GT(inner.left, outer.left);
  EXPECT_LT(inner.right + 1, outer.right);  // the shadow's column too
}

}  // namespace
