// Running a form: the current item, moving between items, editing, checks, buttons and keys.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "kit/choice_popup.h"
#include "kit/field_data.h"
#include "kit/help_view.h"
#include "kit/look.h"
#include "kit/objects.h"
#include "kit/panel.h"
#include "platform/console.h"
#include "platform/video_cells.h"
#include "platform/shown_text.h"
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

// What a choice shows with its leading blanks cut: what typed digits are matched against.
std::string_view shown_from_first_mark(const ChoiceItem& choice) {
  std::string_view shown = choice.shown;
  const std::size_t first = shown.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : shown.substr(first);
}

bool is_number_key(unsigned char c) {
  return (c >= '0' && c <= '9') || c == '.';
}

// A list of numbers (tones, say): at least one of its items shows a number.
bool holds_numbers(const std::vector<ChoiceItem>& choices) {
  return std::any_of(choices.begin(), choices.end(), [](const ChoiceItem& choice) {
    const std::string_view shown = shown_from_first_mark(choice);
    return !shown.empty() && shown[0] >= '0' && shown[0] <= '9';
  });
}

// The first choice whose shown text starts with `typed`, or -1.
int first_starting_with(const std::vector<ChoiceItem>& choices, std::string_view typed) {
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (shown_from_first_mark(choices[i]).starts_with(typed)) return static_cast<int>(i);
  }
  return -1;
}

// Typed digits build one number while they come less than this far apart.
constexpr std::uint64_t kTypingPauseNs = 1'000'000'000;

// The index of the choice whose stored value the member holds, or -1.
int choice_index(const BoundItem& item, const std::string& value) {
  for (std::size_t i = 0; i < item.choices.size(); ++i) {
    if (item.choices[i].value == value) return static_cast<int>(i);
  }
  return -1;
}

// Whether a field takes a text: a number within its range, then the field's check. A refusal
// has shown its message.
bool field_takes(Form& form, const BoundItem& item, const std::string& text) {
  const bool number = item.def.kind == ItemKind::int16 || item.def.ranged;
  if (number && !parse_int16(text, item.def.minimum, item.def.maximum)) {
    const std::string message = "ERROR: Enter a number from " + std::to_string(item.def.minimum) +
                                " to " + std::to_string(item.def.maximum);
    screen::message_box(message.c_str(), screen::kErrorAttr, true);
    return false;
  }
  if (item.check != nullptr) {
    CallContext context{&form, text.c_str()};
    if (item.check(context) == kRefuse) return false;
  }
  return true;
}

// Stores a text the field has taken: a number as its value, a flag from "1" or "0", a choice as
// its stored value, a text cut to what the field holds.
void store_field(Form& form, const BoundItem& item, const std::string& text) {
  switch (item.def.kind) {
    case ItemKind::int16:
      write_int16(form.base, item.member,
                  parse_int16(text, item.def.minimum, item.def.maximum).value_or(0));
      return;
    case ItemKind::flag:
      write_flag(form.base, item.member, text == "1");
      return;
    case ItemKind::text:
      write_text(form.base, item.member,
                 text.substr(0, static_cast<std::size_t>(std::max(item.def.capacity, 0))));
      return;
    case ItemKind::choice:
      write_text(form.base, item.member, text);
      return;
    case ItemKind::display:
    case ItemKind::button:
      return;
  }
}

BoundItem* field_of(Form& form, std::string_view member) {
  for (BoundItem& item : form.items) {
    if (item.def.is_field() && item.def.focusable() && item.def.member == member) return &item;
  }
  return nullptr;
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
    typed_number_.clear();
    BoundItem* item = current();
    if (item != nullptr && edits_text(*item)) {
      const bool number = item->def.kind == ItemKind::int16;
      form_.edit.start(read_member(form_.base, item->member), item->def.capacity,
                       number ? Typing::digits : item->def.typing, number && item->def.minimum < 0);
    }
  }

  // Tab: to the item the current one names, else the next. Shift+Tab from an item that goes
  // back: to the field with a `tab` last left, else the previous item.
  int tab_item(bool back) const {
    const BoundItem* item =
        form_.current >= 0 ? &form_.items[static_cast<std::size_t>(form_.current)] : nullptr;
    if (item != nullptr && !back && item->def.tab_to >= 0) return item->def.tab_to;
    if (item != nullptr && back && item->def.back_tab && tab_return_ >= 0) return tab_return_;
    return step_item(back ? -1 : 1);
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
    // What the check draws (its message box) has no text cursor in it.
    hide_cursor();
    if (!field_takes(form_, *item, current_text())) {
      redraw();  // the range or the check showed its message
      return false;
    }
    // A field left as it was keeps its bytes as they were.
    if (edits_text(*item) && form_.edit.changed()) store_field(form_, *item, form_.edit.text);
    return true;
  }

  void move_to(int index) {
    if (index < 0 || index == form_.current) return;
    const int leaving = form_.current;
    if (!leave()) return;
    if (!form_.items[static_cast<std::size_t>(leaving)].def.tab.empty()) tab_return_ = leaving;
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
      const bool leaves = key.scan != scan::kEsc;
      if (leaves && !leave()) return;
      run_callback(bound.callback, leaves);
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
        move_to(tab_item(key.character == 0));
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
    const bool number_key = is_number_key(key.character) && holds_numbers(item.choices);
    if (!number_key) typed_number_.clear();
    int chosen = -1;
    const bool steps_back = key == platform::keys::kShiftSpace || key.scan == scan::kBackspace;
    if (steps_back) {
      chosen = at <= 0 ? count - 1 : at - 1;
    } else if (number_key) {
      chosen = typed_choice(item, static_cast<char>(key.character));
    } else if (key.scan == scan::kSpace) {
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

  // Typed digits and '.' build a number, and the first choice that starts with it is chosen; a
  // pause starts the number over, and so does a digit that no choice goes on with.
  int typed_choice(const BoundItem& item, char c) {
    const std::uint64_t now = platform::console().clock().now_ns();
    if (now - typed_at_ns_ >= kTypingPauseNs) typed_number_.clear();
    typed_at_ns_ = now;
    std::string wanted = typed_number_ + c;
    int found = first_starting_with(item.choices, wanted);
    if (found < 0) {
      wanted = std::string(1, c);
      found = first_starting_with(item.choices, wanted);
    }
    typed_number_ = found >= 0 ? wanted : std::string();
    return found;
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
  // A callback run without leaving the field (Esc) that lets the form go on leaves what was
  // typed in it as it was.
  void run_callback(Callback callback, bool field_left = true) {
    if (callback == nullptr) return;
    CallContext context{&form_, nullptr};
    hide_cursor();  // the callback draws its own screens; the field's cursor is not in them
    const int result = callback(context);
    if (form_.end_code != 0) return;
    if (result == kAccepted || result == kAbandoned) {
      form_.end_code = result;
      return;
    }
    if (field_left) enter(form_.current);  // the callback may have changed the data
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
        // A file name, a question naming one: text from outside, control characters escaped.
        return platform::shown_cells(read_member(form_.base, item.member));
      case ItemKind::text:
      case ItemKind::int16:
        return read_member(form_.base, item.member);
    }
    return {};
  }

  Form& form_;
  unsigned buttons_ = 0;
  int tab_return_ = -1;  // the field with a `tab` last left
  std::string typed_number_;
  std::uint64_t typed_at_ns_ = 0;
};

}  // namespace

int fm_proc(int, Form* form) {
  if (form == nullptr) return kAbandoned;
  FormRun run(*form);
  return run.run();
}

bool fm_edit_pending(const Form* form) {
  if (form == nullptr || form->current < 0) return false;
  const BoundItem& item = form->items[static_cast<std::size_t>(form->current)];
  return edits_text(item) && form->edit.changed();
}

const char* fm_current_member(const Form* form) {
  if (form == nullptr || form->current < 0) return "";
  return form->items[static_cast<std::size_t>(form->current)].def.member.c_str();
}

bool fm_put_fields(Form* form, const FieldText* fields, std::size_t count) {
  if (form == nullptr) return false;
  std::vector<BoundItem*> items;
  for (std::size_t i = 0; i < count; ++i) {
    BoundItem* item = field_of(*form, fields[i].member != nullptr ? fields[i].member : "");
    if (item == nullptr) return false;
    items.push_back(item);
  }
  hide_cursor();  // the checks may show their message boxes
  for (std::size_t i = 0; i < count; ++i) {
    std::string text = fields[i].text != nullptr ? fields[i].text : "";
    if (items[i]->def.kind == ItemKind::text)
      text.resize(std::min(text.size(), static_cast<std::size_t>(items[i]->def.capacity)));
    if (!field_takes(*form, *items[i], text)) return false;
  }
  for (std::size_t i = 0; i < count; ++i)
    store_field(*form, *items[i], fields[i].text != nullptr ? fields[i].text : "");
  return true;
}

}  // namespace kit
