#pragma once

#include "kit/kit.h"

namespace shell {

// Every data type that a form of the program's library may name, ending with nullptr: what the
// library is checked against when it is opened.
const kit::DataType* const* program_data_types();

}  // namespace shell
