/*
 * Checks the conversion between UTF-8 and code page 437 in both directions. The first test covers
 * the decoder that reads a single character; the others cover whole texts, with the place and kind
 * of failure, and the way back from bytes to glyphs.
 */
#include "platform/utf8_cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Cp437Text;
using platform::Utf8Character;
using Status = Utf8Character::Status;

Utf8Character decode(const std::string& bytes) {
  return platform::decode_utf8(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Incomplete means that more bytes could still finish the character; broken means that none could.
// The length of a broken one stops before the byte that does not fit, so in C3 41 it is 1 and the
// A can be read next.
TEST(Utf8, ReadsOneCharacterAndTellsBrokenFromUnfinished) {
  struct Case {
    const char* bytes;
    Status status;
    std::size_t length;
    char32_t code_point;
  };
  const Case cases[] = {
      {"A", Status::character, 1, U'A'},
      {"\xc3\xa9z", Status::character, 2, U'é'},
      {"\xe2\x95\x94", Status::character, 3, U'╔'},
      {"\xf0\x9f\x98\x80", Status::character, 4, 0x1F600},
      {"\xe2\x95", Status::incomplete, 2, 0},
      {"\xc3", Status::incomplete, 1, 0},
      {"\xc3\x41", Status::broken, 1, 0},      // the second byte is no continuation byte
      {"\xe2\x95\x41", Status::broken, 2, 0},  // nor the third
      {"\x80", Status::broken, 1, 0},          // a continuation byte cannot lead
      {"\xc0\x80", Status::broken, 1, 0},      // a lead that only writes ASCII the long way
      {"\xf5\x80\x80\x80", Status::broken, 1, 0},
  };
  for (const Case& c : cases) {
    const Utf8Character character = decode(c.bytes);
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(character.status, c.status);
    EXPECT_EQ(character.length, c.length);
    // Without a whole character there is no code point to compare; the 0 in those rows is a
    // filler.
    if (c.status == Status::character) {
      EXPECT_EQ(character.code_point, c.code_point);
    }
  }
}

TEST(Utf8, ATextBecomesCodePage437OrSaysWhereItCannot) {
  const Cp437Text box = platform::utf8_to_cp437("╔═╗ ok ░é");
  EXPECT_EQ(box.status, Cp437Text::Status::ok);
  EXPECT_EQ(box.bytes, "\xc9\xcd\xbb ok \xb0\x82");

  const Cp437Text euro = platform::utf8_to_cp437("ab€");
  EXPECT_EQ(euro.status, Cp437Text::Status::no_glyph);
  // The offset counts bytes, and points at the start of the character that failed.
  EXPECT_EQ(euro.offset, 2u);
  EXPECT_EQ(euro.code_point, 0x20ACu);
  // Byte 9 of the code page is a glyph of its own here, so a tab has nothing to become.
  EXPECT_EQ(platform::utf8_to_cp437("a\tb").status, Cp437Text::Status::no_glyph);

  const Cp437Text broken = platform::utf8_to_cp437("ab\xc3\x41");
  EXPECT_EQ(broken.status, Cp437Text::Status::broken);
  EXPECT_EQ(broken.offset, 2u);
  // A text is complete when it is passed in, so a character cut short at its end is broken, not
  // incomplete.
  EXPECT_EQ(platform::utf8_to_cp437("ab\xe2\x95").status, Cp437Text::Status::broken);
}

TEST(Utf8, CodePage437BytesBecomeTheirGlyphsAndComeBack) {
  EXPECT_EQ(platform::cp437_to_utf8("\xc9\xcd\xbb ok \xb0\x82\x01"), "╔═╗ ok ░é☺");
  // The explicit length keeps the leading NUL from ending the string. Both bytes show as blanks,
  // and the loop below leaves them out.
  EXPECT_EQ(platform::cp437_to_utf8(std::string("\0\xff", 2)), "  ");
  for (int c = 1; c < 255; ++c) {
    const std::string byte(1, static_cast<char>(c));
    // Coming back unchanged also proves that no two bytes from 1 to 254 share a glyph.
    EXPECT_EQ(platform::utf8_to_cp437(platform::cp437_to_utf8(byte)).bytes, byte) << c;
  }
}

}  // namespace
