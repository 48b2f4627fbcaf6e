#include "screen/file_chooser.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <list>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/console.h"
#include "platform/shown_text.h"
#include "screen/toolkit.h"

namespace screen {
namespace {

// The window: a single box from (6, 33) to (21, 46) with its shadow one row and one column
// further, a title row, a rule, then twelve list rows beside a divider.
constexpr int kBoxTop = 6;
constexpr int kBoxLeft = 33;
constexpr int kBoxBottom = 21;
constexpr int kBoxRight = 46;
constexpr int kShadowRow = kBoxBottom + 1;
constexpr int kShadowCol = kBoxRight + 1;
constexpr int kTitleRow = 7;
constexpr int kTitleCol = 34;
constexpr int kRuleRow = 8;
constexpr int kFirstListRow = 9;
constexpr int kListRows = 12;
constexpr int kLastListRow = kFirstListRow + kListRows - 1;  // 20
constexpr int kRowStartCol = 34;                             // the blanks in front of a name
constexpr int kNameCol = 35;
constexpr int kRowEndCol = 43;
constexpr int kDividerCol = 44;
constexpr int kArrowCol = 45;

constexpr std::uint8_t kShadowColour = 16;
constexpr std::uint8_t kUpArrow = 24;
constexpr std::uint8_t kDownArrow = 25;

// Code page 437 line characters of the rule under the title.
constexpr std::uint8_t kRuleLeft = 195;     // ├
constexpr std::uint8_t kRuleLine = 196;     // ─
constexpr std::uint8_t kRuleTee = 194;      // ┬
constexpr std::uint8_t kRuleRight = 180;    // ┤
constexpr std::uint8_t kDivider = 179;      // │
constexpr std::uint8_t kDividerFoot = 193;  // ┴

constexpr std::size_t kNameField = 14;
// The list's name field on screen: columns 35 to 42.
constexpr std::size_t kShownNameMax = 8;

struct Colours {
  std::uint8_t list;
  std::uint8_t selection;
};
constexpr Colours kColourColours{113, 126};  // blue on grey, yellow on grey
constexpr Colours kMonoColours{112, 7};

// One listed file: its name (the entry's name cut at its first '.'), that name as the list
// shows it (control characters escaped) and the directory entry itself, which is what the
// caller gets.
struct ChooserNode {
  std::array<char, kNameField> name{};
  std::string shown;
  std::string entry_name;
};

// Nodes in ascending byte order of their names; the list's end() stands for the head node.
using ChooserList = std::list<ChooserNode>;
using NodeRef = ChooserList::iterator;

bool same_without_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// A new name goes before the first name that is not smaller (strcmp compares unsigned bytes).
void insert_in_order(ChooserList& list, ChooserNode node) {
  NodeRef place = list.begin();
  while (place != list.end() && std::strcmp(place->name.data(), node.name.data()) < 0) ++place;
  list.insert(place, std::move(node));
}

// The node for a directory entry, or false when the entry is not one to list: the rest of the
// pattern must end the name (in any case), what stands before it must fit the name field on
// screen without a further '.' (as shown, its control characters escaped), and the whole name
// must fit the caller's path.
bool node_for_entry(std::string_view entry_name, std::string_view rest, std::size_t path_size,
                    ChooserNode& node) {
  if (entry_name.size() <= rest.size()) return false;
  if (entry_name.size() >= path_size) return false;
  const std::string_view shown = entry_name.substr(0, entry_name.size() - rest.size());
  if (!same_without_case(entry_name.substr(shown.size()), rest)) return false;
  // A name longer than the field, or holding a further '.', would be shown cut: skip it.
  if (shown.size() > kShownNameMax || shown.find('.') != std::string_view::npos) return false;
  node.shown = platform::shown_cells(shown);
  if (node.shown.size() > kShownNameMax) return false;
  std::memcpy(node.name.data(), shown.data(), shown.size());
  node.name[shown.size()] = '\0';
  node.entry_name = std::string(entry_name);
  return true;
}

// The regular files of the working directory that the pattern matches, in list order. A
// directory that cannot be read lists nothing.
ChooserList list_matches(const char* pattern, std::size_t path_size) {
  const std::string_view rest =
      (pattern != nullptr && pattern[0] != '\0') ? std::string_view(pattern + 1) : "";
  ChooserList list;
  std::error_code error;
  std::filesystem::directory_iterator entries(".", error);
  if (error) return list;
  for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    if (error) break;
    std::error_code type_error;
    if (!entries->is_regular_file(type_error)) continue;
    ChooserNode node;
    if (node_for_entry(entries->path().filename().string(), rest, path_size, node)) {
      insert_in_order(list, std::move(node));
    }
  }
  return list;
}

enum class Outcome { none, cancelled, chosen };

// Which part of the list the window shows and which node is selected.
class ChooserWindow {
 public:
  explicit ChooserWindow(ChooserList& list)
      : list_(list), top_(list.begin()), selected_(list.begin()) {
    set_bottom();
  }

  NodeRef top() const { return top_; }
  NodeRef bottom() const { return bottom_; }
  NodeRef selected() const { return selected_; }
  bool top_is_first() const { return top_ == list_.begin(); }
  bool bottom_has_next() const { return std::next(bottom_) != list_.end(); }

  void home() { show_from(list_.begin()); }

  void up() {
    if (selected_ == list_.begin()) return;
    if (selected_ == top_) --top_;
    --selected_;
    set_bottom();
  }

  void down() {
    if (std::next(selected_) == list_.end()) return;
    if (selected_ == bottom_) ++top_;
    ++selected_;
    set_bottom();
  }

  void page_up() {
    for (int i = 0; i < kListRows && top_ != list_.begin(); ++i) --top_;
    show_from(top_);
  }

  void page_down() {
    if (bottom_has_next()) show_from(std::next(bottom_));
  }

  // The node shown on the list's row (0 the top), made the selection; false when that row
  // shows no name.
  bool select_shown(int row) {
    NodeRef node = top_;
    for (int i = 0; i < row; ++i) {
      if (node == bottom_) return false;
      ++node;
    }
    selected_ = node;
    return true;
  }

  void end() { show_from(std::prev(list_.end())); }

  // The first node whose name starts with the letter, in either case, becomes the selection.
  void jump_to_letter(char letter) {
    const int wanted = std::toupper(static_cast<unsigned char>(letter));
    for (NodeRef node = list_.begin(); node != list_.end(); ++node) {
      if (std::toupper(static_cast<unsigned char>(node->name[0])) == wanted) {
        show_from(node);
        return;
      }
    }
  }

 private:
  // The node becomes the selection and the top, unless that would leave rows empty under the
  // last name: then the top goes back until the last name stands on the bottom row (or the
  // first name on the top row), so that the window always shows as many names as it can.
  void show_from(NodeRef node) {
    top_ = node;
    selected_ = node;
    int shown = 1;
    for (NodeRef below = node; std::next(below) != list_.end() && shown < kListRows; ++below) {
      ++shown;
    }
    for (; shown < kListRows && top_ != list_.begin(); ++shown) --top_;
    set_bottom();
  }

  // The 12th node counting the top as the first, or the last node when fewer follow.
  void set_bottom() {
    bottom_ = top_;
    for (int i = 1; i < kListRows && std::next(bottom_) != list_.end(); ++i) ++bottom_;
  }

  ChooserList& list_;
  NodeRef top_;
  NodeRef bottom_;
  NodeRef selected_;
};

void draw_window(const Colours& colours) {
  draw_box(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight, ' ', colours.list, 0, colours.list);
  draw_shadow(kShadowColour, kBoxTop + 1, kBoxLeft + 1, kShadowRow, kShadowCol);
  put_text("CHOOSE:", colours.list, kTitleRow, kTitleCol);

  int col = kBoxLeft;
  put_cell(kRuleLeft, colours.list, kRuleRow, col++);
  for (int i = 0; i < 10; ++i) put_cell(kRuleLine, colours.list, kRuleRow, col++);
  put_cell(kRuleTee, colours.list, kRuleRow, col++);
  put_cell(kRuleLine, colours.list, kRuleRow, col++);
  put_cell(kRuleRight, colours.list, kRuleRow, col);

  for (int row = kFirstListRow; row <= kLastListRow; ++row) {
    put_cell(kDivider, colours.list, row, kDividerCol);
  }
  put_cell(kDividerFoot, colours.list, kBoxBottom, kDividerCol);
}

void draw_list(const ChooserWindow& window, const Colours& colours) {
  // From column 34, so that no row keeps the selection colour of an earlier drawing.
  clear_rect(kFirstListRow, kRowStartCol, kLastListRow, kRowEndCol, colours.list);
  int row = kFirstListRow;
  for (NodeRef node = window.top();; ++node, ++row) {
    put_text(node->shown.c_str(), colours.list, row, kNameCol);
    if (node == window.selected()) attr_run(row, kRowStartCol, kRowEndCol, colours.selection);
    if (node == window.bottom()) break;
  }
  put_cell(window.top_is_first() ? ' ' : kUpArrow, colours.list, kFirstListRow, kArrowCol);
  put_cell(window.bottom_has_next() ? kDownArrow : ' ', colours.list, kLastListRow, kArrowCol);
}

bool is_letter(std::uint8_t character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
}

// One key of the chooser; returns the outcome it gives.
Outcome handle_key(ChooserWindow& window, int scan_code, std::uint8_t character) {
  switch (scan_code) {
    case platform::scan::kEsc:
    case platform::scan::kBackquote:
      return Outcome::cancelled;
    case platform::scan::kEnter:
      return Outcome::chosen;
    case platform::scan::kHome:
      window.home();
      break;
    case platform::scan::kUp:
      window.up();
      break;
    case platform::scan::kDown:
      window.down();
      break;
    case platform::scan::kPgUp:
      window.page_up();
      break;
    case platform::scan::kPgDn:
      window.page_down();
      break;
    case platform::scan::kEnd:
      window.end();
      break;
    default:
      if (is_letter(character)) window.jump_to_letter(static_cast<char>(character));
      break;
  }
  return Outcome::none;
}

// The pointer's cell, or nothing when it stands off the list's names.
std::optional<int> list_row_under(const platform::MouseState& mouse) {
  const int row = mouse.y / platform::kMouseUnitsPerCell;
  const int col = mouse.x / platform::kMouseUnitsPerCell;
  if (row < kFirstListRow || row > kLastListRow || col < kRowStartCol || col > kRowEndCol) {
    return std::nullopt;
  }
  return row - kFirstListRow;
}

// Runs the window until the user chooses or cancels. Keys and the mouse are waited for in one
// wait, so the window costs nothing while the user looks at it. A terminal's pointer is where
// it is on the screen: the name under it is selected, and a click on a name chooses that name.
Outcome run_window(ChooserWindow& window, const Colours& colours) {
  const bool mouse = platform::console().mouse_present();
  // A button still held from the menu must not choose: only a press seen here does.
  unsigned held = mouse ? platform::console().mouse_state().buttons : 0;

  Outcome outcome = Outcome::none;
  bool redraw = true;
  while (outcome == Outcome::none) {
    if (redraw) {
      draw_list(window, colours);
      redraw = false;
    }
    const platform::InputEvent event = platform::console().wait_event();
    if (event.kind == platform::InputEvent::Kind::key) {
      outcome = handle_key(window, event.key.scan, event.key.character);
      redraw = true;
      continue;
    }
    if (!mouse) continue;
    const unsigned pressed = event.mouse.buttons & ~held;
    held = event.mouse.buttons;
    const std::optional<int> row = list_row_under(event.mouse);
    if (!row || !window.select_shown(*row)) continue;
    redraw = true;
    if (pressed != 0) outcome = Outcome::chosen;
  }
  return outcome;
}

}  // namespace

int choose_file(const char* pattern, char* path, std::size_t path_size) {
  detect_video_mode();
  const Colours& colours = mono_display != 0 ? kMonoColours : kColourColours;

  ChooserList list;
  try {
    list = list_matches(pattern, path == nullptr ? 0 : path_size);
  } catch (const std::bad_alloc&) {
    // No memory for the list: end as cancelled; the list releases what it took.
    return kChooseCancelled;
  }
  if (list.empty()) {
    message_box(" ERROR: No files found", kErrorAttr, true);
    return kChooseNoFiles;
  }

  constexpr std::size_t kSavedCells =
      static_cast<std::size_t>(kShadowRow - kBoxTop + 1) * (kShadowCol - kBoxLeft + 1);
  std::unique_ptr<std::uint16_t[]> saved = allocate_save_area(kSavedCells);
  if (!saved) {
    message_box("ERROR: Cannot open program window", kErrorAttr, true);
    return kChooseCancelled;
  }
  save_rect(saved.get(), kBoxTop, kBoxLeft, kShadowRow, kShadowCol);

  draw_window(colours);
  ChooserWindow window(list);
  const Outcome outcome = run_window(window, colours);

  restore_rect(saved.get(), kBoxTop, kBoxLeft, kShadowRow, kShadowCol);
  saved.reset();
  platform::console().set_mouse_enabled(false);
  platform::console().set_mouse_enabled(true);

  if (outcome != Outcome::chosen) return kChooseCancelled;
  // Every listed name fits the path with its NUL.
  const std::string& chosen = window.selected()->entry_name;
  std::memcpy(path, chosen.c_str(), chosen.size() + 1);
  return kChooseChosen;
}

}  // namespace screen
