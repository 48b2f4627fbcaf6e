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

#include "personality/radio_image.h"

namespace personality::image {

inline constexpr std::size_t kChannelBytes = 6;
inline constexpr std::size_t kCheckBytes = 96;  // one per channel, channel pairs swapped
inline constexpr std::size_t kMaxImageSize = 160;

// Bitmap pairs: channels 1..8 in the second byte, 9..16 in the first, lowest bit first.
inline constexpr std::size_t kSFlagBits = 112;
inline constexpr std::size_t kRxIBits = 134;
inline constexpr std::size_t kTxIBits = 136;
inline constexpr std::size_t kLFlagBits = 140;
inline constexpr std::size_t kCFlagBits = 142;  // 'S'+'W' only
inline constexpr std::size_t kStepBits = 144;   // 'S'+'W' only: 1 = 6.25 kHz

// 'S': where the five characters of the Tone A and Tone B texts lie, word-swapped as the radio
// keeps them.
inline constexpr std::size_t kToneATextBytes[5] = {151, 150, 153, 152, 154};
inline constexpr std::size_t kToneBTextBytes[5] = {155, 157, 156, 159, 158};

// A synthesizer setting: divider N and swallow count A.
struct Divider {
  std::int64_t n = 0;
  std::int64_t a = 0;
};

enum class Direction { receive, transmit };

Divider divider_of(std::span<const std::uint8_t> channel, Direction direction,
                   const ModelConstants& model);
void store_divider(std::span<std::uint8_t> channel, Direction direction, Divider divider,
                   const ModelConstants& model);

bool bitmap_bit(std::span<const std::uint8_t> image, std::size_t pair, int channel_index);
void set_bitmap_bit(std::span<std::uint8_t> image, std::size_t pair, int channel_index, bool on);

constexpr bool bit(std::uint8_t byte, int number) {
  return ((byte >> number) & 1) != 0;
}

}  // namespace personality::image
