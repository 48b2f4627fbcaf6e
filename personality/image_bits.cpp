#include "personality/image_bits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace personality::image {
namespace {

// Where a direction keeps its bytes: N bits 8..1, N bit 0 with A, N bit 9 with the VT code.
struct DirectionBytes {
  std::size_t n_high;
  std::size_t n_low_and_a;
  std::size_t n_bit_9;
};

constexpr DirectionBytes bytes_of(Direction direction) {
  return direction == Direction::receive ? DirectionBytes{0, 1, 3} : DirectionBytes{5, 2, 4};
}

}  // namespace

Divider divider_of(std::span<const std::uint8_t> channel, Direction direction,
                   const RadioModel& model) {
  const DirectionBytes at = bytes_of(direction);
  const std::uint8_t low_and_a = channel[at.n_low_and_a];
  Divider divider;
  divider.n = (channel[at.n_high] << 1) | (low_and_a >> 7) | ((channel[at.n_bit_9] >> 7) << 9);
  if (model.n_bits == 11) divider.n |= ((low_and_a >> 6) & 1) << 10;
  divider.a = low_and_a & ((1 << model.a_bits) - 1);
  return divider;
}

void store_divider(std::span<std::uint8_t> channel, Direction direction, Divider divider,
                   const RadioModel& model) {
  const DirectionBytes at = bytes_of(direction);
  channel[at.n_high] = static_cast<std::uint8_t>((divider.n >> 1) & 0xFF);
  std::uint8_t low_and_a =
      static_cast<std::uint8_t>(((divider.n & 1) << 7) | (divider.a & ((1 << model.a_bits) - 1)));
  if (model.n_bits == 11) low_and_a |= static_cast<std::uint8_t>(((divider.n >> 10) & 1) << 6);
  channel[at.n_low_and_a] = low_and_a;
  channel[at.n_bit_9] =
      static_cast<std::uint8_t>((channel[at.n_bit_9] & 0x7F) | (((divider.n >> 9) & 1) << 7));
}

bool bitmap_bit(std::span<const std::uint8_t> image, std::size_t pair, int channel_index) {
  const std::size_t byte = channel_index < 8 ? pair + 1 : pair;
  return bit(image[byte], channel_index % 8);
}

void set_bitmap_bit(std::span<std::uint8_t> image, std::size_t pair, int channel_index, bool on) {
  const std::size_t byte = channel_index < 8 ? pair + 1 : pair;
  const auto mask = static_cast<std::uint8_t>(1u << (channel_index % 8));
  image[byte] = static_cast<std::uint8_t>(on ? (image[byte] | mask) : (image[byte] & ~mask));
}

std::int64_t truncate(double x) {
  constexpr double kBound = 1e15;
  if (!std::isfinite(x)) return 0;
  return static_cast<std::int64_t>(std::clamp(x, -kBound, kBound));
}

std::string_view member_text(const Personality& p, const PersonalityMember& member) {
  const char* field = reinterpret_cast<const char*>(member_bytes(p, member));
  return std::string_view(field, strnlen(field, member.width));
}

void set_member_text(Personality& p, const PersonalityMember& member, std::string_view text) {
  char* field = reinterpret_cast<char*>(member_bytes(p, member));
  const std::size_t length = std::min(text.size(), member.width - 1);
  std::memcpy(field, text.data(), length);
  std::memset(field + length, 0, member.width - length);
}

}  // namespace personality::image
