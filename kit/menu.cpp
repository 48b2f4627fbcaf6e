// Running a menu: a vertical box of entries, each with a hot letter; an entry runs a callback or
// opens a form of the form table.

#include <algorithm>
#include <cctype>
#include <string>

#include "kit/help_view.h"
#include "kit/kit_state.h"
#include "kit/look.h"
#include "kit/objects.h"
#include "kit/panel.h"
#include "platform/console.h"
#include "screen/toolkit.h"

namespace kit {

namespace {

namespace scan = platform::scan;

// One run of a menu, from saving the screen to restoring it. Each turn of the loop redraws the
// menu, waits for one event and lets a handler turn it into an entry index or -1; choose() then
// carries out the entry. The Menu is held by reference and must outlive the run.
class MenuRun {
 public:
  explicit MenuRun(Menu& menu) : menu_(menu), def_(menu.def) {}

  int run() {
    // The destructor puts the covered cells and the cursor back on return.
    SavedScreen saved(def_.extent);
    if (!saved.ok()) return kEndMenu;
    int result = 0;
    // Only kEndMenu leaves the loop; after a callback or form that gives another code the menu is
    // drawn again.
    while (result != kEndMenu) {
      draw();
      platform::InputEvent event = platform::console().wait_event();
      // Mouse movement with no button held is neither, so it leaves a notice standing.
      const bool key_or_click =
          event.kind == platform::InputEvent::Kind::key || event.mouse.buttons != 0;
      if (key_or_click) clear_notice();  // a notice stands until the next key
      const int chosen = event.kind == platform::InputEvent::Kind::mouse ? handle_mouse(event.mouse)
                                                                         : handle_key(event.key);
      if (chosen >= 0) result = choose(chosen);
      // The entry's form or command may have taken the button's release: the next press is
      // told against the buttons as last reported.
      buttons_ = platform::console().mouse_state().buttons;
    }
    return kEndMenu;
  }

 private:
  int count() const { return static_cast<int>(menu_.entries.size()); }

  // The entry a key chooses, or -1 (after moving the highlight).
  int handle_key(platform::Key key) {
    switch (key.scan) {
      case scan::kUp:
        // Adding count() - 1 instead of subtracting 1 keeps the left side from going negative:
        // with 5 entries, up from 0 gives 4. The remainder needs at least one entry, which mn_proc
        // checks.
        selected_ = (selected_ + count() - 1) % count();
        return -1;
      case scan::kDown:
        selected_ = (selected_ + 1) % count();
        return -1;
      case scan::kHome:
      case scan::kPgUp:
        selected_ = 0;
        return -1;
      case scan::kEnd:
      case scan::kPgDn:
        selected_ = count() - 1;
        return -1;
      case scan::kEnter:
        return selected_;
      case scan::kF1: {
        const std::string& help = menu_.entries[static_cast<std::size_t>(selected_)].def.help;
        // An entry without help of its own falls back to the menu's.
        show_help(help.empty() ? def_.help : help);
        return -1;
      }
      default:
        break;
    }
    const char letter = static_cast<char>(std::toupper(key.character));
    // Keys that carry no character stop here and are not compared with the hot letters.
    if (letter == '\0') return -1;
    for (int i = 0; i < count(); ++i) {
      // The typed letter is upper case by now, so `hot` has to be upper case to match. The first
      // entry with the letter wins.
      if (menu_.entries[static_cast<std::size_t>(i)].def.hot == letter) {
        selected_ = i;
        return i;
      }
    }
    return -1;
  }

  // Moving over an entry highlights it; a click on it chooses it.
  int handle_mouse(const platform::MouseState& mouse) {
    // A press counts only when the left button was up in the last report, so holding it while
    // moving doesn't choose again. buttons_ must therefore be updated after this test.
    const bool pressed =
        (mouse.buttons & platform::kMouseLeft) != 0 && (buttons_ & platform::kMouseLeft) == 0;
    buttons_ = mouse.buttons;
    const Position at = mouse_cell(mouse);
    // Entries start one row below the top border: with the origin at row 5, a pointer on row 8 is
    // at index 2.
    const int index = at.row - def_.origin.row - 1;
    // The side borders are not part of an entry: with the origin at column 10 and width 20,
    // columns 11 to 30 count.
    const bool on_entry = index >= 0 && index < count() && at.col > def_.origin.col &&
                          at.col <= def_.origin.col + def_.width;
    if (!on_entry) return -1;
    selected_ = index;
    return pressed ? index : -1;
  }

  // Returns the code that run() tests against kEndMenu. An entry with a callback runs it and
  // ignores its form.
  int choose(int index) {
    MenuEntry& entry = menu_.entries[static_cast<std::size_t>(index)];
    hide_cursor();
    if (entry.callback != nullptr) {
      CallContext context{nullptr, nullptr};
      return entry.callback(context);
    }
    const FormBinding& binding = entry.form;
    Form* form = dl_fmget(binding.form_name, binding.data, binding.functions, binding.memory_file,
                          menu_.library);
    if (form == nullptr) {
      screen::message_box("ERROR: Cannot open form", screen::kErrorAttr, true);
      // A form that can't be opened doesn't end the menu; the user is back at the entries after
      // the message.
      return 0;
    }
    // The form's end code is passed on, so a form that ends with kEndMenu closes the menu too. The
    // form is fetched anew for each choice and freed here.
    const int code = fm_proc(0, form);
    fm_free(form);
    return code;
  }

  void draw() {
    hide_cursor();
    const int top = def_.origin.row;
    const int left = def_.origin.col;
    // The border adds a row above and below: 3 entries with the origin at row 5 fill rows 6 to 8
    // and put the bottom at 9.
    const int bottom = top + count() + 1;
    const int right = left + def_.width + 1;
    screen::draw_box(top, left, bottom, right, ' ', def_.attribute, def_.style, def_.attribute);
    if (def_.shadow)
      screen::draw_shadow(screen::kShadowAttr, top + 1, left + 1, bottom + 1, right + 1);
    if (!def_.title.empty()) {
      // Centres the title between the borders: width 20 and a 9-character title leave 11 cells, so
      // it starts 5 cells in.
      const int title_col = left + 1 + (def_.width - static_cast<int>(def_.title.size())) / 2;
      screen::put_text(def_.title.c_str(), def_.attribute, top, title_col);
    }
    const MenuLook look = menu_look(def_);
    for (int i = 0; i < count(); ++i) {
      const MenuEntryDef& entry = menu_.entries[static_cast<std::size_t>(i)].def;
      const int row = top + 1 + i;
      const std::uint8_t attribute = i == selected_ ? look.current : look.entry;
      screen::fill_rect(row, left + 1, row, right - 1, ' ', attribute);
      screen::put_text(entry.text.c_str(), attribute, row, left + 2);
      // The current entry keeps one attribute across its whole row, so its hot letter is not
      // marked.
      if (entry.hot_index >= 0 && i != selected_) {
        // The 2 matches the column where the text was put above, so hot_index counts from the
        // text's first character.
        screen::set_attr(look.hot, row, left + 2 + entry.hot_index);
      }
    }
  }

  Menu& menu_;
  const MenuDef& def_;
  int selected_ = 0;
  // The buttons as last reported, against which handle_mouse tells a new press.
  unsigned buttons_ = 0;
};

}  // namespace

int mn_proc(int, Menu* menu) {
  // An empty menu ends at once, since moving the highlight divides by the number of entries.
  if (menu == nullptr || menu->entries.empty()) return kEndMenu;
  MenuRun run(*menu);
  return run.run();
}

}  // namespace kit
