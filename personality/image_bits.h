#pragma once

// The parts of a radio image that every codec shares: the six channel bytes, the per-channel
// bitmaps and the fixed offsets.
//
// Channel c (i = c - 1) is the bytes b0..b5 at 6 * i:
//   b0  receive N bits 8..1
//   b1  bit 7 receive N bit 0; bits 6..0 receive A ('S'+'W': bit 6 N bit 10, bits 5..0 A)
//   b2  the same for transmit
//   b3  bit 7 receive N bit 9; bits 6..0 receive VT code
//   b4  bit 7 transmit N bit 9; bits 6..0 transmit VT code
//   b5  transmit N bits 8..1

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "personality/radio_model.h"
#include "personality/text_field.h"

namespace personality::image {

inline constexpr std::size_t kChannelBytes = 6;
inline constexpr std::size_t kCheckBytes = 96;  // one per channel, channel pairs swapped

// Bitmap pairs: channels 1..8 in the second byte, 9..16 in the first, lowest bit first.
inline constexpr std::size_t kSFlagBits = 112;
inline constexpr std::size_t kRxIBits = 134;
inline constexpr std::size_t kTxIBits = 136;
inline constexpr std::size_t kLFlagBits = 140;
inline constexpr std::size_t kCFlagBits = 142;  // 'S'+'W' only
inline constexpr std::size_t kStepBits = 144;   // 'S'+'W' only: 1 = 6.25 kHz

// A synthesizer setting: divider N and swallow count A.
struct Divider {
  std::int64_t n = 0;
  std::int64_t a = 0;
};

enum class Direction { receive, transmit };

Divider divider_of(std::span<const std::uint8_t> channel, Direction direction,
                   const RadioModel& model);
void store_divider(std::span<std::uint8_t> channel, Direction direction, Divider divider,
                   const RadioModel& model);

bool bitmap_bit(std::span<const std::uint8_t> image, std::size_t pair, int channel_index);
void set_bitmap_bit(std::span<std::uint8_t> image, std::size_t pair, int channel_index, bool on);

constexpr bool bit(std::uint8_t byte, int number) {
  return ((byte >> number) & 1) != 0;
}

// Truncation toward zero, as a C cast does, but defined for every input: what no integer can
// hold gives 0 (not finite) or the nearest bound.
std::int64_t truncate(double x);

constexpr std::uint8_t low_byte(std::int64_t value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}

// The personality's member that an option field carries.
inline std::uint8_t* member_bytes(Personality& p, const PersonalityMember& member) {
  return reinterpret_cast<std::uint8_t*>(&p) + member.offset;
}
inline const std::uint8_t* member_bytes(const Personality& p, const PersonalityMember& member) {
  return reinterpret_cast<const std::uint8_t*>(&p) + member.offset;
}
// A text member up to its first NUL, or its whole width when it holds none.
std::string_view member_text(const Personality& p, const PersonalityMember& member);
// Puts `text` into a text member, cut to its width less one, the rest zero-filled.
void set_member_text(Personality& p, const PersonalityMember& member, std::string_view text);
// A text member as a field of its width.
inline char* member_field(Personality& p, const PersonalityMember& member) {
  return reinterpret_cast<char*>(member_bytes(p, member));
}

}  // namespace personality::image
