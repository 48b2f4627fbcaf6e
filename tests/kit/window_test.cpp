#include <gtest/gtest.h>

#include "kit/kit.h"
#include "tests/kit/test_record.h"

namespace {

using kit_test::KitFixture;
namespace keys = platform::keys;

class WindowTest : public ::testing::Test, public KitFixture {};

TEST_F(WindowTest, AWindowShowsUntilAKeyOrAClick) {
  const std::vector<platform::Cell> before = platform::HeadlessConsole::screen_now().cells;
  kit::Window* window = kit::dl_wnget("version", kit_test::kFunctions, library);
  ASSERT_NE(window, nullptr) << kit::last_error();
  console.push_key(keys::kEnter);
  EXPECT_EQ(kit::wn_proc(window), platform::scan::kEnter);
  console.push_mouse_at_cell(0, 0, 0);  // a move is no click
  console.push_mouse_at_cell(0, 0, platform::kMouseLeft);
  EXPECT_EQ(kit::wn_proc(window), 0);
  kit::wn_free(window);

  ASSERT_EQ(console.screens_at_waits().size(), 3u);
  // The screen block is drawn at (8, 20), its box glyphs back in code page 437.
  EXPECT_EQ(console.screens_at_waits()[0].rows[9].substr(20, 16), "\xBA  Test kit 1.0 ");
  EXPECT_EQ(static_cast<unsigned char>(console.screens_at_waits()[0].rows[8][20]), 0xC9);
  EXPECT_EQ(platform::HeadlessConsole::screen_now().cells, before);
}

TEST_F(WindowTest, HelpScrollsAndCloses) {
  kit::Window* window = kit::dl_wnget("version", kit_test::kFunctions, library);
  ASSERT_NE(window, nullptr);
  kit::wn_free(window);
  // The long topic through a form's F1: the note form has no help of its own, so open it on a
  // library whose form names the long topic.
  const kit::LoadCheck check{kit_test::kFunctions, kit_test::kDataTypes, text, help};
  kit::Library* scrolled = kit::dl_open_text(
      "[forms.f]\ndata = \"record\"\nhelp = \"long\"\nitems = [{ text = \"note\", at = [1, 1] }]\n",
      "long.vvd", &check);
  ASSERT_NE(scrolled, nullptr) << kit::last_error();
  kit::Form* form = kit::dl_fmget("f", area(), kit_test::kFunctions, nullptr, scrolled);
  ASSERT_NE(form, nullptr) << kit::last_error();
  console.push_key(keys::function_key(1));
  console.push_key(keys::kPgDn);
  console.push_key(keys::kEnd);
  console.push_key(keys::kUp);
  console.push_key(keys::kEsc);  // closes the help
  console.push_key(keys::kEsc);  // leaves the form
  EXPECT_EQ(kit::fm_proc(0, form), kit::kAbandoned);
  kit::fm_free(form);
  kit::dl_close(scrolled);
  // Shots: form, help top, after PgDn, after End, after Up, form again.
  ASSERT_EQ(console.screens_at_waits().size(), 6u);
  EXPECT_TRUE(console.screens_at_waits()[1].shows("Help line 1 "));
  EXPECT_FALSE(console.screens_at_waits()[1].shows("Help line 30"));
  EXPECT_TRUE(console.screens_at_waits()[2].shows("Help line 19"));
  EXPECT_TRUE(console.screens_at_waits()[3].shows("Help line 30"));
  EXPECT_FALSE(console.screens_at_waits()[4].shows("Help line 30"));
  EXPECT_FALSE(console.screens_at_waits()[5].shows("Help line"));
}

TEST(Mouse, PointerStateAndMouseSupport) {
  platform::HeadlessConsole console;
  kit::vv_init();
  EXPECT_TRUE(kit::mouse_shown());
  kit::mouse_hide();
  EXPECT_FALSE(kit::mouse_shown());
  kit::mouse_show();
  EXPECT_TRUE(kit::mouse_shown());
  kit::mouse_shutdown();
  EXPECT_FALSE(console.mouse_enabled());
  kit::mouse_restart();
  EXPECT_TRUE(console.mouse_enabled());
  EXPECT_TRUE(kit::mouse_shown());
  kit::vv_exit();
}

}  // namespace
