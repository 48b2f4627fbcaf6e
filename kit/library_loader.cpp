// Reads the form library (a TOML file, see kit/README.md) into a Library, checking every object
// against what the program handed to dl_open. The first fault ends the load; its message names
// the file, the line, the object and what is wrong.

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "kit/kit_state.h"
#include "kit/library.h"
#include "kit/library_keys.h"
#include "kit/members.h"
#include "kit/memory_file.h"
#include "platform/utf8_cp437.h"
#include "platform/video_cells.h"

namespace kit {

namespace {

int line_of(const toml::node& node) {
  return static_cast<int>(node.source().begin.line);
}

// Carries one load from text to Library. The checking methods return false once error() has
// recorded a message, and the callers pass that false up until load() turns it into nullptr.
// Objects are built in local variables and enter library_ when complete. load() moves library_ out
// at the end, so a Loader serves for a single load.
class Loader {
 public:
  Loader(std::string file, const LoadCheck* check) : file_(std::move(file)) {
    if (check != nullptr) check_ = *check;
  }

  Library* load(std::string_view text) {
    // The parsed tree knows line numbers but not the source text; first_content_line needs these
    // lines to find where a multi-line string starts.
    document_ = split_dos_lines(text);
    toml::table root;
    try {
      // A syntax error is caught here to keep its line number. Other exceptions pass on to
      // without_exceptions in dl_open_text.
      root = toml::parse(text, file_);
    } catch (const toml::parse_error& error) {
      return fail(file_ + ":" + std::to_string(error.source().begin.line) + ": " +
                  std::string(error.description()));
    }
    library_.file = file_;
    for (auto&& [key, node] : root) {
      const std::string section(key.str());
      const toml::table* objects = node.as_table();
      if (objects == nullptr) {
        error(line_of(node), section, "is not a table of objects");
        return nullptr;
      }
      // A misspelt section is an error even while it holds nothing.
      if (section != "menus" && section != "forms" && section != "windows") {
        error(line_of(node), section, "is no section of a form library (menus, forms, windows)");
        return nullptr;
      }
      for (auto&& [name, object] : *objects) {
        const toml::table* table = object.as_table();
        const std::string object_name(name.str());
        if (table == nullptr) {
          error(line_of(object), section + " \"" + object_name + "\"", "is not a table");
          return nullptr;
        }
        bool ok = false;
        if (section == "menus") {
          ok = load_menu(object_name, *table);
        } else if (section == "forms") {
          ok = load_form(object_name, *table);
        } else {
          ok = load_window(object_name, *table);
        }
        if (!ok) return nullptr;
      }
    }
    // Waits until all sections are read, so that a menu may name a form wherever the two stand in
    // the file.
    if (!check_menu_forms()) return nullptr;
    // The plain pointer passes to the caller, who gives it back through dl_close. With nothrow, a
    // failed allocation yields nullptr, and the message can still name the file.
    Library* library = new (std::nothrow) Library(std::move(library_));
    if (library == nullptr) return fail(file_ + ": out of memory");
    // Drops the message of an earlier failure, so that a successful load leaves last_error()
    // empty.
    kit_state().last_error.clear();
    return library;
  }

 private:
  // Records the first error; false so that callers can `return error(...)`.
  bool error(int line, const std::string& object, const std::string& what) {
    fail(where(line, object) + what);
    return false;
  }

  std::string where(int line, const std::string& object) const {
    return file_ + ":" + std::to_string(line) + ": " + object + ": ";
  }

  // ---- values ----

  // Every key of a table must be one the object knows: a misspelt key is an error, not a
  // silently ignored setting.
  template <class... Defs>
  bool only_keys(const toml::table& table, const std::string& object,
                 std::span<const LibraryKey<Defs>>... tables) {
    for (auto&& [key, node] : table) {
      const std::string_view name = key.str();
      // The fold below accepts a key as soon as one of the tables lists it. A form passes two
      // tables, the panel's and its own, and either may know the key.
      const auto known = [name](auto keys) {
        return std::any_of(keys.begin(), keys.end(),
                           [name](const auto& known_key) { return known_key.key == name; });
      };
      if (!(known(tables) || ...)) {
        return error(line_of(node), object, "unknown key \"" + std::string(name) + "\"");
      }
    }
    return true;
  }

  // Reads every key of the table that fills a member of the description; the keys the loader
  // reads itself are left to it. Positions count from `origin`.
  template <class Def>
  bool read_keys(const toml::table& table, std::span<const LibraryKey<Def>> keys, Def& def,
                 Position origin, const std::string& object) {
    for (const LibraryKey<Def>& key : keys) {
      // The type of the member pointer picks the reader, so a new row in a key table needs no code
      // here as long as its member has one of the types in KeyTarget. The first value that fails
      // ends the walk; members filled before it keep their new values, which is harmless because
      // the caller drops the object.
      const bool ok = std::visit(
          [&](auto target) {
            using Target = decltype(target);
            if constexpr (std::is_same_v<Target, std::monostate>) {
              return true;
            } else if constexpr (std::is_same_v<Target, Position Def::*>) {
              return get_position(table, key.key, origin, def.*target, object, key.required);
            } else if constexpr (std::is_same_v<Target, int Def::*>) {
              return get_int(table, key.key, key.low, key.high, def.*target, object);
            } else if constexpr (std::is_same_v<Target, std::uint8_t Def::*>) {
              // Goes through an int because get_int writes one. Starting from the member's present
              // value keeps the default when the key is absent, and the table's range of 0 to 255
              // makes the narrowing exact.
              int value = def.*target;
              if (!get_int(table, key.key, key.low, key.high, value, object)) return false;
              def.*target = static_cast<std::uint8_t>(value);
              return true;
            } else if constexpr (std::is_same_v<Target, bool Def::*>) {
              return get_bool(table, key.key, def.*target, object);
            } else {
              // Texts drawn on the screen are converted to code page 437; names of callbacks,
              // members and topics keep the bytes of the file, since they are compared and not
              // drawn.
              return get_string(table, key.key, def.*target, object, key.value == KeyValue::text);
            }
          },
          key.target);
      if (!ok) return false;
    }
    return true;
  }

  bool get_int(const toml::table& table, std::string_view key, int low, int high, int& out,
               const std::string& object) {
    const toml::node* node = table.get(key);
    // An absent key is no error: the member keeps the default that the caller set.
    if (node == nullptr) return true;
    const auto* value = node->as_integer();
    // The range is tested on the 64-bit value of the file, before the cast to int. For low 0 and
    // high 255, a value of 256 is refused and not wrapped to 0.
    if (value == nullptr || value->get() < low || value->get() > high) {
      return error(line_of(*node), object,
                   std::string(key) + " must be a number from " + std::to_string(low) + " to " +
                       std::to_string(high));
    }
    out = static_cast<int>(value->get());
    return true;
  }

  bool get_bool(const toml::table& table, std::string_view key, bool& out,
                const std::string& object) {
    const toml::node* node = table.get(key);
    if (node == nullptr) return true;
    const auto* value = node->as_boolean();
    if (value == nullptr)
      return error(line_of(*node), object, std::string(key) + " must be true or false");
    out = value->get();
    return true;
  }

  // An object of one table of keys: every key known, every value read.
  template <class Def>
  bool read_object(const toml::table& table, std::span<const LibraryKey<Def>> keys, Def& def,
                   Position origin, const std::string& object) {
    return only_keys<Def>(table, object, keys) && read_keys<Def>(table, keys, def, origin, object);
  }

  // A text of the file (UTF-8) as code page 437 bytes.
  bool to_cp437(std::string_view utf8, std::string& out, int line, const std::string& object) {
    // The output changes only when the whole text converts. The other two outcomes become messages
    // with the caller's line, so the caller must pass the line on which the text really stands.
    platform::Cp437Text text = platform::utf8_to_cp437(utf8);
    switch (text.status) {
      case platform::Cp437Text::Status::ok:
        out = std::move(text.bytes);
        return true;
      case platform::Cp437Text::Status::broken:
        return error(line, object, "broken UTF-8 text");
      case platform::Cp437Text::Status::no_glyph:
        break;
    }
    char hex[16];
    // Four digits at least, in capitals: code point 0xE9 would be written U+00E9, and 0x1F600
    // would be written U+1F600.
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(text.code_point));
    return error(line, object, std::string("character ") + hex + " has no code page 437 glyph");
  }

  bool get_string(const toml::table& table, std::string_view key, std::string& out,
                  const std::string& object, bool cp437 = false) {
    const toml::node* node = table.get(key);
    if (node == nullptr) return true;
    const auto* value = node->as_string();
    if (value == nullptr)
      return error(line_of(*node), object, std::string(key) + " must be a text");
    // Conversion is asked for by the caller. Without it the text is taken over unchanged, as names
    // need and as the screen block needs before it is split into lines.
    if (!cp437) {
      out = value->get();
      return true;
    }
    return to_cp437(value->get(), out, line_of(*node), object);
  }

  // A position [row, col], relative to `origin`, that must land on the screen.
  bool get_position(const toml::table& table, std::string_view key, Position origin, Position& out,
                    const std::string& object, bool required) {
    const toml::node* node = table.get(key);
    if (node == nullptr) {
      if (required)
        return error(line_of(table), object, std::string(key) + " = [row, col] is missing");
      // Unlike the other readers, a missing optional position overwrites the member: it becomes
      // the origin itself, which is (0, 0) for a panel or a menu.
      out = origin;
      return true;
    }
    const toml::array* pair = node->as_array();
    if (pair == nullptr || pair->size() != 2 || !pair->get(0)->is_integer() ||
        !pair->get(1)->is_integer()) {
      return error(line_of(*node), object, std::string(key) + " must be [row, col]");
    }
    // The sum turns a relative position into a screen cell: origin (5, 10) with [2, 3] gives (7,
    // 13). Negative offsets are allowed as long as the sum stays on the screen.
    const std::int64_t row = origin.row + pair->get(0)->as_integer()->get();
    const std::int64_t col = origin.col + pair->get(1)->as_integer()->get();
    if (row < 0 || row >= platform::kScreenRows || col < 0 || col >= platform::kScreenCols) {
      return error(line_of(*node), object, "lies outside the 80 x 25 screen");
    }
    out = Position{static_cast<int>(row), static_cast<int>(col)};
    return true;
  }

  bool check_callback(const std::string& name, int line, const std::string& object) {
    // Passes an empty name, and passes any name when the program gave no function list; in that
    // case the load cannot say whether the callback exists.
    if (name.empty() || check_.functions == nullptr) return true;
    if (find_callback(check_.functions, name) == nullptr) {
      return error(line, object, "unknown callback \"" + name + "\"");
    }
    return true;
  }

  bool check_topic(const std::string& topic, int line, const std::string& object) {
    // The same rule as for callbacks: without a help file to look in, a topic is accepted
    // unchecked.
    if (topic.empty() || check_.help_file == nullptr) return true;
    if (!section_lines(*check_.help_file, topic)) {
      return error(line, object, "unknown help topic \"" + topic + "\"");
    }
    return true;
  }

  // ---- panels: what forms and windows draw ----

  bool load_panel(const std::string& name, const toml::table& table, PanelDef& panel,
                  const std::string& object) {
    // Expects the caller to have run only_keys, because a form accepts more keys than a window.
    // The panel's own keys are read first: the boxes, the screen block and the texts count their
    // positions from its origin and start with its attribute. The extent grows with each part
    // drawn and is not yet checked as a whole; finish_extent does that later.
    panel.name = name;
    panel.line = line_of(table);
    if (!read_keys<PanelDef>(table, kPanelKeys, panel, Position{}, object) ||
        !check_topic(panel.help, panel.line, object)) {
      return false;
    }

    const bool boxes_read = each_table(table, "boxes", object, [&](const toml::table& box_table) {
      BoxDef box;
      box.attribute = panel.attribute;
      std::string fill = " ";
      if (!read_object<BoxDef>(box_table, kBoxKeys, box, panel.origin, object) ||
          !get_string(box_table, "fill", fill, object, true)) {
        return false;
      }
      // Counted after conversion, so a character that takes several UTF-8 bytes but one code page
      // 437 byte passes.
      if (fill.size() > 1)
        return error(line_of(box_table), object, "fill must be one character or \"\"");
      // An empty fill is stored as 0 and so stays distinct from a blank, which is what a box
      // without the key gets.
      box.fill = fill.empty() ? 0 : static_cast<std::uint8_t>(fill[0]);
      // Two opposite corners are enough, and include() sorts them out by minimum and maximum, so
      // the extent comes out right whichever corner is named first.
      panel.extent.include(box.from.row, box.from.col);
      panel.extent.include(box.to.row, box.to.col);
      panel.boxes.push_back(box);
      return true;
    });
    if (!boxes_read) return false;

    if (const toml::node* screen = table.get("screen")) {
      std::string block;
      // Read unconverted at first. Converting line by line below lets a message about a broken or
      // unknown character name the line that holds it, not the start of the block.
      if (!get_string(table, "screen", block, object)) return false;
      const int first_line = first_content_line(*screen);
      std::vector<std::string> lines = split_dos_lines(block);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        TextDef text;
        text.attribute = panel.attribute;
        // The row comes from the line's index, so blank lines still push later lines down although
        // they are skipped below. This position has not been tested yet: with the origin at row
        // 20, the sixth line would land on row 25, and add_text_extent refuses it.
        text.at = Position{panel.origin.row + static_cast<int>(i), panel.origin.col};
        if (!to_cp437(lines[i], text.text, first_line + static_cast<int>(i), object)) return false;
        // An empty line has no cells; leaving it out keeps it from widening the extent and so from
        // moving the shadow.
        if (text.text.empty()) continue;
        if (!add_text_extent(panel, text, first_line + static_cast<int>(i), object)) return false;
        panel.texts.push_back(std::move(text));
      }
    }

    return each_table(table, "texts", object, [&](const toml::table& text_table) {
      TextDef text;
      // Set before the keys are read, so that the text's own attr replaces the panel's and a
      // missing one leaves it.
      text.attribute = panel.attribute;
      if (!read_object<TextDef>(text_table, kTextKeys, text, panel.origin, object) ||
          !add_text_extent(panel, text, line_of(text_table), object)) {
        return false;
      }
      panel.texts.push_back(std::move(text));
      return true;
    });
  }

  // Runs `each` on every table of the list under `key`, if there is one; false on the first
  // fault.
  template <class Each>
  bool each_table(const toml::table& table, std::string_view key, const std::string& object,
                  Each each) {
    const toml::node* node = table.get(key);
    // A missing list counts as an empty one. Callers that need entries, such as menus and repeats,
    // test for the list themselves.
    if (node == nullptr) return true;
    const std::string what(key);
    const toml::array* list = node->as_array();
    if (list == nullptr) return error(line_of(*node), object, what + " must be a list of tables");
    for (const toml::node& element : *list) {
      const toml::table* element_table = element.as_table();
      if (element_table == nullptr)
        return error(line_of(element), object, one_of(what) + " must be a table");
      if (!each(*element_table)) return false;
    }
    return true;
  }

  // "a box" of "boxes", "an item" of "items".
  static std::string one_of(const std::string& list) {
    // Dropping the last letter would make "boxe" of "boxes", hence the exception; "items" gives
    // "item" and "texts" gives "text".
    const std::string one = list == "boxes" ? "box" : list.substr(0, list.size() - 1);
    return (one[0] == 'i' ? "an " : "a ") + one;
  }

  bool add_text_extent(PanelDef& panel, const TextDef& text, int line, const std::string& object) {
    // The extent is inclusive, hence the -1: ten characters from column 70 end at column 79 and
    // fit, eleven end at column 80 and are refused.
    const int last_col = text.at.col + static_cast<int>(text.text.size()) - 1;
    if (!Extent{text.at.row, text.at.col, text.at.row, last_col}.on_screen()) {
      return error(line, object, std::string("text ") + kRunsPastScreen);
    }
    panel.extent.include(text.at.row, text.at.col);
    panel.extent.include(text.at.row, last_col);
    return true;
  }

  // ---- menus ----

  bool load_menu(const std::string& name, const toml::table& table) {
    // Reads the menu's own keys, then its entries in file order, and last works out the size,
    // which depends on the number of entries and the longest text. Forms named by entries are not
    // looked up here, since they may not be loaded yet; check_menu_forms does it at the end.
    const std::string object = "menu \"" + name + "\"";
    if (!only_keys<MenuDef>(table, object, kMenuKeys)) return false;
    MenuDef menu;
    menu.name = name;
    menu.line = line_of(table);
    if (!read_keys<MenuDef>(table, kMenuKeys, menu, Position{}, object) ||
        !check_topic(menu.help, menu.line, object)) {
      return false;
    }
    const toml::node* entries = table.get("entries");
    const toml::array* list = entries != nullptr ? entries->as_array() : nullptr;
    // One test covers a missing key, a value that is not a list and an empty list, so a loaded
    // menu has at least one entry.
    if (list == nullptr || list->empty()) {
      return error(menu.line, object, "entries must be a list of one or more tables");
    }
    for (const toml::node& node : *list) {
      const toml::table* entry_table = node.as_table();
      const int line = line_of(node);
      if (entry_table == nullptr) return error(line, object, "an entry must be a table");
      MenuEntryDef entry;
      entry.line = line;
      std::string hot;
      if (!read_object<MenuEntryDef>(*entry_table, kMenuEntryKeys, entry, Position{}, object) ||
          !get_string(*entry_table, "hot", hot, object)) {
        return false;
      }
      // From here on messages can name the entry by its text; until the text is read they name
      // just the menu.
      const std::string entry_object = object + ", entry \"" + entry.text + "\"";
      if (entry.text.empty()) return error(line, object, "an entry needs a text");
      // The two sides are equal when both are given and when neither is, so one comparison refuses
      // both cases.
      if (entry.call.empty() == entry.form.empty()) {
        return error(line, entry_object, "an entry needs either call or form");
      }
      if (!check_callback(entry.call, line, entry_object) ||
          !check_topic(entry.help, line, entry_object)) {
        return false;
      }
      // The hot key is the letter given, or the first letter of the text; it is marked where it
      // first stands in the text.
      if (hot.size() > 1) return error(line, entry_object, "hot must be one letter");
      char hot_letter = hot.empty() ? '\0' : hot[0];
      if (hot_letter == '\0') {
        for (char c : entry.text) {
          if (std::isalnum(static_cast<unsigned char>(c))) {
            hot_letter = c;
            break;
          }
        }
      }
      // Stored as a capital and compared as a capital. For "Save as" with hot = "a" this gives 'A'
      // and index 1, the first a in the text; without hot it gives 'S' and index 0.
      entry.hot = static_cast<char>(std::toupper(static_cast<unsigned char>(hot_letter)));
      // Stays -1 when the letter does not occur in the text, so code that uses hot_index as a
      // position must test for that first.
      entry.hot_index = -1;
      for (std::size_t i = 0; i < entry.text.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(entry.text[i])) == entry.hot) {
          entry.hot_index = static_cast<int>(i);
          break;
        }
      }
      // Two cells more than the text. The title is measured the same way after the loop, so the
      // widest of them all sets the width.
      menu.width = std::max(menu.width, static_cast<int>(entry.text.size()) + 2);
      menu.entries.push_back(std::move(entry));
    }
    menu.width = std::max(menu.width, static_cast<int>(menu.title.size()) + 2);
    // The width and the entries lie inside the frame, which adds a cell on each side, and a shadow
    // adds one more row and column. Three entries from row 5 put the frame's last row at 5 + 3 + 1
    // = 9, or the shadow at row 10. A width of 12 from column 10 ends at column 23, or 24 with the
    // shadow.
    const int bottom =
        menu.origin.row + static_cast<int>(menu.entries.size()) + 1 + (menu.shadow ? 1 : 0);
    const int right = menu.origin.col + menu.width + 1 + (menu.shadow ? 1 : 0);
    menu.extent = Extent{menu.origin.row, menu.origin.col, bottom, right};
    if (!menu.extent.on_screen()) return error(menu.line, object, kRunsPastScreen);
    library_.menus.emplace(name, std::move(menu));
    return true;
  }

  // Every form a menu opens is in the library.
  bool check_menu_forms() {
    for (const auto& [name, menu] : library_.menus) {
      for (const MenuEntryDef& entry : menu.entries) {
        // An entry that runs a callback has an empty form name and is passed over.
        if (!entry.form.empty() && library_.forms.find(entry.form) == library_.forms.end()) {
          return error(entry.line, "menu \"" + name + "\", entry \"" + entry.text + "\"",
                       "unknown form \"" + entry.form + "\"");
        }
      }
    }
    return true;
  }

  // ---- windows ----

  bool load_window(const std::string& name, const toml::table& table) {
    const std::string object = "window \"" + name + "\"";
    if (!only_keys<PanelDef>(table, object, kPanelKeys)) return false;
    WindowDef window;
    if (!load_panel(name, table, window.panel, object)) return false;
    // Comes after load_panel, when everything that a window draws is in its extent.
    if (!finish_extent(window.panel, object)) return false;
    library_.windows.emplace(name, std::move(window));
    return true;
  }

  bool finish_extent(PanelDef& panel, const std::string& object) {
    // Closes the extent, so it must run once and after the last include(): a second run would add
    // the shadow twice, and a later cell would escape the check. An extent that is still empty has
    // no place on the screen for the shadow to follow.
    if (panel.extent.empty()) return error(panel.line, object, "draws nothing");
    if (panel.shadow) {
      // The shadow takes one more row and column. A box that ends at row 24 or column 79 fits
      // without a shadow but fails with one.
      panel.extent.bottom += 1;
      panel.extent.right += 1;
    }
    if (!panel.extent.on_screen()) return error(panel.line, object, kRunsPastScreen);
    return true;
  }

  // ---- forms ----

  bool load_form(const std::string& name, const toml::table& table) {
    // The order matters here: the panel gives the origin that the items count from, the data type
    // must be known before items are joined to their members, the tab targets need the full list
    // of items, and the extent is closed last.
    const std::string object = "form \"" + name + "\"";
    if (!only_keys<PanelDef, FormDef>(table, object, kPanelKeys, kFormKeys)) return false;
    FormDef form;
    if (!load_panel(name, table, form.panel, object) ||
        !read_keys<FormDef>(table, kFormKeys, form, Position{}, object)) {
      return false;
    }
    // Stays null when the program gave no data types. The items are then loaded without their
    // members, and a missing data key is no error.
    const DataType* type = nullptr;
    if (check_.data_types != nullptr) {
      if (form.data_type.empty())
        return error(form.panel.line, object, "data = \"<data type>\" is missing");
      type = find_data_type(check_.data_types, form.data_type);
      if (type == nullptr) {
        return error(form.panel.line, object, "unknown data type \"" + form.data_type + "\"");
      }
    }

    if (const toml::node* keys = table.get("keys")) {
      const toml::table* bindings = keys->as_table();
      if (bindings == nullptr) return error(line_of(*keys), object, "keys must be a table");
      for (auto&& [key, node] : *bindings) {
        KeyBinding binding;
        binding.line = line_of(node);
        const std::string key_name(key.str());
        // Fills in the scan code or the character; the callback's name and the line are added
        // around it.
        if (!parse_key_name(key_name, binding)) {
          return error(binding.line, object, "unknown key \"" + key_name + "\"");
        }
        const auto* call = node.as_string();
        if (call == nullptr) return error(binding.line, object, "a key binding names a callback");
        binding.call = call->get();
        if (!check_callback(binding.call, binding.line, object + ", key " + key_name)) return false;
        // With a function list given, check_callback has just refused a name that the list lacks,
        // so a named callback is found here.
        binding.callback = find_callback(check_.functions, binding.call);
        form.keys.push_back(std::move(binding));
      }
    }

    const bool items_read = each_table(table, "items", object, [&](const toml::table& item) {
      return load_item_or_repeat(item, form, type, object);
    });
    if (!items_read) return false;
    for (const BoundItem& item : form.items) {
      // Items count as drawn cells too, so a form without boxes and texts can still have an
      // extent. The first cell goes in even when the width is 0; a field of width 8 at column 20
      // reaches column 27.
      form.panel.extent.include(item.def.at.row, item.def.at.col);
      if (item.def.width > 0)
        form.panel.extent.include(item.def.at.row, item.def.at.col + item.def.width - 1);
    }
    // A second pass, because a tab may name an item that stands later in the list. An index is
    // kept and not a pointer, so it stays valid when the form is moved into the library.
    for (BoundItem& bound : form.items) {
      ItemDef& item = bound.def;
      if (item.tab.empty()) continue;
      const auto named =
          std::find_if(form.items.begin(), form.items.end(), [&](const BoundItem& other) {
            const ItemDef& to = other.def;
            // Buttons have no member and fields have no label, so the kind decides which name is
            // compared. If two items share a name, the first one is taken.
            return to.kind == ItemKind::button ? to.label == item.tab : to.member == item.tab;
          });
      if (named == form.items.end()) {
        return error(item.line, object, "tab names no item \"" + item.tab + "\"");
      }
      item.tab_to = static_cast<int>(named - form.items.begin());
    }
    if (!finish_extent(form.panel, object)) return false;
    library_.forms.emplace(name, std::move(form));
    return true;
  }

  bool load_item_or_repeat(const toml::table& table, FormDef& form, const DataType* type,
                           const std::string& object) {
    // The index -1 tells load_item that there is no repeat, so placeholders in its names are left
    // as written.
    if (!table.contains("repeat")) return load_item(table, form, type, object, -1, 0);

    RepeatDef repeat;
    // The key table holds the count between 1 and the number of screen rows. A step of 0 is
    // allowed and puts all the rounds on the same screen row.
    if (!read_object<RepeatDef>(table, kRepeatKeys, repeat, Position{}, object)) return false;
    const toml::node* items = table.get("items");
    const toml::array* list = items != nullptr ? items->as_array() : nullptr;
    if (list == nullptr) return error(line_of(table), object, "a repeat needs items = [ ... ]");
    // Row by row: every item of the first row, then every item of the second, and so on.
    for (int i = 0; i < repeat.count; ++i) {
      for (const toml::node& item : *list) {
        const toml::table* item_table = item.as_table();
        if (item_table == nullptr) return error(line_of(item), object, "an item must be a table");
        // Refused here with its own message; load_item would report it merely as an item without a
        // kind.
        if (item_table->contains("repeat")) {
          return error(line_of(item), object, "a repeat cannot hold another repeat");
        }
        // The same table is read anew for each round, with a new index and offset: a step of 2
        // gives the offsets 0, 2, 4. Positions are checked again each time, so a round that leaves
        // the screen is reported.
        if (!load_item(*item_table, form, type, object, i, i * repeat.step)) return false;
        // load_item has just appended its item, so back() is that item. A tab of its own wins over
        // the one of the repeat.
        if (!repeat.tab.empty() && form.items.back().def.tab.empty()) {
          form.items.back().def.tab = repeat.tab;
        }
      }
    }
    return true;
  }

  // `{i}` stands for the repeat index from 0, `{n}` for the index from 1.
  static std::string with_index(std::string text, int index) {
    // A negative index means that the item is not repeated.
    if (index < 0) return text;
    // With index 3, "channels[{i}].tx_freq" becomes "channels[3].tx_freq" and "CH {n}" becomes "CH
    // 4".
    for (auto [placeholder, value] : {std::pair{std::string_view("{i}"), index},
                                      std::pair{std::string_view("{n}"), index + 1}}) {
      for (std::size_t at = text.find(placeholder); at != std::string::npos;
           at = text.find(placeholder, at)) {
        const std::string number = std::to_string(value);
        text.replace(at, placeholder.size(), number);
        // Goes on behind the number just written, so the search covers the rest of the text and
        // finds further placeholders.
        at += number.size();
      }
    }
    return text;
  }

  bool load_item(const toml::table& table, FormDef& form, const DataType* type,
                 const std::string& form_object, int index, int row_offset) {
    // Settles the kind and the name first, since the messages and most later rules depend on them,
    // then reads the remaining keys, checks which keys go together, and last joins the item to its
    // member and callbacks. The item is added to the form at the very end, so a fault leaves no
    // half-read item behind.
    const int line = line_of(table);
    BoundItem bound;
    ItemDef& item = bound.def;
    item.line = line;
    int kinds_given = 0;
    std::string name;
    // Runs through all the kinds even after a hit, so that an item with two of them is counted and
    // refused below.
    for (auto [key, kind] : kItemKinds) {
      if (!table.contains(key)) continue;
      ++kinds_given;
      item.kind = kind;
      if (!get_string(table, key, name, form_object, kind == ItemKind::button)) return false;
    }
    if (kinds_given != 1) {
      return error(line, form_object,
                   "an item is one of text, flag, int16, choice, display or button");
    }
    // The index is written out before the name goes into messages and into the item, so a fault in
    // a repeat names the very item, such as "channels[3].tx_freq", and not the pattern.
    name = with_index(name, index);
    const std::string object = form_object + ", " +
                               (item.kind == ItemKind::button ? "button \"" : "field \"") + name +
                               "\"";
    if (item.kind == ItemKind::button) {
      item.label = name;
    } else {
      item.member = name;
    }
    if (!only_keys<ItemDef>(table, form_object, kItemKeys)) return false;
    std::string show;
    std::string chars;
    // Moves the origin down by the offset of the round. With the panel at row 4, a step of 2 and
    // index 3, the origin is row 10, and at = [1, 5] lands on row 11.
    const Position origin{form.panel.origin.row + row_offset, form.panel.origin.col};
    if (!read_keys<ItemDef>(table, kItemKeys, item, origin, object) ||
        !get_string(table, "show", show, object) || !get_string(table, "chars", chars, object)) {
      return false;
    }
    // The empty entry is the one found when the item has no chars key, which leaves the field open
    // to any character.
    static constexpr std::pair<std::string_view, Typing> kTypings[] = {
        {"", Typing::any},
        {"capitals", Typing::capitals},
        {"decimal", Typing::decimal},
        {"digits", Typing::digits},
    };
    const auto typing = std::find_if(std::begin(kTypings), std::end(kTypings),
                                     [&](const auto& entry) { return entry.first == chars; });
    if (typing == std::end(kTypings)) {
      return error(line, object, "chars must be \"capitals\", \"decimal\" or \"digits\"");
    }
    item.typing = typing->second;
    if (item.typing != Typing::any && item.kind != ItemKind::text) {
      return error(line, object, "only text fields have chars");
    }
    // Asks the table and not the members: minimum and maximum hold defaults, so their values
    // cannot tell whether the file set a range. Giving one bound is enough; the other keeps its
    // default.
    item.ranged = item.kind == ItemKind::text && (table.contains("min") || table.contains("max"));
    if (item.ranged && item.typing != Typing::digits) {
      return error(line, object, "a text field with min or max needs chars = \"digits\"");
    }
    // Done before check_topic below, so that a repeated field can have a topic per row and the
    // topic looked up is the final one.
    item.help = with_index(item.help, index);
    if (show == "X" || show == "x") {
      item.flag_style = FlagStyle::cross;
    } else if (!show.empty() && show != "ON/OFF") {
      return error(line, object, "show must be \"ON/OFF\" or \"X\"");
    }
    // The two tests together make call the mark of a button: required there and refused on fields,
    // which have check instead.
    if (item.kind == ItemKind::button && item.call.empty()) {
      return error(line, object, "a button needs call = \"<callback>\"");
    }
    if (item.kind != ItemKind::button && !item.call.empty()) {
      return error(line, object, "only buttons have call; a field check is check = \"...\"");
    }
    if (item.kind == ItemKind::choice) {
      if (const toml::node* choices = table.get("choices")) {
        const toml::array* list = choices->as_array();
        // Having both sources would leave open which one counts, so a choices list beside a list
        // name is refused.
        if (list == nullptr || !item.list.empty()) {
          return error(line, object, "a choice field has either list or choices = [texts]");
        }
        std::vector<std::string> lines;
        for (const toml::node& choice : *list) {
          const auto* text = choice.as_string();
          if (text == nullptr) return error(line_of(choice), object, "choices are texts");
          std::string bytes;
          // Converted before parsing, so the choice items are built from code page 437 bytes,
          // ready for the screen. The line passed is that of the single choice.
          if (!to_cp437(text->get(), bytes, line_of(choice), object)) return false;
          lines.push_back(bytes);
        }
        item.choices = parse_choice_items(lines);
      }
      // Also catches choices = [], which would leave the field with nothing to choose from.
      if (item.list.empty() && item.choices.empty()) {
        return error(line, object, "a choice field needs list = \"<list>\" or choices = [texts]");
      }
    } else if (!item.list.empty() || table.contains("choices")) {
      return error(line, object, "only choice fields have a list");
    }
    // The key table checks each bound alone, so min = 10 with max = 5 gets past it and must be
    // caught here. Giving just one bound compares it with the default of the other.
    if (item.minimum > item.maximum) return error(line, object, "min is above max");

    if (!check_topic(item.help, line, object)) return false;
    // Joined now to what the load is checked against; what it lacks is joined at the fetch.
    if (!bind_item(bound, type, check_.text_file, check_.functions, where(line, object))) {
      return false;
    }
    // `item` refers into `bound`, so it must not be used after this move.
    form.items.push_back(std::move(bound));
    return true;
  }

  // The line of a multi-line string's first line of text: TOML drops a line end right after the
  // opening quotes, so the text then starts on the next line.
  int first_content_line(const toml::node& node) const {
    const int line = line_of(node);
    const auto column = static_cast<std::size_t>(node.source().begin.column);
    // Columns and lines count from 1. A place that does not fit the kept lines gives the node's
    // own line, so a message is still possible.
    if (line < 1 || static_cast<std::size_t>(line) > document_.size() || column < 1) return line;
    const std::string& source = document_[static_cast<std::size_t>(line - 1)];
    const std::size_t after_quotes = column - 1 + 3;
    // Fewer than three characters are left on the line, too few for opening triple quotes, so the
    // text is an ordinary one-line string.
    if (after_quotes > source.size()) return line;
    const bool opens_alone =
        source.compare(column - 1, 3, "'''") == 0 || source.compare(column - 1, 3, "\"\"\"") == 0;
    const bool rest_blank = source.find_first_not_of(" \t", after_quotes) == std::string::npos;
    return opens_alone && rest_blank ? line + 1 : line;
  }

  std::string file_;
  std::vector<std::string> document_;
  LoadCheck check_;
  // Fills up object by object. After a fault it goes away with the Loader, so the caller gets a
  // whole library or none.
  Library library_;
};

}  // namespace

Library* dl_open_text(std::string_view text, const char* file, const LoadCheck* check) noexcept {
  // The file name serves as the label in front of the message of a caught exception, and a null
  // name becomes an empty label.
  return without_exceptions(file != nullptr ? file : "", [&] {
    Loader loader(file != nullptr ? file : "", check);
    return loader.load(text);
  });
}

Library* dl_open(const char* file, const LoadCheck* check) noexcept {
  return without_exceptions(file != nullptr ? file : "", [&]() -> Library* {
    std::optional<std::string> bytes = read_file_bytes(file);
    if (!bytes) return fail(std::string(file != nullptr ? file : "") + ": cannot be read");
    // The text is passed as a view into `bytes`, which lives until the load has returned.
    return dl_open_text(*bytes, file, check);
  });
}

void dl_close(Library* library) {
  // Deleting a null pointer does nothing, so the result of a failed load may be passed here too.
  delete library;
}

}  // namespace kit
