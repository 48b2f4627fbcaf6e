#pragma once

// The checks of the personality's field tables bound to the editor's validators: each rule by
// the name under which the forms call it.

#include "personality/field_table.h"

namespace editing {

// Whether the forms' check `form_check` carries the rule `check`; a field without a rule has
// none.
bool carries(personality::FieldCheck check, const char* form_check);

}  // namespace editing
