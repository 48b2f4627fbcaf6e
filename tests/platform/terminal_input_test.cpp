/*
 * Checks the decoding of raw terminal bytes into keys and mouse reports, and the mouse state built
 * from those reports. decode_input looks at the start of the bytes and returns one item with its
 * kind and the length it used, so a caller can drop that much and go on. Its flag tells whether
 * more bytes may come, which decides if an unfinished sequence waits or is settled now.
 * apply_mouse_report then folds each report into the previous state. The tests are mostly tables
 * of byte strings with the result expected.
 */
#include "platform/terminal_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using Kind = DecodedInput::Kind;
using Action = MouseReport::Action;

// more_may_come is true by default, as while a terminal may still be sending; pass false for the
// moment it has fallen silent.
DecodedInput decode(const std::string& bytes, bool more_may_come = true) {
  std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  return decode_input(data, more_may_come);
}

// The bytes end at the first NUL, so a key that sends a zero byte cannot be listed in this form.
// In a Key the scan code comes first, then the character, which is 0 for keys such as Alt+X.
struct KeyCase {
  const char* bytes;
  Key key;
};

// Every key the program relies on, in the forms terminals send it.
const KeyCase kKeyCases[] = {
    {"\x1b", keys::kEsc},  // lone, once the terminal falls silent
    {"\x08", keys::kBackspace},
    {"\x7f", keys::kBackspace},
    {"\t", keys::kTab},
    {"\x1b[Z", keys::kShiftTab},
    {"\r", keys::kEnter},
    {"\n", keys::kEnter},
    {"\x1bOM", keys::kEnter},  // keypad Enter
    {"`", Key{41, '`'}},
    {"~", Key{41, '~'}},
    {" ", keys::kSpace},
    {"a", Key{30, 'a'}},
    {"A", Key{30, 'A'}},
    {"q", Key{16, 'q'}},
    {"P", Key{25, 'P'}},
    {"l", Key{38, 'l'}},
    {"z", Key{44, 'z'}},
    {"M", Key{50, 'M'}},
    {"1", Key{2, '1'}},
    {"0", Key{11, '0'}},
    {"\x1bOP", keys::function_key(1)},
    {"\x1bOQ", keys::function_key(2)},
    {"\x1bOR", keys::function_key(3)},
    {"\x1bOS", keys::function_key(4)},
    {"\x1b[11~", keys::function_key(1)},
    {"\x1b[12~", keys::function_key(2)},
    {"\x1b[13~", keys::function_key(3)},
    {"\x1b[14~", keys::function_key(4)},
    {"\x1b[15~", keys::function_key(5)},
    {"\x1b[17~", keys::function_key(6)},
    {"\x1b[18~", keys::function_key(7)},
    {"\x1b[19~", keys::function_key(8)},
    {"\x1b[20~", keys::function_key(9)},
    {"\x1b[21~", keys::function_key(10)},
    {"\x1b[1;2P", keys::function_key(1)},  // with Shift: the plain key
    {"\x1b[15;5~", keys::function_key(5)},
    {"\x1b[[A", keys::function_key(1)},  // Linux console
    {"\x1b[[E", keys::function_key(5)},
    {"\x1b[H", keys::kHome},
    {"\x1bOH", keys::kHome},
    {"\x1b[1~", keys::kHome},
    {"\x1b[7~", keys::kHome},
    {"\x1b[F", keys::kEnd},
    {"\x1bOF", keys::kEnd},
    {"\x1b[4~", keys::kEnd},
    {"\x1b[8~", keys::kEnd},
    {"\x1b[A", keys::kUp},
    {"\x1bOA", keys::kUp},
    {"\x1b[1;5A", keys::kUp},
    {"\x1b[B", keys::kDown},
    {"\x1bOB", keys::kDown},
    {"\x1b[C", keys::kRight},
    {"\x1bOC", keys::kRight},
    {"\x1b[D", keys::kLeft},
    {"\x1bOD", keys::kLeft},
    {"\x1b[5~", keys::kPgUp},
    {"\x1b[6~", keys::kPgDn},
    {"\x1b[2~", keys::kIns},
    {"\x1b[3~", keys::kDel},
    {"\x01", Key{30, 1}},           // Ctrl+A
    {"\x1a", Key{44, 26}},          // Ctrl+Z
    {"\x1bx", Key{45, 0}},          // Alt+X
    {"\xc3\xa9", Key{0, 130}},      // é
    {"\xe2\x96\x91", Key{0, 176}},  // ░
};

TEST(TerminalInput, EveryKeyDecodesToItsScanCodeAndCharacter) {
  for (const KeyCase& c : kKeyCases) {
    const std::string bytes = c.bytes;
    // A lone Esc is the one row that is also the start of other rows, so it decodes to a key only
    // when nothing more may come.
    const DecodedInput decoded = decode(bytes, bytes == "\x1b" ? false : true);
    EXPECT_EQ(decoded.kind, Kind::key) << testing::PrintToString(bytes);
    EXPECT_EQ(decoded.key, c.key) << testing::PrintToString(bytes) << " gave scan "
                                  << int(decoded.key.scan) << " char "
                                  << int(decoded.key.character);
    // A shorter length would leave the tail of the sequence to be read as typed characters.
    EXPECT_EQ(decoded.length, bytes.size()) << testing::PrintToString(bytes);
  }
}

TEST(TerminalInput, OnlyTheFirstKeyIsTaken) {
  const DecodedInput decoded = decode("\x1b[Aab");
  EXPECT_EQ(decoded.key, keys::kUp);
  EXPECT_EQ(decoded.length, 3u);
  // The second Esc cannot continue the first, so the first is a key at once, even though more
  // bytes may come.
  EXPECT_EQ(decode("\x1b\x1b[A").length, 1u);  // Esc, then Up
}

TEST(TerminalInput, UnfinishedSequencesWaitForMoreBytes) {
  // Each of these is a proper beginning: the X10 mouse form, for one, needs three bytes after its
  // M and has one here, and the last entry is two bytes of a three-byte UTF-8 character.
  for (const char* bytes : {"\x1b", "\x1b[", "\x1bO", "\x1b[1", "\x1b[15;", "\x1b[<0;10", "\x1b[M!",
                            "\x1b[[", "\xe2\x96"}) {
    EXPECT_EQ(decode(bytes).kind, Kind::incomplete) << testing::PrintToString(std::string(bytes));
  }
}

TEST(TerminalInput, WhenTheTerminalFallsSilent) {
  struct Case {
    const char* bytes;
    Kind kind;
    Key key;
    std::size_t length;
  };
  // Esc and one more character can still be read as Alt with that key. Anything longer has no such
  // reading, so it is dropped whole.
  const Case cases[] = {
      {"\x1b", Kind::key, keys::kEsc, 1},  {"\x1b[", Kind::key, Key{26, 0}, 2},  // Alt+[
      {"\x1bO", Kind::key, Key{24, 0}, 2},                                       // Alt+O
      {"\x1b[1;", Kind::ignored, {}, 4},   {"\xe2\x96", Kind::ignored, {}, 2},
  };
  for (const Case& c : cases) {
    const DecodedInput decoded = decode(c.bytes, false);
    EXPECT_EQ(decoded.kind, c.kind) << testing::PrintToString(std::string(c.bytes));
    // The length is checked for dropped input too: with a length of 0 a caller would meet the same
    // bytes for ever.
    EXPECT_EQ(decoded.length, c.length) << testing::PrintToString(std::string(c.bytes));
    // The key has a meaning for Kind::key alone.
    if (c.kind == Kind::key) {
      EXPECT_EQ(decoded.key, c.key);
    }
  }
}

TEST(TerminalInput, SequencesWithoutAPcKeyAreDropped) {
  // Among them are the start of a bracketed paste, F11, a device attributes reply, a focus report,
  // a character that code page 437 lacks and a byte that is never valid in UTF-8. Each must go in
  // one piece, or its rest would appear as typed text.
  for (const char* bytes : {"\x1b[200~", "\x1b[23~", "\x1b[?1;2c", "\x1b[I", "\x1bOx", "\x1b[[Z",
                            "\xe4\xb8\x80", "\xff"}) {
    const std::string text = bytes;
    const DecodedInput decoded = decode(text);
    EXPECT_EQ(decoded.kind, Kind::ignored) << testing::PrintToString(text);
    EXPECT_EQ(decoded.length, text.size()) << testing::PrintToString(text);
  }
  // A stray byte inside a sequence ends it; the byte is decoded on its own.
  EXPECT_EQ(decode("\x1b[1\x07").length, 3u);
}

// The report holds action, button, row and column, with row and column counted from 0. The
// terminal sends the column first and counts from 1, so 11;5 becomes 4, 10.
struct MouseCase {
  const char* bytes;
  MouseReport report;
};

TEST(TerminalInput, MouseReports) {
  // In the button number, 0, 1 and 2 are left, middle and right, 3 is none, 16 adds Ctrl, 32 marks
  // motion and 64 the wheel. The X10 form sends each number as one character, 32 higher: in C+&
  // the C is 67 - 32 = 35, motion without a button, + is column 11 and & is row 6. Its release
  // names no button, hence release_all.
  const MouseCase cases[] = {
      {"\x1b[<0;11;5M", {Action::press, kMouseLeft, 4, 10}},
      {"\x1b[<0;11;5m", {Action::release, kMouseLeft, 4, 10}},
      {"\x1b[<2;1;1M", {Action::press, kMouseRight, 0, 0}},
      {"\x1b[<1;80;25M", {Action::press, kMouseMiddle, 24, 79}},
      {"\x1b[<32;21;6M", {Action::motion, kMouseLeft, 5, 20}},
      {"\x1b[<35;21;6M", {Action::motion, 0, 5, 20}},
      {"\x1b[<64;3;4M", {Action::wheel, 0, 3, 2}},
      {"\x1b[<16;11;5M", {Action::press, kMouseLeft, 4, 10}},  // with Ctrl
      {"\x1b[M !!", {Action::press, kMouseLeft, 0, 0}},        // X10 form
      {"\x1b[M\"+&", {Action::press, kMouseRight, 5, 10}},
      {"\x1b[M#+&", {Action::release_all, 0, 5, 10}},
      {"\x1b[MC+&", {Action::motion, 0, 5, 10}},
  };
  for (const MouseCase& c : cases) {
    const std::string bytes = c.bytes;
    const DecodedInput decoded = decode(bytes);
    EXPECT_EQ(decoded.kind, Kind::mouse) << testing::PrintToString(bytes);
    EXPECT_EQ(decoded.mouse, c.report) << testing::PrintToString(bytes);
    EXPECT_EQ(decoded.length, bytes.size()) << testing::PrintToString(bytes);
  }
}

TEST(TerminalInput, MouseStateFollowsPressesAndReleases) {
  MouseState state;
  // Positions are in pixels of 8 by 8 cells, x first: row 4, column 10 gives x 80 and y 32.
  state = apply_mouse_report(state, {Action::press, kMouseLeft, 4, 10});
  EXPECT_EQ(state, (MouseState{80, 32, kMouseLeft}));
  state = apply_mouse_report(state, {Action::press, kMouseRight, 4, 11});
  EXPECT_EQ(state, (MouseState{88, 32, kMouseLeft | kMouseRight}));
  // Motion names one button, yet the right one, pressed earlier, stays held as well.
  state = apply_mouse_report(state, {Action::motion, kMouseLeft, 6, 12});
  EXPECT_EQ(state, (MouseState{96, 48, kMouseLeft | kMouseRight}));
  state = apply_mouse_report(state, {Action::release, kMouseLeft, 6, 12});
  EXPECT_EQ(state.buttons, kMouseRight);
  // The wheel moves the position to its row, 7 * 8 = 56, and leaves the buttons alone.
  state = apply_mouse_report(state, {Action::wheel, 0, 7, 12});
  EXPECT_EQ(state, (MouseState{96, 56, kMouseRight}));
  state = apply_mouse_report(state, {Action::release_all, 0, 7, 12});
  EXPECT_EQ(state.buttons, 0u);
  state = apply_mouse_report(state, {Action::press, kMouseMiddle, 7, 12});
  // Motion with no button held mends a release that was missed.
  state = apply_mouse_report(state, {Action::motion, 0, 7, 13});
  EXPECT_EQ(state.buttons, 0u);
}

// Row 40 and column 120 are held at the last cell, 24 and 79, and negative ones at 0, so the state
// never points outside the 80 x 25 screen.
TEST(TerminalInput, MouseBeyondTheScreenStaysOnIt) {
  const MouseState state = apply_mouse_report({}, {Action::motion, 0, 40, 120});
  EXPECT_EQ(state, (MouseState{79 * 8, 24 * 8, 0}));
  EXPECT_EQ(apply_mouse_report({}, {Action::motion, 0, -1, -1}), (MouseState{0, 0, 0}));
}

}  // namespace
}  // namespace platform
