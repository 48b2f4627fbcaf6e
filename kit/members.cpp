/*
 * Joins a described form item to the program's own tables: callback names to a function list, list
 * names to sections of the text file, and member names to byte offsets in the data area. Binding
 * an item can take several passes, as each table becomes available, and flags in the BoundItem
 * record which parts are done. Order matters within a pass, since a choice field takes its width
 * from its choices. Faults travel up as text, empty for success, until bind_item hands them to
 * fail().
 */
#include "kit/members.h"

#include <algorithm>
#include <charconv>

#include "kit/kit_state.h"

namespace kit {

namespace {

// Splits "channels[3].tx_freq" into the member's table name "channels[].tx_freq" and index 3.
struct IndexedName {
  std::string table_name;
  std::optional<std::size_t> index;
};

// A name without '[' passes through whole with no index. Nothing is returned for a missing ']',
// for empty brackets, for an index that is no plain number, or for a second '['.
std::optional<IndexedName> split_index(std::string_view name) {
  const std::size_t open = name.find('[');
  if (open == std::string_view::npos) return IndexedName{std::string(name), std::nullopt};
  const std::size_t close = name.find(']', open);
  if (close == std::string_view::npos || close == open + 1) return std::nullopt;
  std::size_t index = 0;
  const char* first = name.data() + open + 1;
  const char* last = name.data() + close;
  // Parsing must succeed and end exactly at the ']', so "[3x]" is refused, as is a number too
  // large for size_t.
  auto [end, error] = std::from_chars(first, last, index);
  if (error != std::errc() || end != last) return std::nullopt;
  // In "channels[3].tx_freq" the brackets are at 8 and 10, so "channels[" is kept and "].tx_freq"
  // appended.
  std::string table_name(name.substr(0, open + 1));
  table_name += name.substr(close);
  // The search starts just past the "[]" made above, so "a[1].b[2]", now "a[].b[2]", is refused.
  if (table_name.find('[', open + 2) != std::string::npos) return std::nullopt;  // one level only
  return IndexedName{table_name, index};
}

// One byte of the member is kept for the terminator, so a 9-byte member takes 8 characters. The
// zero test comes first because width - 1 would wrap round in unsigned arithmetic.
bool fits(const std::string& text, std::size_t member_width) {
  return member_width > 0 && text.size() <= member_width - 1;
}

const char* kind_name(MemberKind kind) {
  switch (kind) {
    case MemberKind::text:
      return "text";
    case MemberKind::flag:
      return "flag";
    case MemberKind::int16:
      return "int16";
    case MemberKind::display:
      return "display";
  }
  return "?";
}

}  // namespace

std::optional<ResolvedMember> resolve_member(const DataType& type, std::string_view name) {
  std::optional<IndexedName> split = split_index(name);
  if (!split || type.members == nullptr) return std::nullopt;
  for (std::size_t i = 0; i < type.count; ++i) {
    const Member& member = type.members[i];
    if (member.name == nullptr || split->table_name != member.name) continue;
    const bool repeats = member.count > 0;
    // An index must be given exactly when the member repeats; a mismatch ends the search instead
    // of trying later rows.
    if (repeats != split->index.has_value()) return std::nullopt;
    std::size_t offset = member.offset;
    if (repeats) {
      // Indexes count from 0, so with a count of 4 the last one accepted is 3. With offset 10 and
      // stride 20, index 3 resolves to offset 70.
      if (*split->index >= member.count) return std::nullopt;
      offset += *split->index * member.stride;
    }
    return ResolvedMember{offset, member.width, member.kind};
  }
  return std::nullopt;
}

// The scan stops only at the entry with a null name, so a list without that end mark would be read
// past its end. An entry whose callback is null looks the same to the caller as a missing name.
Callback find_callback(const FunctionEntry* functions, std::string_view name) {
  if (functions == nullptr) return nullptr;
  for (const FunctionEntry* entry = functions; entry->name != nullptr; ++entry) {
    if (name == entry->name) return entry->callback;
  }
  return nullptr;
}

const DataType* find_data_type(const DataType* const* types, std::string_view name) {
  if (types == nullptr) return nullptr;
  for (const DataType* const* type = types; *type != nullptr; ++type) {
    if ((*type)->name != nullptr && name == (*type)->name) return *type;
  }
  return nullptr;
}

namespace {

// Joins a field to its member of the data type and sizes it; "" or what is wrong.
std::string bind_member(BoundItem& bound, const DataType& type) {
  // A reference, so the capacity and width filled in below are stored in the item itself.
  ItemDef& def = bound.def;
  std::optional<ResolvedMember> member = resolve_member(type, def.member);
  if (!member) return "unknown member \"" + def.member + "\" of data type \"" + type.name + "\"";
  bound.member = *member;
  const std::size_t width = member->width;

  auto wrong_kind = [&](const char* wanted) {
    return "member \"" + def.member + "\" is " + kind_name(member->kind) + ", the field wants " +
           wanted;
  };
  switch (def.kind) {
    case ItemKind::text: {
      if (member->kind != MemberKind::text) return wrong_kind("text");
      // A text member needs at least one character and its terminator, which also keeps `room` at
      // 1 or more.
      if (width < 2) return "member \"" + def.member + "\" holds no text";
      const int room = static_cast<int>(width - 1);
      // Zero capacity means as much as the member holds: a 9-byte member gives 8. A stated
      // capacity may be smaller, but a larger one is a fault.
      if (def.capacity == 0) def.capacity = room;
      if (def.capacity > room) {
        return "field holds " + std::to_string(def.capacity) + " characters but member \"" +
               def.member + "\" only " + std::to_string(room);
      }
      if (def.width == 0) def.width = def.capacity;
      break;
    }
    case ItemKind::flag:
      if (member->kind != MemberKind::flag || width != 1) return wrong_kind("flag");
      if (def.width == 0) def.width = def.flag_style == FlagStyle::on_off ? 3 : 1;
      break;
    case ItemKind::int16:
      if (member->kind != MemberKind::int16 || width != 2) return wrong_kind("int16");
      // Six characters hold "-32768", the longest int16 value.
      if (def.capacity == 0) def.capacity = 6;
      if (def.width == 0) def.width = def.capacity;
      break;
    case ItemKind::choice: {
      if (member->kind != MemberKind::text) return wrong_kind("text");
      std::size_t widest = 0;
      // Only the stored values must fit the member. The shown texts may be longer than it, as they
      // affect nothing but the width on the screen.
      for (const ChoiceItem& choice : bound.choices) {
        if (!fits(choice.value, width)) {
          return "choice \"" + choice.value + "\" is wider than member \"" + def.member + "\"";
        }
        widest = std::max(widest, choice.shown.size());
      }
      // Without a stated width the field is as wide as its widest shown text, or as the member's
      // text when no choice shows anything.
      if (def.width == 0) def.width = static_cast<int>(widest > 0 ? widest : width - 1);
      break;
    }
    case ItemKind::display:
      // A display field accepts a member of each kind and only needs a width: 3 for a flag, 6 for
      // an int16, otherwise the member's width less its terminator.
      if (def.width == 0) {
        def.width = member->kind == MemberKind::flag ? 3
                    : member->kind == MemberKind::int16
                        ? 6
                        : static_cast<int>(width > 0 ? width - 1 : 0);
      }
      break;
    case ItemKind::button:
      break;
  }
  return "";
}

// Joins the parts whose tables are given and returns "" or the first fault. A part is flagged only
// once it has wholly succeeded, so a later call tries a failed part again.
std::string bind_parts(BoundItem& bound, const DataType* type, const MemoryFile* text_file,
                       const FunctionEntry* functions) {
  ItemDef& def = bound.def;
  if (functions != nullptr && !bound.callbacks_bound) {
    // An empty name means the item has no such callback and is no fault; a name that is given must
    // be found.
    if (!def.check.empty() && (bound.check = find_callback(functions, def.check)) == nullptr) {
      return "unknown callback \"" + def.check + "\"";
    }
    if (!def.call.empty() && (bound.call = find_callback(functions, def.call)) == nullptr) {
      return "unknown callback \"" + def.call + "\"";
    }
    bound.callbacks_bound = true;
  }

  if (!bound.choices_bound) {
    // Items of other kinds have no choices to wait for, so they are flagged at once and the member
    // step below can go ahead.
    if (def.kind != ItemKind::choice) {
      bound.choices_bound = true;
    } else if (def.list.empty()) {
      bound.choices = def.choices;
      bound.choices_bound = true;
    } else if (text_file != nullptr) {
      std::optional<std::vector<std::string>> lines = section_lines(*text_file, def.list);
      if (!lines) return "unknown list \"" + def.list + "\"";
      bound.choices = parse_choice_items(*lines);
      if (bound.choices.empty()) return "list \"" + def.list + "\" has no items";
      bound.choices_bound = true;
    }
  }

  if (def.kind == ItemKind::button) {
    // A button is as wide as its label and has no member, so it counts as bound even without a
    // data type.
    def.width = static_cast<int>(def.label.size());
    bound.member_bound = true;
  } else if (type != nullptr && !bound.member_bound && bound.choices_bound) {
    // A choice field is sized by its choices, so it waits for them.
    std::string fault = bind_member(bound, *type);
    if (!fault.empty()) return fault;
    bound.member_bound = true;
  }

  const Position at = def.at;
  // The right edge is inclusive: column 70 with width 10 ends at column 79. This runs on each pass
  // that gets this far, with the width known by then.
  if (!Extent{at.row, at.col, at.row, at.col + def.width - 1}.on_screen()) return kRunsPastScreen;
  return "";
}

}  // namespace

// Parts joined before a fault stay joined.
bool bind_item(BoundItem& item, const DataType* type, const MemoryFile* text_file,
               const FunctionEntry* functions, const std::string& where) {
  const std::string fault = bind_parts(item, type, text_file, functions);
  if (fault.empty()) return true;
  fail(where + fault);
  return false;
}

}  // namespace kit
