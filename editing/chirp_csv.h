#pragma once

// Channel lists in the CSV of CHIRP, the open multi-radio programming tool: read into the sixteen
// channels of a personality, and written from them. Repeater directories, clubs and agencies
// publish their lists in this form. Each row either becomes a channel that the editor would
// accept or is refused with its line and the reason; the command and the editor's Import CSV
// both take rows through this one reader.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editing/csv_rows.h"
#include "personality/personality.h"
#include "personality/tone_table.h"

namespace editing {

inline constexpr std::size_t kChannelCount = personality::PersonalityMain::kChannelCount;

// A CHIRP list of a whole state's repeaters takes some hundred kilobytes; a larger file than
// this is refused before a row is judged.
inline constexpr std::size_t kLargestChirpCsv = 4 << 20;
// A line or a cell longer than this refuses its row (a Comment may be long, but not this long).
inline constexpr std::size_t kLongestChirpLine = 4096;

// Whether the CSV's header (its first row that is not a # comment) names CHIRP's columns rather
// than ours: it is not our header and holds Location, Frequency or Name.
bool is_chirp_csv(std::string_view bytes);

// The tone texts of the tone code table, code 0 first, each once: what a tone cell is judged by.
std::vector<std::string> tone_texts(const personality::ToneTable& table);

// What the rows are judged by.
struct ChirpRules {
  std::string band_split;           // the band of the personality they go into
  bool new_file = false;            // then the band comes from the first row taken instead
  std::vector<std::string> tones;   // the tone code table's texts (VARNHOLT.COD), " NONE" first
  std::optional<std::string> from;  // take rows from the first whose Location is this
};

// A row refused, or a name changed on its way into a label.
struct ChirpRemark {
  CsvProblem where;  // the line, the column and the message
  bool refused = false;
};

struct ChirpChannels {
  // The file cannot be read as a CHIRP list at all: nothing is to be taken.
  std::optional<CsvProblem> problem;
  // The channels of the target with the rows taken put into 1 to 16 in row order, each numbered
  // by its place; a refused row leaves its channel as the target had it.
  std::array<personality::Channel, kChannelCount> channels{};
  std::array<bool, kChannelCount> taken{};
  std::vector<ChirpRemark> remarks;  // in line order
  std::string band_split;            // the band judged by (a new file's, from its first row)
  std::string beyond;                // "rows 17 to 143 not taken: ...", or "" when every row fitted
  std::string not_carried;           // "not carried: Power, Comment", or ""
  int refused = 0;
};

// Reads a CHIRP list into the channels of `target` (a new file's: the defaults of a new
// personality). Columns are found by their header names; only Frequency is required.
ChirpChannels read_chirp_csv(std::string_view bytes, const ChirpRules& rules,
                             std::span<const personality::Channel, kChannelCount> target);

// The header and one row per channel with a receive frequency, lines ended by LF; `not_held`
// names once what the file cannot hold ("" when it holds everything).
struct ChirpExport {
  std::string csv;
  std::string not_held;
};
ChirpExport chirp_csv(const personality::Personality& p);

}  // namespace editing
