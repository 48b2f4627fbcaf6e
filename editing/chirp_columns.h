#pragma once

// What the CHIRP list reader and writer share: CHIRP's columns as its files name them, and the
// exact decimal numbers its cells hold. Inside editing only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editing::chirp {

// CHIRP's columns as its files name them, in the order its newer files write them.
enum Column {
  kLocation,
  kName,
  kFrequency,
  kDuplex,
  kOffset,
  kTone,
  kRToneFreq,
  kCToneFreq,
  kDtcsCode,
  kDtcsPolarity,
  kRxDtcsCode,
  kCrossMode,
  kMode,
  kTStep,
  kSkip,
  kPower,
  kComment,
  kUrCall,
  kRpt1Call,
  kRpt2Call,
  kDvCode,
  kColumnCount
};

struct ColumnName {
  std::string_view name;
  bool carried;  // the personality has a place for what it says (or refuses what it cannot hold)
  bool written;  // export writes it
};

inline constexpr ColumnName kColumns[kColumnCount] = {
    {"Location", true, true},     {"Name", true, true},       {"Frequency", true, true},
    {"Duplex", true, true},       {"Offset", true, true},     {"Tone", true, true},
    {"rToneFreq", true, true},    {"cToneFreq", true, true},  {"DtcsCode", true, true},
    {"DtcsPolarity", true, true}, {"RxDtcsCode", true, true}, {"CrossMode", true, true},
    {"Mode", true, true},         {"TStep", false, true},     {"Skip", false, true},
    {"Power", false, true},       {"Comment", false, true},   {"URCALL", false, true},
    {"RPT1CALL", false, true},    {"RPT2CALL", false, true},  {"DVCODE", false, false},
};

// A plain decimal ("5", "100", "146.520000") as a whole number of 1/10^decimals, exactly.
// `exact` is false when it has non-zero digits past `decimals`.
struct Scaled {
  std::int64_t value = 0;
  bool exact = true;
};

// Nothing when the text is not such a number or too large to be a frequency or a tone.
std::optional<Scaled> scaled(std::string_view text, int decimals);

inline constexpr std::int64_t kHzPerUnit = 10;  // the channel fields' frequencies: 10 Hz units
inline constexpr std::int64_t kHzPerMHz = 1'000'000;

// Hz as MHz with `decimals` decimals (at most 6): 146520000 with 6 is "146.520000".
std::string text_of_hertz(std::int64_t hz, int decimals);

// The parts with `between` between them: "Power, Comment".
std::string joined(const std::vector<std::string>& parts, std::string_view between);

}  // namespace editing::chirp
