/*
 * Translates the key names of a form's bindings into scan codes or characters, and writes the
 * loader's key tables out as rows of text. parse_key_name tries the named keys first and then a
 * single printable character. library_key_rows walks the same constant tables that the loader
 * checks a file against, so a key added to one of them shows up in both places.
 */
#include "kit/library_keys.h"

#include <cctype>

#include "platform/keys.h"

namespace kit {

namespace {

constexpr NamedKey kNamedKeys[] = {
    {"Esc", platform::scan::kEsc},
    {"Enter", platform::scan::kEnter},
    {"Tab", platform::scan::kTab},
    {"ShiftTab", platform::scan::kTab},
    {"Backspace", platform::scan::kBackspace},
    {"Space", platform::scan::kSpace},
    {"Backquote", platform::scan::kBackquote},
    {"F1", platform::keys::function_key(1).scan},
    {"F2", platform::keys::function_key(2).scan},
    {"F3", platform::keys::function_key(3).scan},
    {"F4", platform::keys::function_key(4).scan},
    {"F5", platform::keys::function_key(5).scan},
    {"F6", platform::keys::function_key(6).scan},
    {"F7", platform::keys::function_key(7).scan},
    {"F8", platform::keys::function_key(8).scan},
    {"F9", platform::keys::function_key(9).scan},
    {"F10", platform::keys::function_key(10).scan},
    {"Home", platform::scan::kHome},
    {"End", platform::scan::kEnd},
    {"Up", platform::scan::kUp},
    {"Down", platform::scan::kDown},
    {"Left", platform::scan::kLeft},
    {"Right", platform::scan::kRight},
    {"PgUp", platform::scan::kPgUp},
    {"PgDn", platform::scan::kPgDn},
    {"Ins", platform::scan::kIns},
    {"Del", platform::scan::kDel},
};

// How kit/README.md writes each kind of value; a number writes its range.
struct ValueText {
  KeyValue value;
  std::string_view text;
};
constexpr ValueText kValueTexts[] = {
    {KeyValue::position, "[row, col]"},
    {KeyValue::boolean, "true or false"},
    {KeyValue::name, "a text"},
    {KeyValue::text, "a screen text"},
    {KeyValue::lines, "lines of text"},
    {KeyValue::table, "a table"},
    {KeyValue::tables, "a list of tables"},
    {KeyValue::texts, "a list of texts"},
};

// A number has no row in kValueTexts, so its text comes from the range: an attribute key gives "0
// to 255". A required position gives "[row, col], required".
std::string value_text(KeyValue value, int low, int high, bool required) {
  std::string text;
  if (value == KeyValue::number) text = std::to_string(low) + " to " + std::to_string(high);
  for (const ValueText& row : kValueTexts) {
    if (row.value == value) text = row.text;
  }
  return required ? text + ", required" : text;
}

template <class Def>
void add_rows(std::vector<KeyRow>& rows, std::string_view object,
              std::span<const LibraryKey<Def>> keys) {
  for (const LibraryKey<Def>& key : keys) {
    rows.push_back(KeyRow{std::string(object), std::string(key.key),
                          value_text(key.value, key.low, key.high, key.required)});
  }
}

}  // namespace

std::span<const NamedKey> named_keys() {
  return kNamedKeys;
}

bool parse_key_name(std::string_view name, KeyBinding& binding) {
  for (const NamedKey& named : kNamedKeys) {
    if (name == named.name) {
      binding.scan = named.scan;
      // The scan code is the same for Tab and ShiftTab, so the flag is what lets
      // KeyBinding::matches tell them apart.
      binding.shift_tab = name == "ShiftTab";
      return true;
    }
  }
  // isgraph refuses the blank, which can therefore be bound only as "Space". The cast keeps bytes
  // above 127 within the range that isgraph accepts.
  if (name.size() == 1 && std::isgraph(static_cast<unsigned char>(name[0]))) {
    binding.character = name[0];
    return true;
  }
  return false;
}

std::vector<KeyRow> library_key_rows() {
  std::vector<KeyRow> rows;
  // Windows and forms share kPanelKeys, so those rows come out twice, once under each object name.
  add_rows<PanelDef>(rows, "window", kPanelKeys);
  add_rows<MenuDef>(rows, "menu", kMenuKeys);
  add_rows<MenuEntryDef>(rows, "menu entry", kMenuEntryKeys);
  add_rows<PanelDef>(rows, "form", kPanelKeys);
  add_rows<FormDef>(rows, "form", kFormKeys);
  add_rows<BoxDef>(rows, "box", kBoxKeys);
  add_rows<TextDef>(rows, "text", kTextKeys);
  add_rows<ItemDef>(rows, "item", kItemKeys);
  add_rows<RepeatDef>(rows, "repeat", kRepeatKeys);
  return rows;
}

}  // namespace kit
