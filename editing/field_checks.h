#pragma once

// The checks of the personality's field tables bound to the editor's validators: each rule by
// the name under which the forms call it.

#include <span>

#include "personality/field_table.h"

namespace editing {

struct CheckBinding {
  personality::FieldCheck check;
  const char* form_check;  // the validator's name in the function list: "scan_wait_val"
};

// Every binding; a rule the forms call under two names (the transmit and the receive frequency)
// has a row for each.
std::span<const CheckBinding> check_bindings();

// Whether the forms' check `form_check` carries the rule `check`; a field without a rule has
// none.
bool carries(personality::FieldCheck check, const char* form_check);

}  // namespace editing
