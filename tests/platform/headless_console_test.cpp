// The headless console the other tests run on: what it keeps of each wait and what its hooks and
// its script do.
#include "platform/headless_console.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(HeadlessConsole, KeepsTheScreenOfEveryWaitAndCallsItsHooks) {
  HeadlessConsole console;
  int presents_seen = 0;
  console.on_present = [&] { ++presents_seen; };
  console.on_wait = [&] { console.push_key(keys::kEnter); };  // the key arrives as it is awaited

  video_memory().put(3, 5, Cell{'A', 0x1F});
  EXPECT_EQ(console.wait_event().key, keys::kEnter);
  video_memory().put(3, 5, Cell{'B', 0x4E});
  video_memory().set_cursor(Cursor{7, 9, true});
  console.present();
  EXPECT_EQ(console.wait_event().key, keys::kEnter);

  ASSERT_EQ(console.screens_at_waits().size(), 2u);
  const ScreenShot& first = console.screens_at_waits()[0];
  const ScreenShot& second = console.screens_at_waits()[1];
  EXPECT_EQ(first.text_at(3, 5, 1), "A");
  EXPECT_EQ(first.attribute(3, 5), 0x1F);
  EXPECT_EQ(second.cell(3, 5), (Cell{'B', 0x4E}));
  EXPECT_EQ(second.cursor, (Cursor{7, 9, true}));
  EXPECT_EQ(second.words()[3 * kScreenCols + 5], 0x4E00 | 'B');
  EXPECT_EQ(console.waits_showing("A"), 1);
  EXPECT_TRUE(console.showed("B"));
  EXPECT_FALSE(console.showed("AB"));
  EXPECT_EQ(console.last_screen().substr(3 * (kScreenCols + 1), kScreenCols),
            console.screens_at_waits()[1].rows[3]);
  EXPECT_EQ(console.presents(), 1);
  EXPECT_EQ(presents_seen, 1);

  console.forget_screens();
  console.keep_screens(false);
  console.wait_event();
  EXPECT_TRUE(console.screens_at_waits().empty());

  console.set_mouse_enabled(false);
  console.set_mouse_enabled(true);
  EXPECT_EQ(console.mouse_switches, (std::vector<bool>{false, true}));
}

TEST(HeadlessConsole, AnswersEscOnlyAsOftenAsToldOnceTheScriptIsUsedUp) {
  HeadlessConsole console;
  console.push_key(keys::kTab);
  console.answer_esc_when_done(2);
  EXPECT_EQ(console.wait_event().key, keys::kTab);
  EXPECT_EQ(console.wait_event().key, keys::kEsc);
  EXPECT_EQ(console.wait_event().key, keys::kEsc);
  EXPECT_THROW(console.wait_event(), ScriptExhausted);
  EXPECT_EQ(console.extra_escs(), 2);
  EXPECT_EQ(console.key_reads(), 1) << "the answered Esc keys are not the script's";
}

}  // namespace
}  // namespace platform
