#include "editing/channel_csv.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "editing/validators.h"
#include "personality/text_field.h"
#include "platform/counted.h"
#include "platform/utf8_cp437.h"

namespace editing {
namespace {

using personality::Channel;
using personality::field_text;
using personality::set_field;
using personality::without_trailing_blanks;

enum Column { kChannel, kLabel, kTxFreq, kTxVt, kTxI, kRxFreq, kRxVt, kRxI, kC, kS, kL };
constexpr std::size_t kColumnCount = kCsvColumns.size();

// Each column stands where its field stands in the channel table.
static_assert([] {
  constexpr std::pair<Column, std::string_view> kMembers[] = {
      {kChannel, "number"}, {kLabel, "label"},    {kTxFreq, "tx_freq"}, {kTxVt, "tx_vt"},
      {kTxI, "tx_i_flag"},  {kRxFreq, "rx_freq"}, {kRxVt, "rx_vt"},     {kRxI, "rx_i_flag"},
      {kC, "c_flag"},       {kS, "s_flag"},       {kL, "l_flag"}};
  if (std::size(kMembers) != kColumnCount) return false;
  for (const auto& [column, member] : kMembers) {
    if (personality::kChannelFields[column].member != member) return false;
  }
  return true;
}());

// ---- writing ----

std::string_view trimmed(std::string_view text) {
  return trimmed_cell(text);
}

// A cell of the file's code page 437 text, written as UTF-8.
void append_cell(std::string& line, std::string_view cp437) {
  append_csv_cell(line, platform::cp437_to_utf8(cp437));
}

// "Channel,Label,Tx Freq,Tx VT,Tx I,Rx Freq,Rx VT,Rx I,C,S,L"
std::string header_line() {
  std::string header;
  for (const std::string_view column : kCsvColumns) append_cell(header, column);
  return header;
}

// A tone as the editor shows it, without the blank that right-aligns it in its field.
std::string_view shown_tone(std::string_view tone) {
  return trimmed(tone);
}

std::string_view flag_cell(std::uint8_t flag) {
  return flag != 0 ? "X" : "";
}

std::string row_of(const Channel& channel) {
  std::string line;
  append_cell(line, std::to_string(channel.number));
  append_cell(line, without_trailing_blanks(field_text(channel.label)));
  append_cell(line, trimmed(field_text(channel.tx_freq)));
  append_cell(line, shown_tone(field_text(channel.tx_vt)));
  append_cell(line, flag_cell(channel.tx_i_flag));
  append_cell(line, trimmed(field_text(channel.rx_freq)));
  append_cell(line, shown_tone(field_text(channel.rx_vt)));
  append_cell(line, flag_cell(channel.rx_i_flag));
  append_cell(line, flag_cell(channel.c_flag));
  append_cell(line, flag_cell(channel.s_flag));
  append_cell(line, flag_cell(channel.l_flag));
  return line;
}

// ---- reading the lines ----

using Row = CsvRow;

std::optional<CsvProblem> split_rows(std::string_view bytes, std::vector<Row>& rows) {
  return split_csv_rows(bytes, CsvRowRules{.longest_line = kLongestCsvLine}, rows);
}

// ---- judging the cells ----

// A cell as it was before export marked it as text: the leading ' of a formula-like cell goes.
std::string_view unmarked(std::string_view cell) {
  if (cell.size() > 1 && cell.front() == kTextMark && formula_like(cell.substr(1))) {
    cell.remove_prefix(1);
  }
  return cell;
}

// A label as the editor's label field takes the same keys: a to z as capitals.
std::string typed_as_label(std::string_view cell) {
  std::string label(cell);
  for (char& c : label) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return label;
}

bool is_one_of(std::string_view text, std::initializer_list<std::string_view> words) {
  return std::ranges::any_of(words,
                             [text](std::string_view w) { return equal_ignoring_case(text, w); });
}

// A plain decimal number: an optional sign, digits and at most one point, at least one digit.
bool is_decimal(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  bool digit = false;
  bool point = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

// The tone text of the list whose value the cell holds. Empty, NONE and 0 are no tone.
std::optional<std::string> tone_of(std::string_view cell, const CsvRules& rules,
                                   std::string& message) {
  for (const std::string& tone : rules.tones) {
    if (equal_ignoring_case(trimmed(tone), cell)) return tone;
  }
  if (cell.empty() || is_one_of(cell, {"NONE"}) ||
      (is_decimal(cell) && personality::number_of(cell) == 0.0)) {
    return std::string(personality::kToneNone);
  }
  if (!is_decimal(cell)) {
    message = "ERROR: A VT tone is NONE or a number of Hz, as 67.0";
    return std::nullopt;
  }
  const std::string text(cell);
  if (const char* refusal = tone_refusal(text.c_str())) {
    message = refusal;
    return std::nullopt;
  }
  // Tenths of a hertz, truncated as the tone rule scales them.
  const auto tenths = [](double hz) { return static_cast<long long>(hz * 100.0 + 0.0001) / 10; };
  const long long wanted = tenths(personality::number_of(cell));
  for (const std::string& tone : rules.tones) {
    if (personality::number_of(tone) != 0.0 && tenths(personality::number_of(tone)) == wanted) {
      return tone;
    }
  }
  message = "ERROR: VT tone not in the tone list";
  return std::nullopt;
}

std::optional<std::uint8_t> flag_of(std::string_view cell) {
  if (cell.empty() || is_one_of(cell, {"0", "no", "off"})) return 0;
  if (is_one_of(cell, {"X", "1", "yes", "on"})) return 1;
  return std::nullopt;
}

// Judges one row into `channel`; the first cell that fails gives the problem.
std::optional<CsvProblem> read_row(
    const Row& row, const CsvRules& rules, Channel& channel,
    std::array<int, personality::PersonalityMain::kChannelCount + 1>& line_of_number) {
  const auto problem = [&row](Column column, std::string message) {
    return CsvProblem{row.line, std::string(kCsvColumns[column]), std::move(message)};
  };
  const auto cell = [&row](Column column) {
    return trimmed(unmarked(trimmed(row.cells[column])));
  };
  channel = Channel{};

  const std::string_view number = cell(kChannel);
  const int value = is_decimal(number) && number.find('.') == std::string_view::npos
                        ? personality::integer_of(number)
                        : 0;
  if (value < 1 || value > personality::PersonalityMain::kChannelCount) {
    return problem(kChannel, "ERROR: Channel must be a number from 1 to 16");
  }
  if (line_of_number[value] != 0) {
    return problem(kChannel, "ERROR: Channel " + std::to_string(value) + " is on line " +
                                 std::to_string(line_of_number[value]) + " already");
  }
  line_of_number[value] = row.line;
  channel.number = static_cast<std::int16_t>(value);

  const std::string label = typed_as_label(without_trailing_blanks(unmarked(row.cells[kLabel])));
  if (label.size() >= sizeof channel.label) {
    return problem(kLabel, "ERROR: A label holds at most 8 characters");
  }
  if (const char* refusal = name_refusal(label.c_str())) return problem(kLabel, refusal);
  set_field(channel.label, label);

  for (const auto& [column, field] :
       {std::pair{kTxFreq, &channel.tx_freq}, std::pair{kRxFreq, &channel.rx_freq}}) {
    const std::string text(cell(column));
    if (!text.empty() && !is_decimal(text)) {
      return problem(column, "ERROR: A frequency is a number of MHz, as 155.7450");
    }
    if (const char* refusal = frequency_refusal(text.c_str(), rules.band_split.c_str())) {
      return problem(column, refusal);
    }
    const auto units =
        static_cast<std::int64_t>(personality::number_of(text) * kUnitsPerMHz + 0.0001);
    if (units != 0) write_frequency(*field, units);
  }

  for (const auto& [column, field] :
       {std::pair{kTxVt, &channel.tx_vt}, std::pair{kRxVt, &channel.rx_vt}}) {
    std::string message;
    const std::optional<std::string> tone = tone_of(cell(column), rules, message);
    if (!tone) return problem(column, message);
    set_field(*field, *tone);
  }

  for (const auto& [column, flag] :
       {std::pair{kTxI, &channel.tx_i_flag}, std::pair{kRxI, &channel.rx_i_flag},
        std::pair{kC, &channel.c_flag}, std::pair{kS, &channel.s_flag},
        std::pair{kL, &channel.l_flag}}) {
    const std::optional<std::uint8_t> value_of_flag = flag_of(cell(column));
    if (!value_of_flag) {
      return problem(column,
                     "ERROR: A flag is X, 1, yes or on when set; empty, 0, no or off when not");
    }
    *flag = *value_of_flag;
  }
  return std::nullopt;
}

std::optional<CsvProblem> wrong_width(const Row& row) {
  if (row.cells.size() == kColumnCount) return std::nullopt;
  return CsvProblem{row.line, "",
                    "ERROR: " + platform::counted(row.cells.size(), "column", "columns") +
                        "; a line has " +
                        std::to_string(kColumnCount) + ": " + header_line()};
}

std::optional<CsvProblem> wrong_header(const Row& row) {
  if (auto problem = wrong_width(row)) return problem;
  for (std::size_t i = 0; i < kColumnCount; ++i) {
    if (!equal_ignoring_case(trimmed(row.cells[i]), kCsvColumns[i])) {
      return CsvProblem{row.line, "",
                        "ERROR: Column " + std::to_string(i + 1) + " of the header must be " +
                            std::string(kCsvColumns[i])};
    }
  }
  return std::nullopt;
}

}  // namespace

void write_frequency(char (&field)[10], std::int64_t units) {
  const long long whole = units / kUnitsPerMHz;
  const long long fraction = units % kUnitsPerMHz;
  if (fraction % 10 == 0) {
    personality::format_field(field, sizeof field, "%3lld.%04lld", whole, fraction / 10);
  } else {
    personality::format_field(field, sizeof field, "%3lld.%05lld", whole, fraction);
  }
}

std::string channels_csv(const personality::Personality& p) {
  std::string csv = header_line() + "\r\n";
  for (const Channel& channel : p.main.channels) csv += row_of(channel) + "\r\n";
  return csv;
}

CsvChannels read_channels_csv(std::string_view bytes, const CsvRules& rules) {
  CsvChannels result;
  std::vector<Row> rows;
  const bool too_large = bytes.size() > kLargestCsv;
  if (auto problem = split_rows(bytes.substr(0, kLargestCsv), rows)) {
    result.problem = std::move(problem);
    return result;
  }
  if (too_large) {
    result.problem = CsvProblem{1, "", "ERROR: The file is larger than 1 MB"};
    return result;
  }
  if (rows.empty()) {
    result.problem = CsvProblem{1, "", "ERROR: The file holds no header and no channels"};
    return result;
  }
  if (auto problem = wrong_header(rows.front())) {
    result.problem = std::move(problem);
    return result;
  }
  const std::size_t channel_rows = rows.size() - 1;
  if (channel_rows > personality::PersonalityMain::kChannelCount) {
    result.problem = CsvProblem{rows[personality::PersonalityMain::kChannelCount + 1].line, "",
                                "ERROR: More than 16 channels"};
    return result;
  }
  std::array<int, personality::PersonalityMain::kChannelCount + 1> line_of_number{};
  for (std::size_t i = 0; i < channel_rows; ++i) {
    const Row& row = rows[i + 1];
    if (auto problem = wrong_width(row)) {
      result.problem = std::move(problem);
      return result;
    }
    if (auto problem = read_row(row, rules, result.channels[i], line_of_number)) {
      result.problem = std::move(problem);
      return result;
    }
    result.lines[i] = row.line;
  }
  if (channel_rows < personality::PersonalityMain::kChannelCount) {
    result.problem =
        CsvProblem{rows.back().line, "",
                   "ERROR: " + platform::counted(channel_rows, "channel", "channels") +
                       "; the file needs all 16"};
  }
  return result;
}

std::optional<std::size_t> first_out_of_order(
    std::span<const personality::Channel, personality::PersonalityMain::kChannelCount> channels) {
  for (std::size_t i = 1; i < channels.size(); ++i) {
    if (channels[i].number < channels[i - 1].number) return i;
  }
  return std::nullopt;
}

}  // namespace editing
