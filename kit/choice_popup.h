#pragma once

#include <vector>

#include "kit/library.h"
#include "kit/memory_file.h"

namespace kit {

// Pops up a choice list under a field: Up, Down, Home and End move, a letter moves to the next
// item it selects, Enter or a click chooses, Esc leaves the choice as it was. Returns the index
// chosen, or -1.
int choose_from_list(const std::vector<ChoiceItem>& items, int selected, Position field,
                     std::uint8_t attribute, std::uint8_t current_attribute);

}  // namespace kit
