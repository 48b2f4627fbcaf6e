#pragma once

// The one description of each radio model: its letters, its image, how its channels and options
// lie in the image, and how its memory travels over the cable. The codecs, the radio link and
// the lists of models the program prints (personality/model_names.h: usage lines, --model help
// and its errors) read everything they know about a model from here.
//
// A new model or variant is a new row in kRadioModels with its ImageModel name (its option list
// beside it when its options differ; where its arithmetic is new, one named function in
// field_arithmetic.cpp), and its fixtures, which the tests that walk this table ask for by the
// row's name:
//  - its golden image in each band: a file of its bytes in tests/personality/golden and its two
//    lines in kGoldenImages (golden_images.h); the golden image tests and
//    tests/shell/model_table_test.cpp (programmed into and read from the simulated radio, the
//    check window, the compare) fail without them;
//  - the option values its image holds, in options_of of tests/personality/round_trip_test.cpp;
//  - a new model letter also needs its simulated radio in sim/, which stands in for the real
//    radio and so is kept apart from this table on purpose;
//  - its line in the lists written by hand beside the table, which
//    tests/shell/model_lists_test.cpp holds to it: [models] of resources/varnholt.txt (the
//    chooser of "mob_port"), the [mob_port] help topic and the README's keys of that chooser,
//    and the --model lists of man/varnholt.1, resources/varnholt.hlp and README.md.
// Nothing else lists the models; other texts name one only as an example.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <type_traits>

#include "personality/personality.h"

namespace personality {

// 'M', 'P', 'S', and 'S' with the variant letter 'W': the rows of kRadioModels, in this order.
enum class ImageModel { M, P, S, SW };

// How a decoder tells the band of an image.
enum class BandTest {
  byte_112,       // byte 112 = 24 or 0: UHF, anything else VHF
  byte_115_bit_1  // byte 115 bit 1 = 0: UHF, 1: VHF
};

// How a channel's raster is found.
enum class StepRule {
  by_band,     // one step per band, the band per frequency (250 MHz and up is UHF)
  per_channel  // the channel's bit in bitmap 144/145, chosen to hold both of its frequencies
};

// Frequencies in whole units of 10 Hz, so that sums of steps are exact.
inline constexpr std::int64_t kStep5kHz = 500;
inline constexpr std::int64_t kStep6250Hz = 625;

// ---- The transfer ----

enum class TransferKind {
  eeprom,        // the PC clocks the radio's Microwire EEPROM
  radio_clocked  // the radio clocks frames; the PC follows its clock
};

// A frame number n is bar cell n * numerator / denominator (integer division).
struct ProgressScale {
  int numerator;
  int denominator;
};

// The frames of a radio-clocked transfer. Each frame is one clock, the head the radio sends,
// 16 body bits and one more clock.
struct FrameLayout {
  int lead_in_clocks;              // before the first frame
  int head_bits;                   // sent by the radio
  int frames_read;                 // clocked on a read, the dropped ones first
  int dropped_frames;              // at the start of a read, carrying no memory
  bool header_frame;               // a write sends word 0 once as a header frame first...
  int header_gap_clocks;           // ...and the radio then clocks idle this long
  bool head_carries_frame_number;  // on a write: the head's low 6 bits are the frame number
  const char* program_line;        // sixth instruction line of a write, as the radio's card says
};

// The EEPROM of an 'M' radio: 16-bit words at addresses 0 to words - 1.
struct EepromGeometry {
  int words;
  int address_bits;
};

struct Transfer {
  TransferKind kind;
  ProgressScale progress;
  FrameLayout frames;     // radio_clocked only
  EepromGeometry eeprom;  // eeprom only
};

// ---- The option fields ----

// A member of the personality that an option field carries.
enum class MemberType {
  flag,    // a byte, 0 or 1 (any non-zero counts as ON)
  text,    // a text field of `width` bytes
  integer  // an int16 (the CCT time)
};

struct PersonalityMember {
  const char* name;
  std::size_t offset;  // in the Personality
  std::size_t width;
  MemberType type;
};

template <typename T>
constexpr MemberType member_type_of() {
  if constexpr (std::is_same_v<T, std::uint8_t>) return MemberType::flag;
  if constexpr (std::is_same_v<T, std::int16_t>) return MemberType::integer;
  return MemberType::text;
}

// The member `field` of the block `block` (of type Block) of the Personality.
// clang-format off
#define VARNHOLT_MEMBER(Block, block, field)                                         \
  ::personality::PersonalityMember{                                                  \
      #field, offsetof(::personality::Personality, block) + offsetof(Block, field),  \
      sizeof(Block::field), ::personality::member_type_of<decltype(Block::field)>()}
// clang-format on
#define MAIN_MEMBER(field) VARNHOLT_MEMBER(::personality::PersonalityMain, main, field)
#define SCAN_MEMBER(field) VARNHOLT_MEMBER(::personality::ScanOptions, scan, field)
#define POWER_MEMBER(field) VARNHOLT_MEMBER(::personality::PowerSaveOptions, power, field)
#define TONES_MEMBER(field) VARNHOLT_MEMBER(::personality::ToneAB, tones, field)

enum class FieldKind {
  // The member's byte as the bit under `mask`, NOT the bit when `inverted`. Decoding a plain bit
  // only sets the member to 1 unless `assigns`; an inverted bit always assigns.
  flag,
  // The bits under `mask` hold raw = (value - base) / scale (truncated); the member holds
  // value = raw * scale + base, as text in `format`. Encoding first keeps the value within
  // `lowest` .. `highest`.
  number,
  // A number, present only when the bit `switch_mask` of byte `switch_offset` is set and the
  // value is not 0. Decoding without the bit writes `off_text` (or 0) when `assigns`.
  switched_number,
  // The encoder writes `value` under `mask`; the decoder reads nothing.
  constant,
  // The encoder writes `uhf` or `vhf` under `mask`, by the band split's first character.
  band_mark,
  // The encoder sets the bits under `mask` when the member's text is not empty.
  text_present,
  // The decoder sets the member to `text` (a text) or `value`; the encoder writes nothing.
  preset,
  // The member's first five characters at the bytes `places`.
  text_chars,
  // Worked out by the named function `arithmetic`, from `offset` or `places`.
  arithmetic
};

// How a number's text is read back when encoding.
enum class Numeral {
  integer,  // as atoi reads it; the value is formatted as an int
  decimal   // as atof reads it; the value is formatted as a double
};

// Both ways, or only read from an image (the encoder leaves the bits 0).
enum class Ways { both, decode_only };

struct OptionField;
struct RadioModel;

// An option that takes more than a scale and a base: its two directions (either may be absent).
struct FieldArithmetic {
  const char* name;
  void (*decode)(std::span<const std::uint8_t> image, const RadioModel& model,
                 const OptionField& field, Personality& p);
  void (*encode)(const Personality& p, const RadioModel& model, const OptionField& field,
                 std::span<std::uint8_t> image);
};

// Tone A or B of 'M' and 'P': a big-endian count of timer ticks at `offset`, 0 for none; tones
// below `tone_floor_hz` are not kept. Without a floor every tone but 0 is counted, a negative one
// too (its count taken in 16 bits).
extern const FieldArithmetic kTimerTone;
// Tone A or B of 'S': the tone generator's range code, counts and reloads at `places`.
extern const FieldArithmetic kToneGenerator;

inline constexpr double kNoBound = std::numeric_limits<double>::infinity();

struct OptionField {
  FieldKind kind;
  PersonalityMember member{};
  std::size_t offset = 0;
  std::uint8_t mask = 0xFF;
  bool inverted = false;
  bool assigns = false;
  double scale = 1;
  double base = 0;
  Numeral numeral = Numeral::integer;
  const char* format = nullptr;
  double lowest = -kNoBound;
  double highest = kNoBound;
  std::size_t switch_offset = 0;
  std::uint8_t switch_mask = 0;
  const char* off_text = nullptr;
  std::uint8_t value = 0;
  std::uint8_t uhf = 0;
  std::uint8_t vhf = 0;
  const char* text = nullptr;
  std::uint8_t places[5] = {};
  const FieldArithmetic* arithmetic = nullptr;
  double tone_floor_hz = -kNoBound;  // none: every tone but 0 is kept
  Ways ways = Ways::both;
};

// ---- The models ----

struct RadioModel {
  ImageModel image_model;
  const char* name;  // "M", "P", "S", "SW": in logs, backups and the command line
  char letter;       // the model letter of "mob_port"
  char variant;      // the second letter that selects this row, or 0
  std::size_t image_size;
  BandTest band_test;
  StepRule step_rule;
  std::int64_t step_uhf;  // 10 Hz units, StepRule::by_band
  std::int64_t step_vhf;
  int prescaler_uhf;
  int prescaler_vhf;
  int n_bits;                  // of the divider N: 10, or 11 with bit 10 in bit 6 of b1 / b2
  int a_bits;                  // of the swallow count A
  std::int64_t rx_offset_uhf;  // 10 Hz units, added to the decoded receive frequency
  std::int64_t rx_offset_vhf;
  double tone_tick_us;   // the Tone A/B timer tick; 0 where the radio keeps the tones as text
  bool channel_bitmaps;  // S, L and "I" bits per channel
  bool w_bitmaps;        // also C bits and step bits, and "I" bits kept by band
  std::span<const OptionField> options;
  std::span<const OptionField> variant_options;  // a variant's fields besides
  Transfer transfer;
};

// clang-format off
inline constexpr OptionField kOptionsM[] = {
  {.kind = FieldKind::band_mark, .offset = 112, .uhf = 0x18, .vhf = 0x13},
  {.kind = FieldKind::band_mark, .offset = 113, .uhf = 0x6A, .vhf = 0x88},
  {.kind = FieldKind::switched_number, .member = MAIN_MEMBER(cct), .offset = 114, .scale = 10, .switch_offset = 115, .switch_mask = 0x20},
  {.kind = FieldKind::flag, .member = MAIN_MEMBER(mk_idle), .offset = 115, .mask = 0x01},
  {.kind = FieldKind::flag, .member = MAIN_MEMBER(tx_hang), .offset = 115, .mask = 0x10},
  {.kind = FieldKind::flag, .member = MAIN_MEMBER(tx_lock), .offset = 115, .mask = 0x40},
  {.kind = FieldKind::text_present, .member = SCAN_MEMBER(scan_wait), .offset = 115, .mask = 0x80},
  {.kind = FieldKind::preset, .member = MAIN_MEMBER(beep_on), .value = 1},
  {.kind = FieldKind::number, .member = SCAN_MEMBER(look_back), .offset = 116, .mask = 0xF0, .scale = 0.25, .base = 0.25, .numeral = Numeral::decimal, .format = "%4.2f", .highest = 4.0},
  {.kind = FieldKind::number, .member = SCAN_MEMBER(scan_wait), .offset = 117, .mask = 0xF0, .scale = 0.5, .base = 0.5, .numeral = Numeral::decimal, .format = "%3.1f", .highest = 8.0},
  {.kind = FieldKind::number, .member = SCAN_MEMBER(scan_speed), .offset = 117, .mask = 0x0F, .scale = 250, .base = 250, .format = "%4d", .lowest = 0},
  {.kind = FieldKind::constant, .offset = 118, .value = 0x30},
  {.kind = FieldKind::constant, .offset = 119, .value = 0x03},
  {.kind = FieldKind::arithmetic, .member = TONES_MEMBER(tone_a), .offset = 120, .arithmetic = &kTimerTone, .tone_floor_hz = 55.0},
  {.kind = FieldKind::arithmetic, .member = TONES_MEMBER(tone_b), .offset = 122, .arithmetic = &kTimerTone, .tone_floor_hz = 55.0},
  {.kind = FieldKind::preset, .member = POWER_MEMBER(power_save), .value = 0},
  {.kind = FieldKind::preset, .member = POWER_MEMBER(rx_on_time), .text = "50"},
  {.kind = FieldKind::preset, .member = POWER_MEMBER(rx_off_time), .text = "100"},
  {.kind = FieldKind::preset, .member = POWER_MEMBER(ps_delay), .text = "5"},
};

inline constexpr OptionField kOptionsP[] = {
  {.kind = FieldKind::band_mark, .offset = 112, .uhf = 0x18, .vhf = 0x13},
  {.kind = FieldKind::band_mark, .offset = 113, .uhf = 0x6A, .vhf = 0x88},
  {.kind = FieldKind::switched_number, .member = MAIN_MEMBER(cct), .offset = 114, .scale = 10, .switch_offset = 115, .switch_mask = 0x20},
  {.kind = FieldKind::band_mark, .offset = 115, .mask = 0x02, .uhf = 0x00, .vhf = 0x02},
  {.kind = FieldKind::flag, .member = MAIN_MEMBER(mk_idle), .offset = 115, .mask = 0x04},
  {.kind = FieldKind::flag, .member = MAIN_MEMBER(monitor_inhibit), .offset = 115, .mask = 0x08},
  {.kind = FieldKind::flag, .member = MAIN_MEMBER(tx_hang), .offset = 115, .mask = 0x10},
  {.kind = FieldKind::flag, .member = MAIN_MEMBER(tx_lock), .offset = 115, .mask = 0x40},
  {.kind = FieldKind::preset, .member = MAIN_MEMBER(beep_on), .value = 1},
  {.kind = FieldKind::flag, .member = POWER_MEMBER(power_save), .offset = 116, .mask = 0x80},
  {.kind = FieldKind::number, .member = POWER_MEMBER(rx_on_time), .offset = 116, .mask = 0x07, .scale = 10, .base = 130, .format = "%3d"},
  {.kind = FieldKind::constant, .offset = 116, .mask = 0x08, .value = 0x08},
  {.kind = FieldKind::number, .member = POWER_MEMBER(ps_delay), .offset = 116, .mask = 0x70, .base = 1, .format = "%1d"},
  {.kind = FieldKind::number, .member = POWER_MEMBER(rx_off_time), .offset = 117, .scale = 50, .base = 100, .format = "%4d"},
  {.kind = FieldKind::constant, .offset = 118, .value = 0x30},
  {.kind = FieldKind::constant, .offset = 119, .value = 0x03},
  {.kind = FieldKind::arithmetic, .member = TONES_MEMBER(tone_a), .offset = 120, .arithmetic = &kTimerTone},
  {.kind = FieldKind::arithmetic, .member = TONES_MEMBER(tone_b), .offset = 122, .arithmetic = &kTimerTone},
  {.kind = FieldKind::preset, .member = SCAN_MEMBER(scan_wait), .text = "1.0"},
  {.kind = FieldKind::preset, .member = SCAN_MEMBER(scan_speed), .text = "100"},
  {.kind = FieldKind::preset, .member = SCAN_MEMBER(look_back), .text = "1.0"},
};

// 'S' and 'S'+'W' alike.
inline constexpr OptionField kOptionsS[] = {
  {.kind = FieldKind::switched_number, .member = MAIN_MEMBER(cct), .offset = 114, .assigns = true, .scale = 10, .switch_offset = 115, .switch_mask = 0x20},
  {.kind = FieldKind::band_mark, .offset = 115, .mask = 0x02, .uhf = 0x00, .vhf = 0x02},
  {.kind = FieldKind::flag, .member = MAIN_MEMBER(mk_idle), .offset = 115, .mask = 0x04},
  {.kind = FieldKind::flag, .member = MAIN_MEMBER(monitor_inhibit), .offset = 115, .mask = 0x08, .inverted = true},
  {.kind = FieldKind::flag, .member = MAIN_MEMBER(tx_hang), .offset = 115, .mask = 0x10},
  {.kind = FieldKind::flag, .member = MAIN_MEMBER(tx_lock), .offset = 115, .mask = 0x40},
  {.kind = FieldKind::flag, .member = MAIN_MEMBER(beep_on), .offset = 115, .mask = 0x80, .inverted = true},
  {.kind = FieldKind::flag, .member = POWER_MEMBER(power_save), .offset = 116, .mask = 0x80},
  {.kind = FieldKind::number, .member = POWER_MEMBER(rx_on_time), .offset = 116, .mask = 0x0F, .scale = 10, .base = 50, .format = "%3d"},
  {.kind = FieldKind::number, .member = POWER_MEMBER(ps_delay), .offset = 116, .mask = 0x70, .base = 1, .format = "%1d"},
  {.kind = FieldKind::number, .member = POWER_MEMBER(rx_off_time), .offset = 117, .scale = 50, .base = 100, .format = "%4d"},
  {.kind = FieldKind::arithmetic, .member = TONES_MEMBER(tone_a), .places = {118, 119, 120, 121, 127}, .arithmetic = &kToneGenerator},
  {.kind = FieldKind::arithmetic, .member = TONES_MEMBER(tone_b), .places = {122, 123, 124, 125, 126}, .arithmetic = &kToneGenerator},
  {.kind = FieldKind::number, .member = SCAN_MEMBER(scan_wait), .offset = 128, .mask = 0xF0, .format = "%2d"},
  {.kind = FieldKind::number, .member = SCAN_MEMBER(look_back), .offset = 128, .mask = 0x0F, .format = "%1d"},
  {.kind = FieldKind::switched_number, .member = SCAN_MEMBER(scan_enable_ch), .offset = 129, .mask = 0xF0, .assigns = true, .base = 1, .format = "%2d", .switch_offset = 139, .switch_mask = 0x80, .off_text = "0"},
  {.kind = FieldKind::number, .member = SCAN_MEMBER(scan_speed), .offset = 130, .scale = 10, .base = 10, .format = "%4d"},
  {.kind = FieldKind::switched_number, .member = SCAN_MEMBER(priority_ch), .offset = 133, .mask = 0x0F, .assigns = true, .base = 1, .format = "%2d", .switch_offset = 138, .switch_mask = 0x01, .off_text = "0"},
  {.kind = FieldKind::flag, .member = SCAN_MEMBER(tx_on_pri), .offset = 138, .mask = 0x02, .inverted = true},
  {.kind = FieldKind::flag, .member = SCAN_MEMBER(scan_in_pri), .offset = 138, .mask = 0x40, .assigns = true},
  {.kind = FieldKind::constant, .offset = 139, .mask = 0x0F, .value = 0x01},
  {.kind = FieldKind::flag, .member = SCAN_MEMBER(scan_with_vt), .offset = 139, .mask = 0x20, .inverted = true},
  {.kind = FieldKind::flag, .member = SCAN_MEMBER(scan_indicator), .offset = 139, .mask = 0x40, .inverted = true},
  {.kind = FieldKind::text_chars, .member = TONES_MEMBER(tone_a), .places = {151, 150, 153, 152, 154}},
  {.kind = FieldKind::text_chars, .member = TONES_MEMBER(tone_b), .places = {155, 157, 156, 159, 158}}
};

// What 'S'+'W' keeps besides.
inline constexpr OptionField kOptionsW[] = {
  {.kind = FieldKind::flag, .member = MAIN_MEMBER(w_option), .offset = 138, .mask = 0x10, .ways = Ways::decode_only},
};

inline constexpr Transfer kEepromTransfer{
  .kind = TransferKind::eeprom, .progress = {1, 2}, .frames = {}, .eeprom = {.words = 64, .address_bits = 8}};
inline constexpr Transfer kLongFrames{
  .kind = TransferKind::radio_clocked, .progress = {2, 5},
  .frames = {.lead_in_clocks = 55, .head_bits = 10, .frames_read = 82, .dropped_frames = 2, .header_frame = true,
             .header_gap_clocks = 54, .head_carries_frame_number = false, .program_line = "program, press a key then "},
  .eeprom = {}};
inline constexpr Transfer kShortFrames{
  .kind = TransferKind::radio_clocked, .progress = {1, 2},
  .frames = {.lead_in_clocks = 50, .head_bits = 8, .frames_read = 66, .dropped_frames = 2, .header_frame = false,
             .header_gap_clocks = 0, .head_carries_frame_number = true, .program_line = "program, press a key then"},
  .eeprom = {}};

inline constexpr RadioModel kRadioModels[] = {
  // model          name  ltr  var  size band test                step rule             UHF  VHF  P UHF VHF  N   A  rx offset UHF  VHF         tone tick  bitmaps  W bitmaps
  {ImageModel::M,  "M",  'M', 0,   128, BandTest::byte_112,       StepRule::by_band,     625, 500, 128, 64, 10, 7,  2'140'000,  2'140'000, 1.4467,   false,   false, kOptionsM,  {},        kEepromTransfer},
  {ImageModel::P,  "P",  'P', 0,   128, BandTest::byte_112,       StepRule::by_band,     625, 500, 128, 64, 10, 7,  2'140'000,  2'140'000, 0.71715,  false,   false, kOptionsP,  {},        kShortFrames},
  {ImageModel::S,  "S",  'S', 0,   160, BandTest::byte_115_bit_1, StepRule::by_band,     625, 500, 128, 64, 10, 7,  2'140'000,  2'140'000, 0.0,      true,    false, kOptionsS,  {},        kLongFrames},
  {ImageModel::SW, "SW", 'S', 'W', 160, BandTest::byte_115_bit_1, StepRule::per_channel, 0,   0,   64,  64, 11, 6,  4'500'000, -4'500'000, 0.0,      true,    true,  kOptionsS,  kOptionsW, kLongFrames},
};
// clang-format on

inline constexpr std::size_t kMaxImageSize = 160;

constexpr const RadioModel& radio_model(ImageModel model) {
  return kRadioModels[static_cast<int>(model)];
}

// Every row sits at its model's place, and no image is larger than the largest.
constexpr bool rows_in_order() {
  for (std::size_t i = 0; i < std::size(kRadioModels); ++i) {
    if (static_cast<std::size_t>(kRadioModels[i].image_model) != i) return false;
    if (kRadioModels[i].image_size > kMaxImageSize) return false;
  }
  return true;
}
static_assert(rows_in_order());

// The model of a model letter and variant letter ("mob_port"): the row with both letters, else
// the row of the letter with no variant ('S' with 'W' is the variant, any other second letter
// is plain 'S'). Nothing for a letter that names no model.
constexpr const RadioModel* radio_model_of(char letter, char variant) {
  const RadioModel* plain = nullptr;
  for (const RadioModel& row : kRadioModels) {
    if (row.letter != letter) continue;
    if (row.variant != 0 && row.variant == variant) return &row;
    if (row.variant == 0) plain = &row;
  }
  return plain;
}

constexpr std::optional<ImageModel> image_model_of(char letter, char variant) {
  const RadioModel* row = radio_model_of(letter, variant);
  if (row == nullptr) return std::nullopt;
  return row->image_model;
}

}  // namespace personality
