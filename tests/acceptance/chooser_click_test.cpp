// Delete personality chosen with the mouse, as a terminal's mouse reports it: the pointer's place
// on the screen. Moving over the list selects the name under the pointer, and a click removes that
// very file (into deleted/, from where it can be taken back), never the one selected before.

#include <gtest/gtest.h>

#include <string>

#include "acceptance_support.h"
#include "personality/personality.h"
#include "platform/headless_console.h"
#include "shell/main_program.h"
#include "shell/setup_record.h"

namespace {

namespace keys = platform::keys;
namespace fs = std::filesystem;

constexpr int kFirstListRow = 9;  // the chooser's first name
constexpr int kNameCol = 36;

TEST(ChooserClick, DeletesTheNameUnderThePointer) {
  acceptance::ScratchDir dir;
  for (const char* name : {"ALPHA.vhx", "BRAVO.vhx", "CHARLIE.vhx"}) {
    personality::Personality p{};
    personality::personality_reset(p, name, personality::kBandSplitVhf);
    ASSERT_TRUE(personality::personality_save(p, name));
  }
  const std::string charlie = acceptance::file_bytes("CHARLIE.vhx");
  shell::the_setup() = shell::SetupRecord{};
  platform::HeadlessConsole console;
  console.set_mouse_present(true);
  console.push_keys({keys::kEnter, platform::Key{32, 'd'}});   // Delete personality
  console.push_key(keys::kDown);                               // BRAVO selected
  console.push_mouse_at_cell(kFirstListRow, kNameCol, 0);      // over ALPHA
  console.push_mouse_at_cell(kFirstListRow + 2, kNameCol, 0);  // over CHARLIE
  console.push_mouse_at_cell(kFirstListRow + 2, kNameCol, platform::kMouseLeft);  // click
  console.push_mouse_at_cell(kFirstListRow + 2, kNameCol, 0);
  console.push_key(platform::Key{45, 'x'});
  ASSERT_EQ(shell::run_program(console), 0);
  EXPECT_EQ(console.pending(), 0u);

  EXPECT_TRUE(fs::exists("ALPHA.vhx"));
  EXPECT_TRUE(fs::exists("BRAVO.vhx")) << "the name selected before the click was removed";
  EXPECT_FALSE(fs::exists("CHARLIE.vhx"));
  EXPECT_EQ(acceptance::file_bytes("deleted/CHARLIE.vhx"), charlie) << "the file is not kept";
}

}  // namespace
