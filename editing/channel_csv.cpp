#include "editing/channel_csv.h"

#include <csv.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <memory>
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

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::int64_t kUnitsPerMHz = 100'000;  // frequencies in units of 10 Hz

// ---- writing ----

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool needs_quotes(std::string_view cell) {
  if (cell.empty()) return false;
  if (cell.front() == ' ' || cell.back() == ' ' || cell.front() == '\t' || cell.back() == '\t')
    return true;
  return cell.find_first_of(",\"\r\n") != std::string_view::npos;
}

// A spreadsheet takes a cell as a formula when its first character other than a blank is =, +,
// - or @ (a tab or a line end never begins a cell: control bytes are written as their code page
// 437 glyphs). The editor never makes such a label, but a file made elsewhere can hold one.
bool formula_like(std::string_view cell) {
  const std::size_t first = cell.find_first_not_of(' ');
  return first != std::string_view::npos &&
         std::string_view("=+-@").find(cell[first]) != std::string_view::npos;
}

// A leading ' makes a spreadsheet show such a cell as the text it is.
constexpr char kTextMark = '\'';

// A cell of the file's code page 437 text, written as UTF-8.
void append_cell(std::string& line, std::string_view cp437) {
  if (!line.empty()) line += ',';
  std::string cell = platform::cp437_to_utf8(cp437);
  if (formula_like(cell)) cell.insert(cell.begin(), kTextMark);
  if (!needs_quotes(cell)) {
    line += cell;
    return;
  }
  // libcsv writes the cell in quotes with every quote doubled: at most 2n + 2 bytes.
  std::string quoted(2 * cell.size() + 2, '\0');
  quoted.resize(csv_write(quoted.data(), quoted.size(), cell.data(), cell.size()));
  line += quoted;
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

struct Row {
  int line = 0;
  std::vector<std::string> cells;
};

// What libcsv's callbacks fill while the bytes are fed one at a time, so that every row knows
// the line it starts on.
struct Rows {
  std::vector<Row> rows;
  Row current;
  int line = 1;  // the line of the byte being fed
  bool row_open = false;
};

void on_cell(void* data, std::size_t size, void* rows) {
  static_cast<Rows*>(rows)->current.cells.emplace_back(static_cast<const char*>(data), size);
}

void on_row_end(int, void* data) {
  Rows& rows = *static_cast<Rows*>(data);
  const bool blank = std::ranges::all_of(rows.current.cells, &std::string::empty);
  if (!blank) rows.rows.push_back(std::move(rows.current));
  rows.current = Row{};
  rows.row_open = false;
}

struct ParserDeleter {
  void operator()(csv_parser* parser) const {
    csv_free(parser);
    delete parser;
  }
};

bool is_binary(unsigned char byte) {
  return (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7F;
}

// Splits the bytes into rows of cells; the first problem of the file's form ends it.
std::optional<CsvProblem> split_rows(std::string_view bytes, Rows& rows) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  std::unique_ptr<csv_parser, ParserDeleter> parser(new csv_parser{});
  if (csv_init(parser.get(), CSV_STRICT | CSV_STRICT_FINI) != 0) {
    return CsvProblem{1, "", "ERROR: Out of memory"};
  }
  std::size_t line_length = 0;
  char previous = '\0';
  for (const char byte : bytes) {
    if (is_binary(static_cast<unsigned char>(byte))) {
      return CsvProblem{rows.line, "", "ERROR: Binary data, not a CSV text"};
    }
    const bool line_end = byte == '\r' || byte == '\n';
    if (!line_end && !rows.row_open) {
      rows.current.line = rows.line;
      rows.row_open = true;
    }
    if (csv_parse(parser.get(), &byte, 1, on_cell, on_row_end, &rows) != 1) {
      return CsvProblem{rows.line, "", "ERROR: A quote inside a cell that is not quoted"};
    }
    // CR LF, LF and a lone CR each end one line.
    if (byte == '\n' && previous == '\r') {
      // counted at the CR
    } else if (line_end) {
      ++rows.line;
      line_length = 0;
    } else if (++line_length > kLongestCsvLine) {
      return CsvProblem{
          rows.line, "",
          "ERROR: Line longer than " + std::to_string(kLongestCsvLine) + " characters"};
    }
    previous = byte;
  }
  if (csv_fini(parser.get(), on_cell, on_row_end, &rows) != 0) {
    return CsvProblem{rows.current.line, "", "ERROR: A quote that is not closed"};
  }
  return std::nullopt;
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

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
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

// A frequency in 10 Hz units as "%8.4f" writes it; an odd multiple of 6.25 kHz, which four
// decimals would round, gets five decimals in nine characters.
void write_frequency(char (&field)[10], std::int64_t units) {
  const long long whole = units / kUnitsPerMHz;
  const long long fraction = units % kUnitsPerMHz;
  if (fraction % 10 == 0) {
    personality::format_field(field, sizeof field, "%3lld.%04lld", whole, fraction / 10);
  } else {
    personality::format_field(field, sizeof field, "%3lld.%05lld", whole, fraction);
  }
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

std::string channels_csv(const personality::Personality& p) {
  std::string csv = header_line() + "\r\n";
  for (const Channel& channel : p.main.channels) csv += row_of(channel) + "\r\n";
  return csv;
}

std::string describe(const CsvProblem& problem, std::string_view file) {
  std::string text(file);
  text += ':' + std::to_string(problem.line) + ": ";
  if (!problem.column.empty()) text += problem.column + ": ";
  return text + problem.message;
}

CsvChannels read_channels_csv(std::string_view bytes, const CsvRules& rules) {
  CsvChannels result;
  Rows rows;
  const bool too_large = bytes.size() > kLargestCsv;
  if (auto problem = split_rows(bytes.substr(0, kLargestCsv), rows)) {
    result.problem = std::move(problem);
    return result;
  }
  if (too_large) {
    result.problem = CsvProblem{1, "", "ERROR: The file is larger than 1 MB"};
    return result;
  }
  if (rows.rows.empty()) {
    result.problem = CsvProblem{1, "", "ERROR: The file holds no header and no channels"};
    return result;
  }
  if (auto problem = wrong_header(rows.rows.front())) {
    result.problem = std::move(problem);
    return result;
  }
  const std::size_t channel_rows = rows.rows.size() - 1;
  if (channel_rows > personality::PersonalityMain::kChannelCount) {
    result.problem = CsvProblem{rows.rows[personality::PersonalityMain::kChannelCount + 1].line, "",
                                "ERROR: More than 16 channels"};
    return result;
  }
  std::array<int, personality::PersonalityMain::kChannelCount + 1> line_of_number{};
  for (std::size_t i = 0; i < channel_rows; ++i) {
    const Row& row = rows.rows[i + 1];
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
        CsvProblem{rows.rows.back().line, "",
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
