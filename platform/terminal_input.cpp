#include "platform/terminal_input.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "platform/cp437.h"
#include "platform/utf8_cp437.h"
#include "platform/video_cells.h"

namespace platform {
namespace {

constexpr std::uint8_t kEscByte = 0x1B;

// ESC [ n ~ (xterm, rxvt, the Linux console, tmux, screen).
struct TildeKey {
  int number;
  Key key;
};
constexpr std::array<TildeKey, 18> kTildeKeys{{
    {1, keys::kHome},
    {2, keys::kIns},
    {3, keys::kDel},
    {4, keys::kEnd},
    {5, keys::kPgUp},
    {6, keys::kPgDn},
    {7, keys::kHome},  // rxvt
    {8, keys::kEnd},   // rxvt
    {11, keys::function_key(1)},
    {12, keys::function_key(2)},
    {13, keys::function_key(3)},
    {14, keys::function_key(4)},
    {15, keys::function_key(5)},
    {17, keys::function_key(6)},
    {18, keys::function_key(7)},
    {19, keys::function_key(8)},
    {20, keys::function_key(9)},
    {21, keys::function_key(10)},
}};

// The final letter of ESC [ ... x and of ESC O x (normal and application cursor modes).
struct LetterKey {
  char letter;
  Key key;
};
constexpr std::array<LetterKey, 11> kLetterKeys{{
    {'A', keys::kUp},
    {'B', keys::kDown},
    {'C', keys::kRight},
    {'D', keys::kLeft},
    {'H', keys::kHome},
    {'F', keys::kEnd},
    {'Z', keys::kShiftTab},
    {'P', keys::function_key(1)},
    {'Q', keys::function_key(2)},
    {'R', keys::function_key(3)},
    {'S', keys::function_key(4)},
}};

// ESC [ [ x: the Linux console's F1-F5.
constexpr std::string_view kLinuxFunctionLetters = "ABCDE";

// Ctrl with a letter gives the letter's key with the control character, as on the PC.
constexpr std::array<std::uint8_t, 26> kLetterScans{30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                    36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                    31, 20, 22, 47, 17, 45, 21, 44};

DecodedInput key_of(Key key, std::size_t length) {
  DecodedInput result;
  result.kind = DecodedInput::Kind::key;
  result.length = length;
  result.key = key;
  return result;
}

DecodedInput of_kind(DecodedInput::Kind kind, std::size_t length) {
  DecodedInput result;
  result.kind = kind;
  result.length = length;
  return result;
}

// The start of a sequence: incomplete while more bytes may come, else dropped.
DecodedInput unfinished(std::size_t length, bool more_may_come) {
  return of_kind(more_may_come ? DecodedInput::Kind::incomplete : DecodedInput::Kind::ignored,
                 length);
}

DecodedInput mouse_of(MouseReport report, std::size_t length) {
  DecodedInput result;
  result.kind = DecodedInput::Kind::mouse;
  result.length = length;
  result.mouse = report;
  return result;
}

std::optional<Key> letter_key(std::uint8_t letter) {
  for (const LetterKey& entry : kLetterKeys) {
    if (entry.letter == static_cast<char>(letter)) return entry.key;
  }
  return std::nullopt;
}

std::optional<Key> tilde_key(int number) {
  for (const TildeKey& entry : kTildeKeys) {
    if (entry.number == number) return entry.key;
  }
  return std::nullopt;
}

DecodedInput control_character(std::uint8_t byte) {
  switch (byte) {
    case 0:
      return key_of(Key{3, 0}, 1);  // Ctrl+2 / Ctrl+Space
    case 8:
    case 127:
      return key_of(keys::kBackspace, 1);
    case 9:
      return key_of(keys::kTab, 1);
    case 10:
    case 13:
      return key_of(keys::kEnter, 1);
    case 28:
      return key_of(Key{43, 28}, 1);  // Ctrl+Backslash
    case 29:
      return key_of(Key{27, 29}, 1);  // Ctrl+]
    case 30:
      return key_of(Key{7, 30}, 1);  // Ctrl+6
    case 31:
      return key_of(Key{12, 31}, 1);  // Ctrl+-
    default:
      break;
  }
  if (byte >= 1 && byte <= 26) return key_of(Key{kLetterScans[byte - 1u], byte}, 1);
  return of_kind(DecodedInput::Kind::ignored, 1);
}

// Numbers of a parameter string "1;5" or "<0;12;3"; missing numbers are 0.
std::array<int, 4> parameters_of(std::span<const std::uint8_t> text) {
  std::array<int, 4> numbers{};
  std::size_t index = 0;
  for (std::uint8_t c : text) {
    if (c == ';') {
      if (++index == numbers.size()) break;
    } else if (c >= '0' && c <= '9' && numbers[index] < 100000) {
      numbers[index] = numbers[index] * 10 + (c - '0');
    }
  }
  return numbers;
}

unsigned mouse_button_of(int code) {
  switch (code & 3) {
    case 0:
      return kMouseLeft;
    case 1:
      return kMouseMiddle;
    case 2:
      return kMouseRight;
    default:
      return 0;
  }
}

// The button code of both mouse forms: bits 0-1 the button (3 none), bit 5 motion, bit 6
// wheel; bits 2-4 are Shift, Alt and Ctrl, which the PC's mouse does not report.
MouseReport mouse_report_of(int code, bool released, int col, int row) {
  MouseReport report;
  report.col = col;
  report.row = row;
  report.button = mouse_button_of(code);
  if ((code & 64) != 0) {
    report.action = MouseReport::Action::wheel;
    report.button = 0;
  } else if ((code & 32) != 0) {
    report.action = MouseReport::Action::motion;
  } else if (released) {
    report.action = MouseReport::Action::release;
  } else if (report.button == 0) {
    report.action = MouseReport::Action::release_all;  // X10 form: "a button went up"
  } else {
    report.action = MouseReport::Action::press;
  }
  return report;
}

// ESC [ M b x y: each value plus 32, positions from 1.
DecodedInput x10_mouse(std::span<const std::uint8_t> bytes, bool more_may_come) {
  constexpr std::size_t kLength = 6;
  if (bytes.size() < kLength) return unfinished(bytes.size(), more_may_come);
  const int code = bytes[3] - 32;
  const int col = bytes[4] - 33;
  const int row = bytes[5] - 33;
  return mouse_of(mouse_report_of(code, false, col, row), kLength);
}

// ESC [ parameters final.
DecodedInput control_sequence(std::span<const std::uint8_t> bytes, bool more_may_come) {
  if (bytes.size() < 3) return unfinished(bytes.size(), more_may_come);
  if (bytes[2] == 'M') return x10_mouse(bytes, more_may_come);
  if (bytes[2] == '[') {
    if (bytes.size() < 4) return unfinished(bytes.size(), more_may_come);
    const std::size_t index = kLinuxFunctionLetters.find(static_cast<char>(bytes[3]));
    if (index == std::string_view::npos) return of_kind(DecodedInput::Kind::ignored, 4);
    return key_of(keys::function_key(static_cast<int>(index) + 1), 4);
  }
  std::size_t end = 2;
  while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
  if (end == bytes.size()) return unfinished(bytes.size(), more_may_come);
  const std::uint8_t final_byte = bytes[end];
  const std::size_t length = end + 1;
  if (final_byte < 0x40 || final_byte > 0x7E) {
    // Not a control sequence after all: drop what came before the stray byte.
    return of_kind(DecodedInput::Kind::ignored, end);
  }
  const std::span<const std::uint8_t> parameters = bytes.subspan(2, end - 2);
  const std::array<int, 4> numbers = parameters_of(parameters);
  if (!parameters.empty() && parameters[0] == '<') {
    if (final_byte != 'M' && final_byte != 'm') return of_kind(DecodedInput::Kind::ignored, length);
    return mouse_of(mouse_report_of(numbers[0], final_byte == 'm', numbers[1] - 1, numbers[2] - 1),
                    length);
  }
  if (final_byte == '~') {
    if (auto key = tilde_key(numbers[0])) return key_of(*key, length);
    return of_kind(DecodedInput::Kind::ignored, length);
  }
  if (parameters.empty() || parameters[0] != '?') {
    if (auto key = letter_key(final_byte)) return key_of(*key, length);
  }
  return of_kind(DecodedInput::Kind::ignored, length);
}

// ESC O x, with modifier digits before x on some terminals.
DecodedInput single_shift(std::span<const std::uint8_t> bytes, bool more_may_come) {
  std::size_t end = 2;
  while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') ++end;
  if (end == bytes.size()) return unfinished(bytes.size(), more_may_come);
  const std::size_t length = end + 1;
  if (bytes[end] == 'M') return key_of(keys::kEnter, length);  // the keypad's Enter
  if (auto key = letter_key(bytes[end]); key && *key != keys::kShiftTab) {
    return key_of(*key, length);
  }
  return of_kind(DecodedInput::Kind::ignored, length);
}

DecodedInput escape(std::span<const std::uint8_t> bytes, bool more_may_come) {
  if (bytes.size() == 1) {
    return more_may_come ? of_kind(DecodedInput::Kind::incomplete, 1) : key_of(keys::kEsc, 1);
  }
  const std::uint8_t second = bytes[1];
  if (bytes.size() == 2 && !more_may_come && (second == '[' || second == 'O')) {
    // The terminal fell silent after ESC [ or ESC O: the user typed Alt with that key.
    return key_of(Key{key_for_character(static_cast<char>(second))->scan, 0}, 2);
  }
  if (second == '[') return control_sequence(bytes, more_may_come);
  if (second == 'O') return single_shift(bytes, more_may_come);
  if (second >= 0x21 && second <= 0x7E) {
    // Alt with a key: the PC gives the key's scan code and no character.
    if (auto key = key_for_character(static_cast<char>(second)))
      return key_of(Key{key->scan, 0}, 2);
  }
  return key_of(keys::kEsc, 1);
}

DecodedInput utf8_character(std::span<const std::uint8_t> bytes, bool more_may_come) {
  const Utf8Character character = decode_utf8(bytes);
  switch (character.status) {
    case Utf8Character::Status::incomplete:
      return unfinished(character.length, more_may_come);
    case Utf8Character::Status::broken:
      return of_kind(DecodedInput::Kind::ignored, character.length);
    case Utf8Character::Status::character:
      break;
  }
  if (auto code = unicode_to_cp437(character.code_point))
    return key_of(Key{0, *code}, character.length);
  return of_kind(DecodedInput::Kind::ignored, character.length);
}

}  // namespace

DecodedInput decode_input(std::span<const std::uint8_t> bytes, bool more_may_come) {
  if (bytes.empty()) return DecodedInput{};
  const std::uint8_t first = bytes[0];
  if (first == kEscByte) return escape(bytes, more_may_come);
  if (first >= 0x80) return utf8_character(bytes, more_may_come);
  if (first < 0x20 || first == 127) return control_character(first);
  return key_of(*key_for_character(static_cast<char>(first)), 1);
}

MouseState apply_mouse_report(MouseState state, const MouseReport& report) {
  state.x = std::clamp(report.col, 0, kScreenCols - 1) * kMouseUnitsPerCell;
  state.y = std::clamp(report.row, 0, kScreenRows - 1) * kMouseUnitsPerCell;
  switch (report.action) {
    case MouseReport::Action::press:
      state.buttons |= report.button;
      break;
    case MouseReport::Action::release:
      state.buttons &= ~report.button;
      break;
    case MouseReport::Action::release_all:
      state.buttons = 0;
      break;
    case MouseReport::Action::motion:
      // Motion reports name the button held, if any; they mend a press or release missed.
      state.buttons = report.button == 0 ? 0u : (state.buttons | report.button);
      break;
    case MouseReport::Action::wheel:
      break;
  }
  return state;
}

}  // namespace platform
