#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "kit/kit.h"
#include "kit/library.h"
#include "kit/memory_file.h"

namespace kit {

// A member of a data area as a field reaches it: where it starts, how wide it is, and how it is
// read and written.
struct ResolvedMember {
  std::size_t offset = 0;
  std::size_t width = 0;
  MemberKind kind = MemberKind::text;
};

// Finds "port_name" or "channels[3].tx_freq" in a data type; nothing when the type has no such
// member or the index is beyond the member's count.
std::optional<ResolvedMember> resolve_member(const DataType& type, std::string_view name);

// The callback of that name in a function list ending with {nullptr, nullptr}; nullptr when the
// list has none.
Callback find_callback(const FunctionEntry* functions, std::string_view name);

// The data type of that name in a list ending with nullptr.
const DataType* find_data_type(const DataType* const* types, std::string_view name);

// A field joined to its member: everything a running form needs to show and edit it.
struct BoundItem {
  ItemDef def;
  ResolvedMember member;
  Callback check = nullptr;
  Callback call = nullptr;
  std::vector<ChoiceItem> choices;  // of a choice field
};

// Joins an item to the data area's type, the choice lists and the function list, filling in the
// capacity and the width on the screen. Returns "" or what is wrong. A null data type, text file
// or function list leaves that part unchecked (the loader's partial check).
std::string bind_item(const ItemDef& item, const DataType* type, const MemoryFile* text_file,
                      const FunctionEntry* functions, BoundItem& bound);

}  // namespace kit
