#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// A key as the PC keyboard BIOS gives it: scan code and character (0 for keys without one).
struct Key {
  std::uint8_t scan = 0;
  std::uint8_t character = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

namespace scan {
constexpr std::uint8_t kEsc = 1;
constexpr std::uint8_t kBackspace = 14;
constexpr std::uint8_t kTab = 15;
constexpr std::uint8_t kEnter = 28;
constexpr std::uint8_t kBackquote = 41;  // the key left of 1; cancels wherever Esc does
constexpr std::uint8_t kSpace = 57;
constexpr std::uint8_t kF1 = 59;
constexpr std::uint8_t kF10 = 68;
constexpr std::uint8_t kHome = 71;
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kPgUp = 73;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kEnd = 79;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kPgDn = 81;
constexpr std::uint8_t kIns = 82;
constexpr std::uint8_t kDel = 83;
}  // namespace scan

// Ready-made keys for the keys without a printable character.
namespace keys {
constexpr Key kEsc{scan::kEsc, 27};
constexpr Key kEnter{scan::kEnter, 13};
constexpr Key kBackspace{scan::kBackspace, 8};
constexpr Key kTab{scan::kTab, 9};
constexpr Key kShiftTab{scan::kTab, 0};
constexpr Key kSpace{scan::kSpace, ' '};
constexpr Key kShiftSpace{scan::kSpace, 0};  // told from Space as Shift+Tab is from Tab
constexpr Key kHome{scan::kHome, 0};
constexpr Key kUp{scan::kUp, 0};
constexpr Key kPgUp{scan::kPgUp, 0};
constexpr Key kLeft{scan::kLeft, 0};
constexpr Key kRight{scan::kRight, 0};
constexpr Key kEnd{scan::kEnd, 0};
constexpr Key kDown{scan::kDown, 0};
constexpr Key kPgDn{scan::kPgDn, 0};
constexpr Key kIns{scan::kIns, 0};
constexpr Key kDel{scan::kDel, 0};
constexpr Key function_key(int n) {
  return Key{static_cast<std::uint8_t>(scan::kF1 + n - 1), 0};
}
}  // namespace keys

// The key that types an ASCII character on a US PC keyboard (letters of either case, digits,
// punctuation, space, Enter, Tab, Backspace, Esc); nothing for other characters.
std::optional<Key> key_for_character(char c);

}  // namespace platform
