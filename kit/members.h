#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "kit/kit.h"
#include "kit/library.h"
#include "kit/memory_file.h"

namespace kit {

// Finds "port_name" or "channels[3].tx_freq" in a data type; nothing when the type has no such
// member or the index is beyond the member's count.
std::optional<ResolvedMember> resolve_member(const DataType& type, std::string_view name);

// The callback of that name in a function list ending with {nullptr, nullptr}; nullptr when the
// list has none.
Callback find_callback(const FunctionEntry* functions, std::string_view name);

// The data type of that name in a list ending with nullptr.
const DataType* find_data_type(const DataType* const* types, std::string_view name);

// Joins an item to what is given, each part once: its callbacks to the function list, a choice
// field's list to the text file, and then the field to its member of the data type, filling in
// the capacity and the width on the screen. A null argument, or a part already joined, leaves
// that part as it is. Checks that the item stays on the screen. False on the first fault, with
// last_error() saying `where` and what is wrong.
bool bind_item(BoundItem& item, const DataType* type, const MemoryFile* text_file,
               const FunctionEntry* functions, const std::string& where);

}  // namespace kit
