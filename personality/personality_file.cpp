// The personality file (*.vhx): the current layout and the four older ones, told by length.

#include <cstring>
#include <span>

#include "files/read_file.h"
#include "files/replace_file.h"
#include "personality/personality.h"
#include "personality/text_field.h"

namespace personality {
namespace {

constexpr std::size_t kVersion10Size = 738;
constexpr std::size_t kVersion20Size = 754;
constexpr std::size_t kVersion30Size = 820;
constexpr std::size_t kVersion40Size = 832;
constexpr std::size_t kBlocksSize = sizeof(Personality);  // the four blocks, without the copy

int version_of_length(std::uint64_t length) {
  switch (length) {
    case kVersion10Size:
      return 10;
    case kVersion20Size:
      return 20;
    case kVersion30Size:
      return 30;
    case kVersion40Size:
      return 40;
    default:
      return 50;
  }
}

std::int16_t le16_at(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// A text copied as a string: up to its NUL (or the field's width, which is the file's too), the
// rest of the field zero-filled.
template <std::size_t N>
void copy_string(char (&field)[N], std::span<const std::uint8_t> bytes, std::size_t offset) {
  const char* text = reinterpret_cast<const char*>(bytes.data() + offset);
  set_field(field, std::string_view(text, strnlen(text, N)));
}

// A text read byte by byte into its place, its last byte forced to NUL.
template <std::size_t N>
void copy_bytes(char (&field)[N], std::span<const std::uint8_t> bytes, std::size_t offset) {
  std::memcpy(field, bytes.data() + offset, N);
  field[N - 1] = '\0';
}

// Versions 10 and 20: 16 channel records of 44 bytes, then the general options and band split.
void load_version_10(Personality& p, std::span<const std::uint8_t> bytes, const char* path) {
  for (int i = 0; i < PersonalityMain::kChannelCount; ++i) {
    Channel& channel = p.main.channels[i];
    const std::size_t base = 44 * static_cast<std::size_t>(i);
    copy_string(channel.tx_freq, bytes, base + 11);
    copy_string(channel.tx_vt, bytes, base + 21);
    copy_string(channel.rx_freq, bytes, base + 27);
    copy_string(channel.rx_vt, bytes, base + 37);
    channel.c_flag = 1;
  }
  p.main.cct = le16_at(bytes, 704);
  p.main.tx_hang = bytes[706];
  p.main.tx_lock = bytes[707];
  p.main.mk_idle = bytes[708];
  p.main.monitor_inhibit = bytes[709];
  copy_string(p.main.band_split, bytes, 724);
  set_field(p.main.file_name, path);
}

// Versions 30 and 40: a 772-byte record of 46-byte channels, then the three option blocks.
void load_version_30_40(Personality& p, std::span<const std::uint8_t> bytes, int version) {
  // Version 40 texts are read in place, version 30 texts as strings.
  const bool in_place = version == 40;
  const auto copy_text = [&bytes, in_place](auto& field, std::size_t offset) {
    if (in_place) {
      copy_bytes(field, bytes, offset);
    } else {
      copy_string(field, bytes, offset);
    }
  };
  PersonalityMain& main = p.main;
  copy_text(main.file_name, 0);
  copy_text(main.band_split, 13);
  for (int i = 0; i < PersonalityMain::kChannelCount; ++i) {
    Channel& channel = main.channels[i];
    const std::size_t base = 28 + 46 * static_cast<std::size_t>(i);
    channel.number = le16_at(bytes, base);
    copy_text(channel.label, base + 2);
    copy_text(channel.tx_freq, base + 11);
    copy_text(channel.tx_vt, base + 21);
    copy_text(channel.rx_freq, base + 27);
    copy_text(channel.rx_vt, base + 37);
    // Version 30 files carry no meaningful C flag.
    channel.c_flag = in_place ? bytes[base + 43] : 1;
    channel.s_flag = bytes[base + 44];
    channel.l_flag = bytes[base + 45];
    channel.tx_i_flag = 0;  // neither layout has the "I" flags
    channel.rx_i_flag = 0;
  }
  main.cct = le16_at(bytes, 764);
  main.tx_hang = bytes[766];
  main.tx_lock = bytes[767];
  main.mk_idle = bytes[768];
  main.monitor_inhibit = bytes[769];
  main.beep_on = bytes[770];
  main.w_option = in_place ? bytes[771] : 0;

  std::memcpy(&p.scan, bytes.data() + 772, sizeof p.scan);
  std::memcpy(&p.power, bytes.data() + 796, sizeof p.power);
  std::memcpy(&p.tones, bytes.data() + 808, sizeof p.tones);
}

// Version 50: the four blocks as they lie in memory. A short file fills what it holds.
void load_version_50(Personality& p, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;  // an empty file holds nothing (and its bytes have no address)
  std::memcpy(&p, bytes.data(), bytes.size() < kBlocksSize ? bytes.size() : kBlocksSize);
}

void prepare(Personality& p, const char* path, LoadPreparation preparation,
             const char* setup_band_split) {
  switch (preparation) {
    case LoadPreparation::editor:
      personality_reset(p, path, setup_band_split);
      break;
    case LoadPreparation::report:
      personality_set_option_defaults(p);
      break;
  }
}

}  // namespace

int personality_file_version(const char* path) {
  const auto file = files::read_file_start(path, 0);
  return file ? version_of_length(file->length) : 0;
}

void personality_load(Personality& p, const char* path, LoadPreparation preparation,
                      const char* setup_band_split) {
  prepare(p, path, preparation, setup_band_split);
  const auto file = files::read_file_start(path, kBlocksSize);
  if (!file) return;
  const int version = version_of_length(file->length);
  // The file may have changed length since; an old layout is read only when it is all there.
  const std::size_t needed = version == 10   ? kVersion10Size
                             : version == 20 ? kVersion10Size
                             : version == 30 ? kVersion30Size
                             : version == 40 ? kVersion30Size
                                             : 0;
  if (file->bytes.size() < needed) return;
  switch (version) {
    case 10:
    case 20:
      load_version_10(p, file->bytes, path);
      break;
    case 30:
    case 40:
      load_version_30_40(p, file->bytes, version);
      break;
    default:
      load_version_50(p, file->bytes);
      break;
  }
  // Blocks read as they lie may hold texts without their NUL.
  personality_terminate_texts(p);
}

std::vector<std::uint8_t> personality_file_bytes(const Personality& p) {
  std::vector<std::uint8_t> bytes(kPersonalityFileSize);
  std::memcpy(bytes.data(), &p, kBlocksSize);
  std::memcpy(bytes.data() + kBlocksSize, &p.tones, sizeof p.tones);
  return bytes;
}

bool personality_save(const Personality& p, const char* path) {
  return files::replace_file(path, personality_file_bytes(p));
}

}  // namespace personality
