#pragma once

// The keys each object of the form library accepts, one table per object: the key, what value it
// takes (with its range) and the member of the description it fills. The loader checks every key
// of the file against these tables and reads the values through them; kit/README.md lists the
// same keys ("Every key"), and a test holds the two together.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "kit/library.h"
#include "platform/video_cells.h"

namespace kit {

enum class KeyValue {
  position,  // [row, col], from the object's origin; must land on the screen
  number,    // a whole number from `low` to `high`
  boolean,   // true or false
  name,      // a text taken as it stands: a callback, a member, a topic, a list
  text,      // a text drawn on the screen (UTF-8 in the file, code page 437 in the description)
  lines,     // a block of lines drawn on the screen, one row down per line
  table,     // a table the loader reads itself
  tables,    // a list of tables the loader reads itself
  texts,     // a list of texts the loader reads itself
};

template <class Def>
using KeyTarget = std::variant<std::monostate, Position Def::*, int Def::*, std::uint8_t Def::*,
                               bool Def::*, std::string Def::*>;

template <class Def>
struct LibraryKey {
  std::string_view key;
  KeyValue value = KeyValue::name;
  int low = 0;
  int high = 0;
  bool required = false;
  KeyTarget<Def> target{};  // none: the loader reads the key itself
};

// The rows, written the way they read: number_key("style", -1, 4, &MenuDef::style).
template <class Def>
constexpr LibraryKey<Def> position_key(std::string_view key, Position Def::*target,
                                       bool required = false) {
  return {key, KeyValue::position, 0, 0, required, target};
}
template <class Def, class Member>
constexpr LibraryKey<Def> number_key(std::string_view key, int low, int high, Member Def::*target) {
  return {key, KeyValue::number, low, high, false, target};
}
template <class Def>
constexpr LibraryKey<Def> attribute_key(std::string_view key, std::uint8_t Def::*target) {
  return {key, KeyValue::number, 0, 255, false, target};
}
template <class Def>
constexpr LibraryKey<Def> boolean_key(std::string_view key, bool Def::*target) {
  return {key, KeyValue::boolean, 0, 0, false, target};
}
template <class Def>
constexpr LibraryKey<Def> name_key(std::string_view key, std::string Def::*target) {
  return {key, KeyValue::name, 0, 0, false, target};
}
template <class Def>
constexpr LibraryKey<Def> text_key(std::string_view key, std::string Def::*target) {
  return {key, KeyValue::text, 0, 0, false, target};
}
// A key the loader reads itself (`value` says what it takes).
template <class Def>
constexpr LibraryKey<Def> read_apart(std::string_view key, KeyValue value, int low = 0,
                                     int high = 0) {
  return {key, value, low, high, false, {}};
}

// clang-format off
// What forms and windows share: where they stand and what they draw.
inline constexpr LibraryKey<PanelDef> kPanelKeys[] = {
    position_key("at", &PanelDef::origin),
    attribute_key("attr", &PanelDef::attribute),
    boolean_key("shadow", &PanelDef::shadow),
    name_key("help", &PanelDef::help),
    read_apart<PanelDef>("boxes", KeyValue::tables),
    read_apart<PanelDef>("screen", KeyValue::lines),
    read_apart<PanelDef>("texts", KeyValue::tables),
};

// A form: the panel's keys and these.
inline constexpr LibraryKey<FormDef> kFormKeys[] = {
    name_key("data", &FormDef::data_type),
    attribute_key("field_attr", &FormDef::field_attribute),
    attribute_key("current_attr", &FormDef::current_attribute),
    attribute_key("button_attr", &FormDef::button_attribute),
    read_apart<FormDef>("keys", KeyValue::table),
    read_apart<FormDef>("items", KeyValue::tables),
};

inline constexpr LibraryKey<MenuDef> kMenuKeys[] = {
    position_key("at", &MenuDef::origin),
    text_key("title", &MenuDef::title),
    number_key("style", -1, 4, &MenuDef::style),
    boolean_key("shadow", &MenuDef::shadow),
    attribute_key("attr", &MenuDef::attribute),
    attribute_key("current_attr", &MenuDef::current_attribute),
    attribute_key("hot_attr", &MenuDef::hot_attribute),
    name_key("help", &MenuDef::help),
    read_apart<MenuDef>("entries", KeyValue::tables),
};

inline constexpr LibraryKey<MenuEntryDef> kMenuEntryKeys[] = {
    text_key("text", &MenuEntryDef::text),
    read_apart<MenuEntryDef>("hot", KeyValue::name),
    name_key("call", &MenuEntryDef::call),
    name_key("form", &MenuEntryDef::form),
    name_key("help", &MenuEntryDef::help),
};

inline constexpr LibraryKey<BoxDef> kBoxKeys[] = {
    position_key("from", &BoxDef::from, true),
    position_key("to", &BoxDef::to, true),
    number_key("style", -1, 4, &BoxDef::style),
    attribute_key("attr", &BoxDef::attribute),
    read_apart<BoxDef>("fill", KeyValue::text),
};

inline constexpr LibraryKey<TextDef> kTextKeys[] = {
    position_key("at", &TextDef::at, true),
    text_key("text", &TextDef::text),
    attribute_key("attr", &TextDef::attribute),
};

// An item names its kind by its first key; the loader reads that key itself.
inline constexpr LibraryKey<ItemDef> kItemKeys[] = {
    read_apart<ItemDef>("text", KeyValue::name),
    read_apart<ItemDef>("flag", KeyValue::name),
    read_apart<ItemDef>("int16", KeyValue::name),
    read_apart<ItemDef>("choice", KeyValue::name),
    read_apart<ItemDef>("display", KeyValue::name),
    read_apart<ItemDef>("button", KeyValue::text),
    position_key("at", &ItemDef::at, true),
    number_key("width", 1, platform::kScreenCols, &ItemDef::width),
    number_key("capacity", 1, 255, &ItemDef::capacity),
    name_key("check", &ItemDef::check),
    name_key("call", &ItemDef::call),
    name_key("help", &ItemDef::help),
    name_key("list", &ItemDef::list),
    read_apart<ItemDef>("choices", KeyValue::texts),
    boolean_key("popup", &ItemDef::popup),
    read_apart<ItemDef>("show", KeyValue::name),
    number_key("min", -32768, 32767, &ItemDef::minimum),
    number_key("max", -32768, 32767, &ItemDef::maximum),
    read_apart<ItemDef>("chars", KeyValue::name),
    name_key("tab", &ItemDef::tab),
    boolean_key("back_tab", &ItemDef::back_tab),
};

// The keys that name an item's kind, first in kItemKeys.
inline constexpr std::pair<std::string_view, ItemKind> kItemKinds[] = {
    {"text", ItemKind::text},
    {"flag", ItemKind::flag},
    {"int16", ItemKind::int16},
    {"choice", ItemKind::choice},
    {"display", ItemKind::display},
    {"button", ItemKind::button},
};
static_assert([] {
  for (std::size_t i = 0; i < std::size(kItemKinds); ++i) {
    if (kItemKeys[i].key != kItemKinds[i].first) return false;
  }
  return true;
}());

// Repeated rows of items.
struct RepeatDef {
  int count = 0;
  int step = 1;
  std::string tab;  // for every item of the rows that names none of its own
};
inline constexpr LibraryKey<RepeatDef> kRepeatKeys[] = {
    number_key("repeat", 1, platform::kScreenRows, &RepeatDef::count),
    number_key("step", 0, platform::kScreenRows, &RepeatDef::step),
    read_apart<RepeatDef>("items", KeyValue::tables),
    name_key("tab", &RepeatDef::tab),
};

// The keys of the keyboard that a form's `keys` may bind, by name; any other binding names one
// printable character.
struct NamedKey {
  std::string_view name;
  std::uint8_t scan;
};
std::span<const NamedKey> named_keys();

// Fills in the key of a binding from its name; false for a name that is no key.
bool parse_key_name(std::string_view name, KeyBinding& binding);
// clang-format on

// One row of the key tables as kit/README.md writes it: "window", "at", "[row, col]".
struct KeyRow {
  std::string object;
  std::string key;
  std::string value;
  friend bool operator==(const KeyRow&, const KeyRow&) = default;
};

// Every key of every object, in the order of the tables.
std::vector<KeyRow> library_key_rows();

}  // namespace kit
