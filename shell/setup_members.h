#pragma once

#include "kit/kit.h"

namespace shell {

// The setup record's members, for the form "setup_screen".
const kit::DataType& setup_record_type();

}  // namespace shell
