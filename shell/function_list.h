#pragma once

#include <array>

#include "kit/kit.h"

namespace shell {

// Every callback that the form library can name, sorted by name in byte order (capitals first),
// ended by an all-zero entry.
inline constexpr std::size_t kCallbackCount = 42;
extern const std::array<kit::FunctionEntry, kCallbackCount + 1> function_list;

}  // namespace shell
