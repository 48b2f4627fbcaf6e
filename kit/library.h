#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/memory_file.h"
#include "platform/keys.h"

namespace kit {

// The form library as loaded from its file: every menu, form and window by name, with positions
// already resolved to screen cells and repeated rows already written out. Texts are code page
// 437 bytes.

struct Position {
  int row = 0;
  int col = 0;
};

// A rectangle of cells, inclusive.
struct Extent {
  int top = 0;
  int left = 0;
  int bottom = -1;
  int right = -1;
  bool empty() const { return bottom < top || right < left; }
  void include(int row, int col);
  // Every cell of it lies on the 80 x 25 screen.
  bool on_screen() const;
};

// What the load or the fetch says of an object that does not fit on the screen.
constexpr const char* kRunsPastScreen = "runs past the 80 x 25 screen";

struct TextDef {
  Position at;  // on the screen
  std::string text;
  std::uint8_t attribute = 0;
};

struct BoxDef {
  Position from;
  Position to;
  int style = 0;
  std::uint8_t fill = ' ';
  std::uint8_t attribute = 0;
};

// What a form or a window draws before its fields: boxes, then the screen block, then texts.
struct PanelDef {
  std::string name;
  int line = 0;  // of its table in the library file
  Position origin;
  std::uint8_t attribute = 0x1F;
  bool shadow = false;
  std::vector<BoxDef> boxes;
  std::vector<TextDef> texts;  // the screen block's lines come first, in the panel's attribute
  std::string help;
  Extent extent;  // every cell it draws, shadow included
};

enum class ItemKind { text, flag, int16, choice, display, button };
enum class FlagStyle { on_off, cross };
// What a text field takes as it is typed: anything, capitals (a lower-case letter is entered as
// its capital), a decimal number (digits and one '.'), or digits.
enum class Typing { any, capitals, decimal, digits };

struct ItemDef {
  ItemKind kind = ItemKind::text;
  int line = 0;
  std::string member;  // member of the data area, index written out ("channels[3].tx_freq")
  std::string label;   // a button's text
  Position at;         // on the screen
  int width = 0;       // cells it takes on the screen
  int capacity = 0;    // characters a text field holds; 0 until bound (member width - 1)
  std::string check;   // validator callback
  std::string call;    // button callback
  std::string help;
  std::string list;                 // choice list of the text file
  std::vector<ChoiceItem> choices;  // a choice list written in the library
  bool popup = false;               // SPACE pops the list up instead of stepping it
  FlagStyle flag_style = FlagStyle::on_off;
  Typing typing = Typing::any;
  int minimum = -32768;  // int16 range, or of a text field of digits when `ranged`
  int maximum = 32767;
  bool ranged = false;
  std::string tab;        // Tab goes to this item (a field's member, a button's label)
  int tab_to = -1;        // the index of the item `tab` names, found when the library loads
  bool back_tab = false;  // Shift+Tab goes back to the field that has a `tab` last left
  bool focusable() const { return kind != ItemKind::display; }
  bool is_field() const { return kind != ItemKind::button; }
};

// A member of a data area as a field reaches it: where it starts, how wide it is, and how it is
// read and written.
struct ResolvedMember {
  std::size_t offset = 0;
  std::size_t width = 0;
  MemberKind kind = MemberKind::text;
};

// An item joined to its member, its choices and its callbacks: everything a running form needs
// to show and edit it. Each part is joined once, when the library is opened with what it needs
// (kit::LoadCheck), or else when the form is fetched.
struct BoundItem {
  ItemDef def;  // with the capacity and the width filled in once the member is joined
  ResolvedMember member;
  Callback check = nullptr;
  Callback call = nullptr;
  std::vector<ChoiceItem> choices;  // of a choice field
  bool member_bound = false;
  bool choices_bound = false;
  bool callbacks_bound = false;
};

// A key and what it runs. Named keys match by scan code; a character key matches its character
// in either case.
struct KeyBinding {
  std::uint8_t scan = 0;
  char character = '\0';
  bool shift_tab = false;  // scan 15 without a character
  std::string call;
  Callback callback = nullptr;  // once joined to the function list
  int line = 0;
  bool matches(platform::Key key) const;
};

struct FormDef {
  PanelDef panel;
  std::string data_type;
  std::uint8_t field_attribute = 0x70;
  std::uint8_t current_attribute = 0x2F;
  std::uint8_t button_attribute = 0x70;
  std::vector<BoundItem> items;
  std::vector<KeyBinding> keys;
};

struct WindowDef {
  PanelDef panel;
};

struct MenuEntryDef {
  std::string text;
  int hot_index = 0;  // position of the hot letter in text
  char hot = '\0';    // upper case
  std::string call;
  std::string form;
  std::string help;
  int line = 0;
};

struct MenuDef {
  std::string name;
  int line = 0;
  Position origin;
  std::string title;
  int style = 0;
  bool shadow = true;
  std::uint8_t attribute = 0x1F;
  std::uint8_t current_attribute = 0x70;
  std::uint8_t hot_attribute = 0x1E;
  std::string help;
  std::vector<MenuEntryDef> entries;
  int width = 0;  // inside the frame
  Extent extent;
};

struct Library {
  std::string file;
  std::map<std::string, MenuDef, std::less<>> menus;
  std::map<std::string, FormDef, std::less<>> forms;
  std::map<std::string, WindowDef, std::less<>> windows;
};

}  // namespace kit
