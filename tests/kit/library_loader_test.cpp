/*
 * Loads small libraries written as TOML text and checks what the loader accepts, what it refuses
 * and how the error reads. Given a LoadCheck, the load resolves callbacks, members, lists and help
 * topics itself, so a wrong name is refused there with its file and line. Without one the text
 * loads and the same fault appears when the form is fetched. The refusal cases go through
 * expect_refused, which reads the error from kit::last_error() after the load. The fetch tests
 * then ask for objects with a wrong data type, an absent name or no text file.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "kit/kit.h"
#include "kit/library.h"
#include "kit/members.h"
#include "tests/kit/test_record.h"

namespace {

using kit_test::KitFixture;

TEST(LibraryLoader, TheTestLibraryLoadsAgainstEverythingItNames) {
  KitFixture kit_up;
  EXPECT_NE(kit_up.library, nullptr) << kit::last_error();
  EXPECT_EQ(kit::last_error(), "");
}

// One text the loader must refuse. The line counts from 1 in the text as it is loaded, after any
// prefix is added.
struct BadLibrary {
  const char* what;
  const char* text;
  const char* message;  // what the error says after "bad.vvd:<line>: "
  int line;
};

constexpr const char* kForm = "[forms.f]\ndata = \"record\"\n";

// The text does not load; the error names bad.vvd and the case's line, and says its message.
void expect_refused(const std::string& text, const BadLibrary& c, const kit::LoadCheck& check) {
  kit::Library* library = kit::dl_open_text(text, "bad.vvd", &check);
  // EXPECT and not ASSERT, so that a library that loaded against expectation still reaches
  // dl_close and the error text is still checked.
  EXPECT_EQ(library, nullptr) << c.what;
  kit::dl_close(library);
  const std::string expected_start = "bad.vvd:" + std::to_string(c.line) + ": ";
  // rfind with position 0 finds the text only at the very start, so the error has to begin with
  // file and line. The message may stand anywhere after that.
  EXPECT_EQ(kit::last_error().rfind(expected_start, 0), 0u) << c.what << ": " << kit::last_error();
  EXPECT_NE(kit::last_error().find(c.message), std::string::npos)
      << c.what << ": " << kit::last_error();
}

TEST(LibraryLoader, AFaultNamesTheFileLineObjectAndWhatIsWrong) {
  KitFixture kit_up;
  const std::string form = kForm;
  // With repeat = 4 the error names rows[3], so {i} is replaced by its number before the member is
  // looked up. For the field off the screen, column 78 leaves two of the 80 columns, while note
  // holds 5 characters.
  const BadLibrary cases[] = {
      {"unknown callback of a menu entry",
       "[menus.m]\nentries = [\n  { text = \"Go\", call = \"go\" },\n]\n",
       "menu \"m\", entry \"Go\": unknown callback \"go\"", 3},
      {"unknown field check",
       "items = [\n  { text = \"note\", at = [0, 0], check = \"nope\" },\n]\n",
       "form \"f\", field \"note\": unknown callback \"nope\"", 4},
      {"unknown key callback",
       "keys = { F2 = \"missing\" }\nitems = [{ text = \"note\", at = [0, 0] }]\n",
       "form \"f\", key F2: unknown callback \"missing\"", 3},
      {"unknown member", "items = [\n{ text = \"notes\", at = [0, 0] }]\n",
       "form \"f\", field \"notes\": unknown member \"notes\" of data type \"record\"", 4},
      {"index beyond the member's count",
       "[[forms.f.items]]\nrepeat = 4\nitems = [{ text = \"rows[{i}].name\", at = [0, 0] }]\n",
       "form \"f\", field \"rows[3].name\": unknown member", 5},
      {"field wider than its member", "items = [{ text = \"note\", at = [0, 0], capacity = 6 }]\n",
       "form \"f\", field \"note\": field holds 6 characters but member \"note\" only 5", 3},
      {"choice wider than its member",
       "items = [{ choice = \"note\", at = [0, 0], choices = [\"TOOLONG\"] }]\n",
       "choice \"TOOLONG\" is wider than member \"note\"", 3},
      {"unknown list", "items = [{ choice = \"port_name\", at = [0, 0], list = \"bands\" }]\n",
       "form \"f\", field \"port_name\": unknown list \"bands\"", 3},
      {"unknown help topic", "items = [{ text = \"note\", at = [0, 0], help = \"nothing\" }]\n",
       "form \"f\", field \"note\": unknown help topic \"nothing\"", 3},
      {"flag field on a text member", "items = [{ flag = \"note\", at = [0, 0] }]\n",
       "member \"note\" is text, the field wants flag", 3},
      {"misspelt key", "items = [{ text = \"note\", at = [0, 0], chek = \"name_check\" }]\n",
       "form \"f\": unknown key \"chek\"", 3},
      {"field off the screen", "items = [{ text = \"note\", at = [0, 78] }]\n",
       "form \"f\", field \"note\": runs past the 80 x 25 screen", 3},
      {"an item that is no table", "items = [1]\n", "form \"f\": an item must be a table", 3},
  };
  // The tables every name in a library is looked up in: callbacks, data types, the text file for
  // lists and the help file for topics.
  const kit::LoadCheck check{kit_test::kFunctions, kit_test::kDataTypes, kit_up.text, kit_up.help};
  for (const BadLibrary& c : cases) {
    std::string text = c.text;
    // Menu cases are whole files and count from their own first line; the others are the body of
    // form f and need its header in front.
    if (text.rfind("[menus", 0) != 0) text = form + text;
    expect_refused(text, c, check);
  }
}

TEST(LibraryLoader, OtherFaultsOfTheFile) {
  KitFixture kit_up;
  const kit::LoadCheck check{kit_test::kFunctions, kit_test::kDataTypes, kit_up.text, kit_up.help};
  const BadLibrary cases[] = {
      {"TOML syntax", "[forms.f]\ndata = \"record\n", "", 2},
      {"unknown data type", "[forms.f]\ndata = \"setup\"\n",
       "form \"f\": unknown data type \"setup\"", 1},
      {"unknown section", "[dialogs.d]\nx = 1\n", "dialogs: is no section", 1},
      {"misspelt section holding nothing", "[menuz]\n", "menuz: is no section", 1},
      {"menu opening a form the library lacks",
       "[menus.m]\nentries = [{ text = \"Setup\", form = \"setup_screen\" }]\n",
       "unknown form \"setup_screen\"", 2},
      {"glyph outside code page 437", "[windows.w]\nscreen = '''\n€\n'''\n",
       "character U+20AC has no code page 437 glyph", 3},
      {"a box that is no table", "[windows.w]\nboxes = [1]\n",
       "window \"w\": a box must be a table", 2},
      {"texts that are no list", "[windows.w]\ntexts = 3\n", "texts must be a list of tables", 2},
      {"a number outside its range",
       "[menus.m]\nstyle = 7\nentries = [{ text = \"Go\", call = \"count_call\" }]\n",
       "menu \"m\": style must be a number from -1 to 4", 2},
  };
  for (const BadLibrary& c : cases) expect_refused(c.text, c, check);
  // A file that cannot be opened has no line to name, so only the null result and the path in the
  // error are checked.
  EXPECT_EQ(kit::dl_open("/nonexistent/varnholt.vvd"), nullptr);
  EXPECT_NE(kit::last_error().find("/nonexistent/varnholt.vvd"), std::string::npos);
}

TEST(LibraryLoader, WithoutChecksTheFetchFindsTheFault) {
  KitFixture kit_up;
  // No LoadCheck is passed, so the unknown callback does not stop the load.
  kit::Library* library = kit::dl_open_text(
      std::string(kForm) + "items = [\n{ text = \"note\", at = [0, 0], check = \"absent\" }]\n",
      "unchecked.vvd");
  ASSERT_NE(library, nullptr) << kit::last_error();
  EXPECT_EQ(kit::dl_fmget("f", kit_up.area(), kit_test::kFunctions, nullptr, library), nullptr);
  EXPECT_NE(kit::last_error().find("unchecked.vvd:4: form \"f\", field \"note\": unknown callback"),
            std::string::npos)
      << kit::last_error();
  kit::dl_close(library);
}

// Checked against everything, the load joins every field; the fetch joins nothing more.
TEST(LibraryLoader, TheLoadJoinsEveryFieldToItsMemberChoicesAndCallbacks) {
  KitFixture kit_up;
  ASSERT_NE(kit_up.library, nullptr) << kit::last_error();
  const kit::FormDef& form = kit_up.library->forms.at("edit_record");
  const kit::BoundItem* third_name = nullptr;
  for (const kit::BoundItem& item : form.items) {
    // Some items may carry only a member or only a label; the two joined name the item in a
    // failure.
    SCOPED_TRACE(item.def.member + item.def.label);
    EXPECT_TRUE(item.member_bound && item.choices_bound && item.callbacks_bound);
    EXPECT_GT(item.def.width, 0);
    // A callback pointer is set exactly when the field names a check, and in the next line choices
    // are filled exactly for choice fields. Both comparisons fail in either direction.
    EXPECT_EQ(item.check != nullptr, !item.def.check.empty());
    EXPECT_EQ(item.choices.empty(), item.def.kind != kit::ItemKind::choice);
    if (item.def.member == "rows[2].name") third_name = &item;
  }
  ASSERT_NE(third_name, nullptr);
  // The start of rows plus two whole rows. Nothing is added for the place within the row, so this
  // holds for name as the first member of TestRow.
  EXPECT_EQ(third_name->member.offset,
            offsetof(kit_test::TestRecord, rows) + 2 * sizeof(kit_test::TestRow));
  EXPECT_EQ(third_name->member.width, sizeof(kit_test::TestRow::name));
  for (const kit::KeyBinding& binding : form.keys) EXPECT_NE(binding.callback, nullptr);
}

TEST(Fetch, RefusesADataAreaOfAnotherType) {
  KitFixture kit_up;
  ASSERT_NE(kit_up.library, nullptr);
  char answer[2] = {};
  // The address is a real buffer, so the type is what makes this area unfit for a form that edits
  // "record".
  const kit::DataArea other{answer, &kit_test::kOtherType};
  EXPECT_EQ(kit::dl_fmget("note", other, kit_test::kFunctions, nullptr, kit_up.library), nullptr);
  EXPECT_NE(kit::last_error().find("edits \"record\", not \"other\""), std::string::npos);
  // A name the library lacks gives null from each of the three fetches, for forms, windows and
  // menus alike.
  EXPECT_EQ(kit::dl_fmget("absent", kit_up.area(), kit_test::kFunctions, nullptr, kit_up.library),
            nullptr);
  EXPECT_EQ(kit::dl_wnget("absent", kit_test::kFunctions, kit_up.library), nullptr);
  EXPECT_EQ(kit::dl_mnget("absent", 1, kit_test::kFunctions, nullptr, kit_up.library), nullptr);
  // A list field fetched without the text file.
  EXPECT_EQ(
      kit::dl_fmget("edit_record", kit_up.area(), kit_test::kFunctions, nullptr, kit_up.library),
      nullptr);
  EXPECT_NE(kit::last_error().find("needs the text file"), std::string::npos);
}

}  // namespace
