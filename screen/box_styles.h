#pragma once

#include <array>
#include <cstdint>

namespace screen {

// Frame characters of a box style, in code page 437.
struct BoxStyle {
  std::uint8_t horizontal;
  std::uint8_t vertical;
  std::uint8_t top_left;
  std::uint8_t top_right;
  std::uint8_t bottom_left;
  std::uint8_t bottom_right;
};

constexpr std::array<BoxStyle, 5> kBoxStyles{{
    {196, 179, 218, 191, 192, 217},  // 0 single
    {196, 186, 214, 183, 211, 189},  // 1 double sides
    {205, 179, 213, 184, 212, 190},  // 2 double top and bottom
    {205, 186, 201, 187, 200, 188},  // 3 double
    {32, 32, 32, 32, 32, 32},        // 4 blank border
}};

}  // namespace screen
