#include "editing/csv_rows.h"

#include <csv.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

namespace editing {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool needs_quotes(std::string_view cell) {
  if (cell.empty()) return false;
  if (cell.front() == ' ' || cell.back() == ' ' || cell.front() == '\t' || cell.back() == '\t')
    return true;
  return cell.find_first_of(",\"\r\n") != std::string_view::npos;
}

// What libcsv's callbacks fill while the bytes are fed one at a time, so that every row knows
// the line it starts on.
struct Rows {
  std::vector<CsvRow>& rows;
  const CsvRowRules& rules;
  CsvRow current;
  int line = 1;  // the line of the byte being fed
  bool row_open = false;
};

void mark_too_long(CsvRow& row) {
  row.too_long = true;
  for (std::string& cell : row.cells) std::string().swap(cell);
}

void on_cell(void* data, std::size_t size, void* context) {
  Rows& rows = *static_cast<Rows*>(context);
  if (size > rows.rules.longest_line) mark_too_long(rows.current);
  if (rows.current.too_long) {
    rows.current.cells.emplace_back();
  } else {
    rows.current.cells.emplace_back(static_cast<const char*>(data), size);
  }
}

void on_row_end(int, void* context) {
  Rows& rows = *static_cast<Rows*>(context);
  const bool blank =
      !rows.current.too_long && std::ranges::all_of(rows.current.cells, &std::string::empty);
  if (!blank) rows.rows.push_back(std::move(rows.current));
  rows.current = CsvRow{};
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

}  // namespace

std::string describe(const CsvProblem& problem, std::string_view file) {
  std::string text(file);
  text += ':' + std::to_string(problem.line) + ": ";
  if (!problem.column.empty()) text += problem.column + ": ";
  return text + problem.message;
}

std::optional<CsvProblem> split_csv_rows(std::string_view bytes, const CsvRowRules& rules,
                                         std::vector<CsvRow>& out) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  std::unique_ptr<csv_parser, ParserDeleter> parser(new csv_parser{});
  if (csv_init(parser.get(), CSV_STRICT | CSV_STRICT_FINI) != 0) {
    return CsvProblem{1, "", "ERROR: Out of memory"};
  }
  Rows rows{out, rules, {}, 1, false};
  std::size_t line_length = 0;
  bool in_comment = false;
  char previous = '\0';
  for (const char byte : bytes) {
    if (is_binary(static_cast<unsigned char>(byte))) {
      return CsvProblem{rows.line, "", "ERROR: Binary data, not a CSV text"};
    }
    const bool line_end = byte == '\r' || byte == '\n';
    // A comment line starts where a row would and is never fed to the parser, which stands at
    // the start of a row meanwhile.
    if (rules.comment_lines && !rows.row_open && !in_comment && byte == '#') in_comment = true;
    if (in_comment && line_end) in_comment = false;
    if (!in_comment) {
      if (!line_end && !rows.row_open) {
        rows.current.line = rows.line;
        rows.row_open = true;
      }
      if (csv_parse(parser.get(), &byte, 1, on_cell, on_row_end, &rows) != 1) {
        return CsvProblem{rows.line, "", "ERROR: A quote inside a cell that is not quoted"};
      }
    }
    // CR LF, LF and a lone CR each end one line.
    if (byte == '\n' && previous == '\r') {
      // counted at the CR
    } else if (line_end) {
      ++rows.line;
      line_length = 0;
    } else if (++line_length > rules.longest_line && !in_comment) {
      if (rules.long_line_ends_file) {
        return CsvProblem{
            rows.line, "",
            "ERROR: Line longer than " + std::to_string(rules.longest_line) + " characters"};
      }
      if (!rows.current.too_long) mark_too_long(rows.current);
    }
    previous = byte;
  }
  if (csv_fini(parser.get(), on_cell, on_row_end, &rows) != 0) {
    return CsvProblem{rows.current.line, "", "ERROR: A quote that is not closed"};
  }
  return std::nullopt;
}

// A tab or a line end never begins a written cell: control bytes are written as their code page
// 437 glyphs, and CHIRP's cells come from our own fields.
bool formula_like(std::string_view cell) {
  const std::size_t first = cell.find_first_not_of(' ');
  return first != std::string_view::npos &&
         std::string_view("=+-@").find(cell[first]) != std::string_view::npos;
}

void append_csv_cell(std::string& line, std::string_view text, FormulaGuard guard) {
  if (!line.empty()) line += ',';
  std::string cell(text);
  if (guard == FormulaGuard::mark && formula_like(cell)) cell.insert(cell.begin(), kTextMark);
  if (!needs_quotes(cell)) {
    line += cell;
    return;
  }
  // libcsv writes the cell in quotes with every quote doubled: at most 2n + 2 bytes.
  std::string quoted(2 * cell.size() + 2, '\0');
  quoted.resize(csv_write(quoted.data(), quoted.size(), cell.data(), cell.size()));
  line += quoted;
}

std::string_view trimmed_cell(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

}  // namespace editing
