#include "kit/library_keys.h"

namespace kit {

namespace {

std::string value_text(KeyValue value, int low, int high, bool required) {
  std::string text;
  switch (value) {
    case KeyValue::position:
      text = "[row, col]";
      break;
    case KeyValue::number:
      text = std::to_string(low) + " to " + std::to_string(high);
      break;
    case KeyValue::boolean:
      text = "true or false";
      break;
    case KeyValue::name:
      text = "a name";
      break;
    case KeyValue::text:
      text = "a text";
      break;
    case KeyValue::lines:
      text = "lines of text";
      break;
    case KeyValue::table:
      text = "a table";
      break;
    case KeyValue::tables:
      text = "a list of tables";
      break;
    case KeyValue::texts:
      text = "a list of texts";
      break;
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

std::vector<KeyRow> library_key_rows() {
  std::vector<KeyRow> rows;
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
