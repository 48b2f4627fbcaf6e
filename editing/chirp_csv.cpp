// CHIRP's CSV read into the sixteen channels: the columns found by their names, each row judged
// by the editor's rules into a channel or a refusal with its line.

#include "editing/chirp_csv.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "editing/channel_csv.h"
#include "editing/chirp_columns.h"
#include "editing/validators.h"
#include "personality/text_field.h"
#include "platform/counted.h"

namespace editing {
namespace {

using namespace chirp;
using personality::Channel;
using personality::field_text;
using personality::set_field;

// Where each column stands in the file (-1 when the header lacks it).
using ColumnPlaces = std::array<int, kColumnCount>;

ColumnPlaces places_of(const CsvRow& header) {
  ColumnPlaces places;
  places.fill(-1);
  for (std::size_t i = 0; i < header.cells.size(); ++i) {
    const std::string_view name = trimmed_cell(header.cells[i]);
    for (int c = 0; c < kColumnCount; ++c) {
      if (places[c] < 0 && equal_ignoring_case(name, kColumns[c].name)) {
        places[c] = static_cast<int>(i);
      }
    }
  }
  return places;
}

bool is_our_header(const CsvRow& header) {
  if (header.cells.size() != kCsvColumns.size()) return false;
  for (std::size_t i = 0; i < kCsvColumns.size(); ++i) {
    if (!equal_ignoring_case(trimmed_cell(header.cells[i]), kCsvColumns[i])) return false;
  }
  return true;
}

// A row with the places of the header: a column the header lacks reads as an empty cell.
struct PlacedRow {
  const CsvRow& row;
  const ColumnPlaces& places;

  std::string_view cell(Column column) const { return trimmed_cell(untrimmed(column)); }

  // A name keeps its leading blanks, as a label may hold them.
  std::string_view untrimmed(Column column) const {
    const int at = places[column];
    if (at < 0 || static_cast<std::size_t>(at) >= row.cells.size()) return {};
    return row.cells[static_cast<std::size_t>(at)];
  }
};

// ---- numbers ----

std::optional<Scaled> hertz_of(std::string_view cell) {
  return scaled(cell, 6);
}

// Whether the cell holds a frequency at all: an empty or zero Frequency is an unused location.
bool has_frequency(std::string_view cell) {
  if (cell.empty()) return false;
  const std::optional<Scaled> mhz = scaled(cell, 6);
  return !mhz || mhz->value != 0 || !mhz->exact;
}

// ---- judging a row ----

struct Refusal {
  Column column;
  std::string message;
};

// The frequency text the field would hold, or why the editor would refuse it.
std::optional<std::string> frequency_field(Scaled frequency, std::string_view shown,
                                           const std::string& band_split, Refusal& refusal,
                                           Column column) {
  const std::int64_t hz = frequency.value;
  const bool uhf = band_split.starts_with('4');
  const std::int64_t low = (uhf ? 400 : 136) * kHzPerMHz;
  const std::int64_t high = (uhf ? 520 : 174) * kHzPerMHz;
  if (hz < low || hz > high) {
    refusal = {column, "ERROR: " + std::string(shown) + " is outside this personality's band"};
    return std::nullopt;
  }
  char field[10];
  write_frequency(field, hz / kHzPerUnit);
  const std::string text(field_text(field));
  if (!frequency.exact || hz % kHzPerUnit != 0 ||
      frequency_refusal(text.c_str(), band_split.c_str()) != nullptr) {
    refusal = {column, "ERROR: " + std::string(shown) + " is not on the 5 kHz or 6.25 kHz raster"};
    return std::nullopt;
  }
  return text;
}

// The tone text of the tone code table that a tone cell names, or why none does.
std::optional<std::string> tone_field(std::string_view cell, const ChirpRules& rules,
                                      Refusal& refusal, Column column) {
  const std::string name(kColumns[column].name);
  if (cell.empty()) {
    refusal = {column, "ERROR: " + name + " is empty; the Tone column asks for a tone"};
    return std::nullopt;
  }
  const std::optional<Scaled> wanted = scaled(cell, 2);
  if (!wanted) {
    refusal = {column, "ERROR: " + std::string(cell) + " is not a tone in Hz"};
    return std::nullopt;
  }
  const std::string* nearest = nullptr;
  std::int64_t nearest_distance = 0;
  for (const std::string& tone : rules.tones) {
    const std::optional<Scaled> value = scaled(personality::without_blanks_around(tone), 2);
    if (!value || value->value == 0) continue;
    if (wanted->exact && value->value == wanted->value) return tone;
    const std::int64_t distance = std::llabs(value->value - wanted->value);
    if (nearest == nullptr || distance < nearest_distance) {
      nearest = &tone;
      nearest_distance = distance;
    }
  }
  std::string message = "ERROR: " + std::string(cell) + " is not in VARNHOLT.COD";
  if (nearest != nullptr) {
    message += " (nearest " + std::string(personality::without_blanks_around(*nearest)) + ")";
  }
  refusal = {column, std::move(message)};
  return std::nullopt;
}

// A DTCS code as CHIRP shows it: three digits.
std::string dtcs_code(std::string_view cell) {
  if (cell.empty() || cell.size() > 3 ||
      !std::ranges::all_of(cell, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::string(cell);
  }
  return std::string(3 - cell.size(), '0') + std::string(cell);
}

struct Tones {
  std::string tx = personality::kToneNone;
  std::string rx = personality::kToneNone;
};

std::optional<Tones> tones_of(const PlacedRow& row, const ChirpRules& rules, Refusal& refusal) {
  Tones tones;
  const std::string_view mode = row.cell(kTone);
  const auto tone = [&](Column column) {
    return tone_field(row.cell(column), rules, refusal, column);
  };
  const auto not_carried = [&](Column column, std::string what, std::string why) {
    refusal = {column, "ERROR: " + what + " is not carried (" + why + ")"};
    return std::nullopt;
  };
  if (mode.empty()) return tones;
  if (equal_ignoring_case(mode, "Tone")) {
    const std::optional<std::string> tx = tone(kRToneFreq);
    if (!tx) return std::nullopt;
    tones.tx = *tx;
    return tones;
  }
  // CHIRP leaves rToneFreq at 88.5 on a TSQL channel: only cToneFreq counts.
  if (equal_ignoring_case(mode, "TSQL")) {
    const std::optional<std::string> both = tone(kCToneFreq);
    if (!both) return std::nullopt;
    tones.tx = tones.rx = *both;
    return tones;
  }
  if (equal_ignoring_case(mode, "DTCS") || equal_ignoring_case(mode, "DTCS-R")) {
    const std::string code = dtcs_code(row.cell(kDtcsCode));
    return not_carried(kTone, std::string(mode) + (code.empty() ? "" : " " + code),
                       "no digital codes");
  }
  if (equal_ignoring_case(mode, "TSQL-R")) {
    return not_carried(kTone, "TSQL-R", "no reversed tone squelch");
  }
  if (!equal_ignoring_case(mode, "Cross")) {
    refusal = {kTone, "ERROR: " + std::string(mode) + " is not a tone mode (Tone, TSQL or Cross)"};
    return std::nullopt;
  }
  // A file without a CrossMode column holds CHIRP's default cross mode.
  std::string_view cross = row.cell(kCrossMode);
  if (cross.empty()) cross = "Tone->Tone";
  const bool tx_tone =
      equal_ignoring_case(cross, "Tone->Tone") || equal_ignoring_case(cross, "Tone->");
  const bool rx_tone =
      equal_ignoring_case(cross, "Tone->Tone") || equal_ignoring_case(cross, "->Tone");
  if (!tx_tone && !rx_tone) {
    if (cross.find("DTCS") != std::string_view::npos) {
      return not_carried(kCrossMode, std::string(cross), "no digital codes");
    }
    refusal = {kCrossMode, "ERROR: " + std::string(cross) + " is not a cross mode"};
    return std::nullopt;
  }
  if (tx_tone) {
    const std::optional<std::string> tx = tone(kRToneFreq);
    if (!tx) return std::nullopt;
    tones.tx = *tx;
  }
  if (rx_tone) {
    const std::optional<std::string> rx = tone(kCToneFreq);
    if (!rx) return std::nullopt;
    tones.rx = *rx;
  }
  return tones;
}

// The transmit frequency in Hz that Duplex and Offset give (0: receive only).
std::optional<Scaled> transmit_hertz(const PlacedRow& row, Scaled rx, Refusal& refusal) {
  const std::string_view duplex = row.cell(kDuplex);
  if (duplex.empty()) return rx;
  if (equal_ignoring_case(duplex, "off")) return Scaled{};
  const std::string_view offset_cell = row.cell(kOffset);
  Scaled offset;
  if (!offset_cell.empty()) {
    const std::optional<Scaled> hz = hertz_of(offset_cell);
    if (!hz) {
      refusal = {kOffset, "ERROR: " + std::string(offset_cell) + " is not a number of MHz"};
      return std::nullopt;
    }
    offset = *hz;
  }
  const bool exact = rx.exact && offset.exact;
  if (duplex == "+") return Scaled{rx.value + offset.value, exact};
  if (duplex == "-") return Scaled{rx.value - offset.value, exact};
  if (equal_ignoring_case(duplex, "split")) {
    if (offset.value == 0) {
      refusal = {kOffset, "ERROR: A split channel's Offset is its transmit frequency"};
      return std::nullopt;
    }
    return offset;
  }
  refusal = {kDuplex, "ERROR: " + std::string(duplex) + " is not a duplex (+, -, split or off)"};
  return std::nullopt;
}

// What a label takes of a name, as the editor's label field takes the same keys: a to z as
// capitals, A to Z, 0 to 9, blank and _ as they are, every other character (a UTF-8 one too) a
// blank; cut to the field, trailing blanks dropped.
struct Label {
  std::string text;
  bool changed = false;  // something other than a letter's case differs from the name
};

Label label_of(std::string_view name) {
  Label label;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c >= 0x80 && c < 0xC0) continue;  // the rest of a UTF-8 character
    if (c >= 'a' && c <= 'z') {
      label.text += static_cast<char>(c - 'a' + 'A');
    } else if (c == ' ' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      label.text += static_cast<char>(c);
    } else {
      label.text += ' ';
      label.changed = true;
    }
  }
  constexpr std::size_t kWidth = sizeof(Channel::label) - 1;
  if (label.text.size() > kWidth) {
    label.text.resize(kWidth);
    label.changed = true;
  }
  label.text.resize(personality::without_trailing_blanks(label.text).size());
  return label;
}

// A name as a remark shows it: at most 40 characters.
std::string shown_name(std::string_view name) {
  constexpr std::size_t kShown = 40;
  return name.size() > kShown ? std::string(name.substr(0, kShown)) + "..." : std::string(name);
}

bool mode_taken(std::string_view mode) {
  return mode.empty() || equal_ignoring_case(mode, "FM") || equal_ignoring_case(mode, "NFM");
}

// Judges one row into `channel` (which holds the target's channel), or refuses it.
std::optional<Refusal> judge_row(const PlacedRow& row, const ChirpRules& rules,
                                 const std::string& band_split, Channel& channel) {
  Refusal refusal{kFrequency, ""};
  const std::string_view mode = row.cell(kMode);
  if (!mode_taken(mode))
    return Refusal{kMode, "ERROR: " + std::string(mode) + " is not this radio's"};

  const std::string_view rx_cell = row.cell(kFrequency);
  const std::optional<Scaled> rx = hertz_of(rx_cell);
  if (!rx)
    return Refusal{kFrequency, "ERROR: " + std::string(rx_cell) + " is not a frequency in MHz"};
  const std::optional<std::string> rx_text =
      frequency_field(*rx, rx_cell, band_split, refusal, kFrequency);
  if (!rx_text) return refusal;

  const std::optional<Scaled> tx = transmit_hertz(row, *rx, refusal);
  if (!tx) return refusal;
  std::string tx_text;
  if (tx->value != 0) {
    const Column column = row.cell(kDuplex).empty() ? kFrequency : kOffset;
    char shown[10];
    write_frequency(shown, std::max<std::int64_t>(tx->value, 0) / kHzPerUnit);
    const std::optional<std::string> text = frequency_field(
        *tx, "transmit " + std::string(personality::without_blanks_around(field_text(shown))),
        band_split, refusal, column);
    if (!text) return refusal;
    tx_text = *text;
  }

  const std::optional<Tones> tones = tones_of(row, rules, refusal);
  if (!tones) return refusal;

  set_field(channel.label, label_of(row.untrimmed(kName)).text);
  set_field(channel.rx_freq, *rx_text);
  set_field(channel.tx_freq, tx_text);
  set_field(channel.rx_vt, tones->rx);
  set_field(channel.tx_vt, tones->tx);
  return std::nullopt;
}

// Whether a row counts as one of the list's channels: unused locations (no Frequency) do not.
bool counts(const PlacedRow& row) {
  if (row.row.too_long) return true;
  if (row.row.cells.size() <= static_cast<std::size_t>(row.places[kFrequency])) return true;
  return has_frequency(row.cell(kFrequency));
}

bool same_location(std::string_view cell, std::string_view wanted) {
  const std::optional<Scaled> a = scaled(cell, 0);
  const std::optional<Scaled> b = scaled(wanted, 0);
  if (a && b && a->exact && b->exact) return a->value == b->value;
  return equal_ignoring_case(cell, wanted);
}

// The band of a new file: that of the first row taken, when it lies in one.
std::string band_of_first_row(const PlacedRow& row, const std::string& otherwise) {
  const std::optional<Scaled> frequency = hertz_of(row.cell(kFrequency));
  if (!frequency) return otherwise;
  const std::int64_t hz = frequency->value;
  if (hz >= 400 * kHzPerMHz && hz <= 520 * kHzPerMHz) return personality::kBandSplitUhf;
  if (hz >= 136 * kHzPerMHz && hz <= 174 * kHzPerMHz) return personality::kBandSplitVhf;
  return otherwise;
}

CsvRowRules chirp_row_rules() {
  return CsvRowRules{
      .longest_line = kLongestChirpLine, .long_line_ends_file = false, .comment_lines = true};
}

}  // namespace

std::vector<std::string> tone_texts(const personality::ToneTable& table) {
  constexpr int kCodes = 128;  // a VT code is seven bits
  std::vector<std::string> texts;
  for (int code = 0; code < kCodes; ++code) {
    char text[personality::kToneTextWidth];
    table.tone_text_of(code, text);
    if (std::ranges::find(texts, text) == texts.end()) texts.emplace_back(text);
  }
  return texts;
}

bool is_chirp_csv(std::string_view bytes) {
  std::vector<CsvRow> rows;
  // Only the header matters: the first bytes are enough to tell (a problem past it is the
  // reader's to report).
  constexpr std::size_t kHeaderBytes = 64 * 1024;
  split_csv_rows(bytes.substr(0, std::min(bytes.size(), kHeaderBytes)), chirp_row_rules(), rows);
  if (rows.empty() || is_our_header(rows.front())) return false;
  const ColumnPlaces places = places_of(rows.front());
  return places[kLocation] >= 0 || places[kFrequency] >= 0 || places[kName] >= 0;
}

ChirpChannels read_chirp_csv(std::string_view bytes, const ChirpRules& rules,
                             std::span<const Channel, kChannelCount> target) {
  ChirpChannels result;
  std::ranges::copy(target, result.channels.begin());
  result.band_split = rules.band_split;
  if (bytes.size() > kLargestChirpCsv) {
    result.problem = CsvProblem{1, "", "ERROR: The file is larger than 4 MB"};
    return result;
  }
  std::vector<CsvRow> rows;
  if (auto problem = split_csv_rows(bytes, chirp_row_rules(), rows)) {
    result.problem = std::move(problem);
    return result;
  }
  if (rows.empty()) {
    result.problem = CsvProblem{1, "", "ERROR: The file holds no header and no rows"};
    return result;
  }
  const CsvRow& header = rows.front();
  const ColumnPlaces places = places_of(header);
  if (places[kFrequency] < 0) {
    result.problem = CsvProblem{header.line, "", "ERROR: The header has no Frequency column"};
    return result;
  }

  std::size_t first = 1;
  if (rules.from) {
    if (places[kLocation] < 0) {
      result.problem =
          CsvProblem{header.line, "", "ERROR: The header has no Location column to start from"};
      return result;
    }
    while (first < rows.size() &&
           !same_location(PlacedRow{rows[first], places}.cell(kLocation), *rules.from)) {
      ++first;
    }
    if (first == rows.size()) {
      result.problem =
          CsvProblem{header.line, "Location", "ERROR: No row has Location " + *rules.from};
      return result;
    }
  }

  std::array<bool, kColumnCount> holds_something{};
  std::size_t counted = 0;
  for (std::size_t r = first; r < rows.size(); ++r) {
    const PlacedRow row{rows[r], places};
    if (!counts(row)) continue;
    ++counted;
    if (counted > kChannelCount) continue;
    const std::size_t place = counted - 1;
    if (rules.new_file && counted == 1)
      result.band_split = band_of_first_row(row, rules.band_split);
    const auto refuse = [&](std::string column, std::string message) {
      result.remarks.push_back(
          {CsvProblem{row.row.line, std::move(column), std::move(message)}, true});
      ++result.refused;
    };
    if (row.row.too_long) {
      refuse("", "ERROR: A line or a cell longer than " + std::to_string(kLongestChirpLine) +
                     " characters");
      continue;
    }
    if (row.row.cells.size() < header.cells.size()) {
      refuse("", "ERROR: " + platform::counted(row.row.cells.size(), "cell", "cells") +
                     "; the header has " + std::to_string(header.cells.size()));
      continue;
    }
    for (int c = 0; c < kColumnCount; ++c) {
      if (!row.cell(static_cast<Column>(c)).empty()) holds_something[c] = true;
    }
    Channel channel = result.channels[place];
    if (const std::optional<Refusal> refusal = judge_row(row, rules, result.band_split, channel)) {
      refuse(std::string(kColumns[refusal->column].name), refusal->message);
      continue;
    }
    channel.number = static_cast<std::int16_t>(place + 1);
    result.channels[place] = channel;
    result.taken[place] = true;
    const std::string_view name = row.untrimmed(kName);
    if (label_of(name).changed) {
      result.remarks.push_back(
          {CsvProblem{row.row.line, "Name",
                      "note: \"" + shown_name(name) + "\" is taken as \"" +
                          std::string(field_text(channel.label)) +
                          "\" (a label holds 8 of A to Z, 0 to 9, blank and _)"},
           false});
    }
  }
  if (counted == 0) {
    result.problem =
        CsvProblem{rows.back().line, "", "ERROR: No row has a Frequency; nothing to take"};
    return result;
  }
  if (counted > kChannelCount) {
    result.beyond =
        (counted == kChannelCount + 1 ? "row 17" : "rows 17 to " + std::to_string(counted)) +
        " not taken: a personality holds 16 channels; use --from";
  }
  std::vector<std::string> not_carried;
  for (int c = 0; c < kColumnCount; ++c) {
    if (!kColumns[c].carried && holds_something[c]) not_carried.emplace_back(kColumns[c].name);
  }
  if (!not_carried.empty()) result.not_carried = "not carried: " + joined(not_carried, ", ");
  return result;
}

}  // namespace editing
