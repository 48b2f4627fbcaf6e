#pragma once

// A CSV file's bytes as rows of cells, and cells written back: what our own channel CSV and a
// CHIRP channel list share. libcsv does the quoting; around it, every row knows the file line it
// starts on (CR LF, LF and a lone CR each end one line), a byte order mark is skipped, rows of
// empty cells are dropped and binary bytes end the reading.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editing {

// The first thing wrong with a CSV: its line (from 1), the column of the cell ("" when the line
// or the file is wrong) and the message, in the words the editor's boxes use.
struct CsvProblem {
  int line = 1;
  std::string column;
  std::string message;
};

// "FILE:LINE: COLUMN: message", or "FILE:LINE: message" when no column is named.
std::string describe(const CsvProblem& problem, std::string_view file);

struct CsvRow {
  int line = 0;  // the file line the row starts on
  std::vector<std::string> cells;
  // A line of the row, or one cell, was longer than the rules allow; its cells are then empty,
  // so that a cell of a hundred thousand characters costs no memory.
  bool too_long = false;
};

struct CsvRowRules {
  std::size_t longest_line = 1000;
  // A longer line ends the reading with a problem (true) or only marks its row (false).
  bool long_line_ends_file = true;
  // A line whose first character is # holds a comment, not a row (CHIRP's files).
  bool comment_lines = false;
};

// Splits the bytes into rows; the first problem of the file's form (binary bytes, a stray or
// unclosed quote, a line too long where that ends the file) ends it and comes back instead.
std::optional<CsvProblem> split_csv_rows(std::string_view bytes, const CsvRowRules& rules,
                                         std::vector<CsvRow>& rows);

// Whether a spreadsheet would take the cell as a formula: its first character other than a blank
// is =, +, - or @.
bool formula_like(std::string_view cell);

// A leading ' makes a spreadsheet show a formula-like cell as the text it is.
inline constexpr char kTextMark = '\'';

// Whether a cell that could be formula-like is written with the ' in front: the texts (labels,
// names), which can come from a file made elsewhere; not CHIRP's fixed words such as "-" and
// "->Tone", which its reader needs as they are.
enum class FormulaGuard { mark, none };

// Appends a UTF-8 cell to a line, a comma before it when the line holds cells already: with a '
// in front when it is formula-like (unless `guard` is none), in quotes when it holds a comma, a
// quote or a line end or has a blank at an end.
void append_csv_cell(std::string& line, std::string_view cell,
                     FormulaGuard guard = FormulaGuard::mark);

// A cell without the blanks and tabs at its ends.
std::string_view trimmed_cell(std::string_view cell);

// Whether two texts are the same letters in either case.
bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace editing
