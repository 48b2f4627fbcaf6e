#pragma once

// The sixteen channels of a personality as CSV, for keeping them in a spreadsheet: one header
// line, then one row per channel record in the record's order. Cells read from a CSV go through
// the same rules as the editor's fields, so nothing a form would refuse gets into a personality.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editing/csv_rows.h"
#include "personality/field_table.h"
#include "personality/personality.h"

namespace editing {

// The header's columns: the channel fields' names, in the report's column order.
inline constexpr auto kCsvColumns = [] {
  std::array<std::string_view, std::size(personality::kChannelFields)> columns{};
  for (std::size_t i = 0; i < columns.size(); ++i) {
    columns[i] = personality::kChannelFields[i].label;
  }
  return columns;
}();

// A CSV larger than this is refused; sixteen rows take a few kilobytes.
inline constexpr std::size_t kLargestCsv = 1 << 20;
// A line longer than this holds no channel row.
inline constexpr std::size_t kLongestCsvLine = 1000;

// The header and the 16 rows, UTF-8 without a byte order mark, lines ended by CR LF (RFC 4180).
// Texts as the editor shows them (trailing blanks dropped, code page 437 characters as their
// glyphs), flags "X" or empty; a cell is quoted when it holds a comma, a quote or a line end, or
// has a blank at an end. A cell that a spreadsheet would run as a formula (its first character
// other than a blank is =, +, - or @) is written with a ' in front, which a spreadsheet shows as
// text and reading takes away again.
std::string channels_csv(const personality::Personality& p);

// Frequencies in whole units of 10 Hz, so that 150.00625 MHz is exact.
inline constexpr std::int64_t kUnitsPerMHz = 100'000;

// A frequency in 10 Hz units into a channel's frequency field as "%8.4f" writes it; an odd
// multiple of 6.25 kHz, which four decimals would round, gets five decimals in nine characters.
void write_frequency(char (&field)[10], std::int64_t units);

// What the cells are judged by: the band of the personality they go into, and the tone texts
// that the editor's VT tone field offers (varnholt.txt's list "tones").
struct CsvRules {
  std::string band_split;
  std::vector<std::string> tones;
};

struct CsvChannels {
  std::array<personality::Channel, personality::PersonalityMain::kChannelCount> channels{};
  // The file line of each channel's row.
  std::array<int, personality::PersonalityMain::kChannelCount> lines{};
  std::optional<CsvProblem> problem;  // when set, `channels` means nothing
};

// Reads the header and exactly 16 channel rows. A byte order mark is skipped; CR LF and LF both
// end a line; blanks around an unquoted cell and lines without a cell are ignored. Channel
// numbers are kept as written (1 to 16, each once) and the rows in their order; a label is taken
// as the editor's label field takes the same keys (a to z as capitals); frequencies are stored
// as "%8.4f" writes them (five decimals for an odd multiple of 6.25 kHz), tones as the tone
// list's text ("NONE", empty and 0 are no tone), flags as 1 for "X", "1", "yes", "on" and 0 for
// empty, "0", "no", "off" (in either case). The ' in front of a formula-like cell is dropped
// before the cell is judged.
CsvChannels read_channels_csv(std::string_view bytes, const CsvRules& rules);

// The place (from 0) of the first channel whose number is below the number before it; nothing
// when the numbers ascend.
std::optional<std::size_t> first_out_of_order(
    std::span<const personality::Channel, personality::PersonalityMain::kChannelCount> channels);

}  // namespace editing
