#pragma once

// A number with its noun, for the messages that count: "1 column", "7 columns", "0 channels".

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline std::string counted(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

}  // namespace platform
