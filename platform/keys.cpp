#include "platform/keys.h"

#include <array>
#include <cctype>

namespace platform {
namespace {

// Scan codes of the main block of a US PC keyboard, by unshifted and shifted character.
struct KeyCap {
  char plain;
  char shifted;
  std::uint8_t scan;
};

constexpr std::array<KeyCap, 47> kKeyCaps{{
    {'1', '!', 2},  {'2', '@', 3},   {'3', '#', 4},  {'4', '$', 5},  {'5', '%', 6},
    {'6', '^', 7},  {'7', '&', 8},   {'8', '*', 9},  {'9', '(', 10}, {'0', ')', 11},
    {'-', '_', 12}, {'=', '+', 13},  {'q', 'Q', 16}, {'w', 'W', 17}, {'e', 'E', 18},
    {'r', 'R', 19}, {'t', 'T', 20},  {'y', 'Y', 21}, {'u', 'U', 22}, {'i', 'I', 23},
    {'o', 'O', 24}, {'p', 'P', 25},  {'[', '{', 26}, {']', '}', 27}, {'a', 'A', 30},
    {'s', 'S', 31}, {'d', 'D', 32},  {'f', 'F', 33}, {'g', 'G', 34}, {'h', 'H', 35},
    {'j', 'J', 36}, {'k', 'K', 37},  {'l', 'L', 38}, {';', ':', 39}, {'\'', '"', 40},
    {'`', '~', 41}, {'\\', '|', 43}, {'z', 'Z', 44}, {'x', 'X', 45}, {'c', 'C', 46},
    {'v', 'V', 47}, {'b', 'B', 48},  {'n', 'N', 49}, {'m', 'M', 50}, {',', '<', 51},
    {'.', '>', 52}, {'/', '?', 53},
}};

}  // namespace

std::optional<Key> key_for_character(char c) {
  switch (c) {
    case ' ':
      return keys::kSpace;
    case '\r':
    case '\n':
      return keys::kEnter;
    case '\t':
      return keys::kTab;
    case '\b':
    case 127:
      return keys::kBackspace;
    case 27:
      return keys::kEsc;
    default:
      break;
  }
  for (const KeyCap& cap : kKeyCaps) {
    if (cap.plain == c || cap.shifted == c) {
      return Key{cap.scan, static_cast<std::uint8_t>(c)};
    }
  }
  return std::nullopt;
}

}  // namespace platform
