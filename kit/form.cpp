// Running a form: the current item, moving between items, editing, checks, buttons and keys.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "kit/choice_popup.h"
#include "kit/field_data.h"
#include "kit/help_view.h"
#include "kit/look.h"
#include "kit/objects.h"
#include "kit/panel.h"
#include "platform/console.h"
#include "platform/video_cells.h"
#include "screen/toolkit.h"

namespace kit {

namespace {

namespace scan = platform::scan;

bool edits_text(const BoundItem& item) {
  return item.def.kind == ItemKind::text || item.def.kind == ItemKind::int16;
}

std::string fit(std::string text, int width) {
  text.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  return text;
}

// The index of the choice whose stored value the member holds, or -1.
int choice_index(const BoundItem& item, const std::string& value) {
  for (std::size_t i = 0; i < item.choices.size(); ++i) {
    if (item.choices[i].value == value) return static_cast<int>(i);
  }
  return -1;
}

class FormRun {
 public:
  explicit FormRun(Form& form) : form_(form) {}

  int run() {
    form_.end_code = 0;
    SavedScreen saved(form_.extent);
    if (!saved.ok()) return kAbandoned;
    enter(first_item());
    redraw();
    while (form_.end_code == 0) {
      platform::InputEvent event = platform::console().wait_event();
      if (event.kind == platform::InputEvent::Kind::mouse) {
        handle_mouse(event.mouse);
      } else {
        handle_key(event.key);
      }
      // A callback's form, a check's message box or the help may have taken the button's
      // release meanwhile: the next press is told against the buttons as last reported.
      buttons_ = platform::console().mouse_state().buttons;
      if (form_.end_code == 0) draw_items();
    }
    hide_cursor();
    return form_.end_code;
  }

 private:
  // ---- the items ----

  int item_count() const { return static_cast<int>(form_.items.size()); }
  BoundItem* current() {
    return form_.current >= 0 ? &form_.items[static_cast<std::size_t>(form_.current)] : nullptr;
  }

  int first_item() const {
    for (int i = 0; i < item_count(); ++i) {
      if (form_.items[static_cast<std::size_t>(i)].def.is_field() &&
          form_.items[static_cast<std::size_t>(i)].def.focusable()) {
        return i;
      }
    }
    for (int i = 0; i < item_count(); ++i) {
      if (form_.items[static_cast<std::size_t>(i)].def.focusable()) return i;
    }
    return -1;
  }

  int field_count() const {
    return static_cast<int>(std::count_if(
        form_.items.begin(), form_.items.end(),
        [](const BoundItem& item) { return item.def.is_field() && item.def.focusable(); }));
  }

  // The next (step 1) or previous (step -1) item that takes the cursor, wrapping round.
  int step_item(int step) const {
    if (form_.current < 0) return -1;
    for (int k = 1; k <= item_count(); ++k) {
      const int i = ((form_.current + step * k) % item_count() + item_count()) % item_count();
      if (form_.items[static_cast<std::size_t>(i)].def.focusable()) return i;
    }
    return form_.current;
  }

  // The item the arrow keys lead to: for Up and Down the nearest row above or below, and on it
  // the item nearest in column; for Left and Right the nearest item on the same row.
  int grid_item(std::uint8_t key) const {
    if (form_.current < 0) return -1;
    const Position here = form_.items[static_cast<std::size_t>(form_.current)].def.at;
    int best = -1;
    int best_row_distance = 0;
    int best_col_distance = 0;
    for (int i = 0; i < item_count(); ++i) {
      const ItemDef& item = form_.items[static_cast<std::size_t>(i)].def;
      if (i == form_.current || !item.focusable()) continue;
      const int rows = item.at.row - here.row;
      const int cols = item.at.col - here.col;
      bool wanted = false;
      switch (key) {
        case scan::kUp:
          wanted = rows < 0;
          break;
        case scan::kDown:
          wanted = rows > 0;
          break;
        case scan::kLeft:
          wanted = rows == 0 && cols < 0;
          break;
        case scan::kRight:
          wanted = rows == 0 && cols > 0;
          break;
        default:
          break;
      }
      if (!wanted) continue;
      const int row_distance = std::abs(rows);
      const int col_distance = std::abs(cols);
      if (best < 0 || row_distance < best_row_distance ||
          (row_distance == best_row_distance && col_distance < best_col_distance)) {
        best = i;
        best_row_distance = row_distance;
        best_col_distance = col_distance;
      }
    }
    return best;
  }

  void enter(int index) {
    form_.current = index;
    BoundItem* item = current();
    if (item != nullptr && edits_text(*item)) {
      form_.edit.start(read_member(form_.base, item->member), item->def.capacity,
                       item->def.kind == ItemKind::int16);
    }
  }

  // The text a check is given for the current item.
  std::string current_text() {
    BoundItem& item = *current();
    if (edits_text(item)) return form_.edit.text;
    return read_member(form_.base, item.member);
  }

  // Leaving the current item: its check runs and, for a text or number, what was typed is
  // stored. False keeps the cursor where it is.
  bool leave() {
    BoundItem* item = current();
    if (item == nullptr || !item->def.is_field()) return true;
    std::optional<int> number;
    // What the check draws (its message box) has no text cursor in it.
    hide_cursor();
    if (item->def.kind == ItemKind::int16) {
      number = parse_int16(form_.edit.text, item->def.minimum, item->def.maximum);
      if (!number) {
        const std::string message = "ERROR: Enter a number from " +
                                    std::to_string(item->def.minimum) + " to " +
                                    std::to_string(item->def.maximum);
        screen::message_box(message.c_str(), screen::kErrorAttr, true);
        redraw();
        return false;
      }
    }
    if (item->check != nullptr) {
      const std::string text = current_text();
      CallContext context{&form_, text.c_str()};
      const int verdict = item->check(context);
      if (verdict == kRefuse) {
        redraw();  // the check showed its own message
        return false;
      }
    }
    // A field left as it was keeps its bytes as they were.
    if (form_.edit.changed()) {
      if (item->def.kind == ItemKind::text) write_text(form_.base, item->member, form_.edit.text);
      if (number) write_int16(form_.base, item->member, *number);
    }
    return true;
  }

  void move_to(int index) {
    if (index < 0 || index == form_.current) return;
    if (!leave()) return;
    enter(index);
  }

  // ---- keys ----

  void handle_key(platform::Key key) {
    if (key.scan == scan::kBackquote) key = platform::keys::kEsc;  // cancels wherever Esc does
    if (key.scan == scan::kF1) {
      BoundItem* item = current();
      show_help(item != nullptr && !item->def.help.empty() ? item->def.help : form_.def.panel.help);
      return;
    }
    for (const BoundKey& bound : form_.keys) {
      if (!bound.binding.matches(key)) continue;
      // Esc leaves without any check; every other key first leaves the field as Tab would.
      if (key.scan != scan::kEsc && !leave()) return;
      run_callback(bound.callback);
      return;
    }
    switch (key.scan) {
      case scan::kEsc:
        form_.end_code = kAbandoned;
        return;
      case scan::kF10:
        done();
        return;
      case scan::kTab:
        move_to(step_item(key.character == 0 ? -1 : 1));
        return;
      case scan::kUp:
      case scan::kDown:
        move_to(grid_item(key.scan));
        return;
      default:
        break;
    }
    BoundItem* item = current();
    if (item == nullptr) return;
    if (key.scan == scan::kEnter) {
      if (item->def.kind == ItemKind::button) {
        press(*item);
      } else if (field_count() == 1) {
        done();
      } else {
        move_to(step_item(1));
      }
      return;
    }
    switch (item->def.kind) {
      case ItemKind::text:
      case ItemKind::int16:
        // Left and Right stay inside the text.
        form_.edit.handle(key);
        return;
      case ItemKind::flag:
        if (key.scan == scan::kSpace) {
          write_flag(form_.base, item->member, read_member(form_.base, item->member) != "1");
          return;
        }
        break;
      case ItemKind::choice:
        if (handle_choice_key(*item, key)) return;
        break;
      case ItemKind::button:
        if (key.scan == scan::kSpace) {
          press(*item);
          return;
        }
        break;
      case ItemKind::display:
        break;
    }
    if (key.scan == scan::kLeft || key.scan == scan::kRight) move_to(grid_item(key.scan));
  }

  bool handle_choice_key(BoundItem& item, platform::Key key) {
    if (item.choices.empty()) return false;
    const int count = static_cast<int>(item.choices.size());
    const int at = choice_index(item, read_member(form_.base, item.member));
    int chosen = -1;
    if (key.scan == scan::kSpace) {
      if (item.def.popup) {
        const FormLook look = form_look(form_.def);
        chosen =
            choose_from_list(item.choices, std::max(at, 0), item.def.at, look.field, look.current);
        redraw();
      } else {
        chosen = (at + 1) % count;
      }
    } else if (std::isalnum(key.character) != 0) {
      chosen =
          next_item_with_letter(item.choices, at, static_cast<char>(std::toupper(key.character)));
    } else {
      return false;
    }
    if (chosen >= 0)
      write_text(form_.base, item.member, item.choices[static_cast<std::size_t>(chosen)].value);
    return true;
  }

  // Done: the current field's check, then the form ends accepted.
  void done() {
    if (!leave()) return;
    form_.end_code = kAccepted;
  }

  void press(BoundItem& button) { run_callback(button.call); }

  // A button or key callback. It may end the form through sfm_nextitem or by returning an end
  // code; anything else goes on, with the form drawn again whole, since the callback may have
  // drawn anywhere.
  void run_callback(Callback callback) {
    if (callback == nullptr) return;
    CallContext context{&form_, nullptr};
    hide_cursor();  // the callback draws its own screens; the field's cursor is not in them
    const int result = callback(context);
    if (form_.end_code != 0) return;
    if (result == kAccepted || result == kAbandoned) {
      form_.end_code = result;
      return;
    }
    enter(form_.current);  // the callback may have changed the data
    redraw();
  }

  // ---- the mouse ----

  void handle_mouse(const platform::MouseState& mouse) {
    const bool pressed =
        (mouse.buttons & platform::kMouseLeft) != 0 && (buttons_ & platform::kMouseLeft) == 0;
    buttons_ = mouse.buttons;
    if (!pressed) return;
    const Position at = mouse_cell(mouse);
    for (int i = 0; i < item_count(); ++i) {
      BoundItem& item = form_.items[static_cast<std::size_t>(i)];
      const bool inside = at.row == item.def.at.row && at.col >= item.def.at.col &&
                          at.col < item.def.at.col + std::max(item.def.width, 1);
      if (!inside || !item.def.focusable()) continue;
      if (i == form_.current) {
        if (edits_text(item)) {
          form_.edit.fresh = false;
          form_.edit.cursor =
              std::min(at.col - item.def.at.col, static_cast<int>(form_.edit.text.size()));
        }
      } else {
        move_to(i);
        if (form_.current != i) return;  // a check refused to let go
      }
      if (item.def.kind == ItemKind::button) press(item);
      return;
    }
  }

  // ---- drawing ----

  void redraw() {
    draw_panel(form_.def.panel);
    draw_items();
  }

  void draw_items() {
    bool cursor_shown = false;
    const FormLook look = form_look(form_.def);
    for (int i = 0; i < item_count(); ++i) {
      const BoundItem& item = form_.items[static_cast<std::size_t>(i)];
      const bool is_current = i == form_.current;
      std::uint8_t attribute = item.def.kind == ItemKind::button    ? look.button
                               : item.def.kind == ItemKind::display ? form_.def.panel.attribute
                                                                    : look.field;
      if (is_current) attribute = look.current;
      std::string shown;
      int scroll = 0;
      if (is_current && edits_text(item)) {
        // A text that fits is shown whole, the cursor on its last cell when the field is full;
        // a longer one scrolls with the cursor.
        const int length = static_cast<int>(form_.edit.text.size());
        if (length > item.def.width) scroll = std::max(0, form_.edit.cursor - item.def.width + 1);
        shown = form_.edit.text.substr(
            std::min<std::size_t>(static_cast<std::size_t>(scroll), form_.edit.text.size()));
        platform::Cursor cursor{
            item.def.at.row,
            item.def.at.col + std::min(form_.edit.cursor - scroll, item.def.width - 1), true};
        platform::video_memory().set_cursor(cursor);
        cursor_shown = true;
      } else {
        shown = shown_text(item);
      }
      screen::put_text(fit(shown, item.def.width).c_str(), attribute, item.def.at.row,
                       item.def.at.col);
    }
    if (!cursor_shown) hide_cursor();
  }

  std::string shown_text(const BoundItem& item) const {
    switch (item.def.kind) {
      case ItemKind::button:
        return item.def.label;
      case ItemKind::flag: {
        const bool set = read_member(form_.base, item.member) == "1";
        if (item.def.flag_style == FlagStyle::cross) return set ? "X" : " ";
        return set ? "ON" : "OFF";
      }
      case ItemKind::choice: {
        const std::string value = read_member(form_.base, item.member);
        const int index = choice_index(item, value);
        return index >= 0 ? item.choices[static_cast<std::size_t>(index)].shown : value;
      }
      case ItemKind::display:
        if (item.member.kind == MemberKind::flag) {
          return read_member(form_.base, item.member) == "1" ? "ON" : "OFF";
        }
        return read_member(form_.base, item.member);
      case ItemKind::text:
      case ItemKind::int16:
        return read_member(form_.base, item.member);
    }
    return {};
  }

  Form& form_;
  unsigned buttons_ = 0;
};

}  // namespace

int fm_proc(int, Form* form) {
  if (form == nullptr) return kAbandoned;
  FormRun run(*form);
  return run.run();
}

}  // namespace kit
