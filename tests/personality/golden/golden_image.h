#pragma once

// A golden image: a personality, the radio image it is programmed as, and the personality read
// back from that image, each byte of the image worked out by hand from the image layout and
// commented where it is written down (channels.h and one file per model).

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "personality/personality.h"
#include "personality/radio_model.h"
#include "personality/text_field.h"

// The byte tables keep one byte and its reason per line.
// clang-format off
namespace golden {

using personality::Personality;

using Bytes = std::vector<std::uint8_t>;

struct GoldenImage {
  const char* name;
  personality::ImageModel model;
  const char* band_split;
  // The personality programmed: on top of a new personality of the band (every channel
  // " NONE", C flags on, the option defaults).
  void (*programmed)(Personality& p);
  // The personality read back: on top of what every decoder writes (below).
  void (*read_back)(Personality& p);
  Bytes bytes;
  // The bytes no decoder looks at: check bytes, constants and bytes the radio does not use.
  std::vector<std::size_t> unread;
};

inline Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

inline std::vector<std::size_t> offsets(std::size_t first, std::size_t last) {
  std::vector<std::size_t> all;
  for (std::size_t o = first; o <= last; ++o) all.push_back(o);
  return all;
}

inline std::vector<std::size_t> join(std::initializer_list<std::vector<std::size_t>> parts) {
  std::vector<std::size_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The check bytes 96 to 111.
inline std::vector<std::size_t> check_bytes() {
  return offsets(96, 111);
}

// The tone code table the golden images are worked with: code 0 " NONE", 1 " 67.0", 2 " 71.9".
inline constexpr char kToneTable[] = " NONE\n 67.0\n 71.9\n";

// What every decoder writes, whatever the image: the band split, and each channel's number, its
// label "CHAN n" and its VT texts (code 0 is " NONE" in the table above).
inline void read_back_basics(Personality& p, const char* band_split) {
  p = Personality{};
  personality::set_field(p.main.band_split, band_split);
  for (int c = 1; c <= personality::PersonalityMain::kChannelCount; ++c) {
    personality::Channel& channel = p.main.channels[c - 1];
    channel.number = static_cast<std::int16_t>(c);
    personality::format_field(channel.label, sizeof channel.label, "CHAN %d", c);
    personality::set_field(channel.rx_vt, " NONE");
    personality::set_field(channel.tx_vt, " NONE");
  }
}

}  // namespace golden
// clang-format on
