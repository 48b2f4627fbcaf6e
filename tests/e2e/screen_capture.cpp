/*
 * Turns the text of a captured terminal screen into a grid of styled character cells that tests
 * can query by row and column. The constructor walks each line byte by byte: SGR sequences go
 * through apply_sgr and change a running style, other escapes are skipped, and what remains
 * becomes cells that copy the style as it stands at that point. Lookups outside the grid give a
 * default blank cell or an empty string instead of failing.
 */
#include "tests/e2e/screen_capture.h"

#include <cstdlib>
#include <sstream>

namespace e2e {
namespace {

// An empty field counts as 0, and so does an empty list, because ESC [ m means the same as ESC [ 0
// m. "1;31" gives {1, 31} and "" gives {0}.
std::vector<int> numbers_of(const std::string& parameters) {
  std::vector<int> numbers;
  std::istringstream text(parameters);
  for (std::string part; std::getline(text, part, ';');) numbers.push_back(std::atoi(part.c_str()));
  if (numbers.empty()) numbers.push_back(0);
  return numbers;
}

// Applies one SGR sequence (ESC [ ... m) to the current style.
void apply_sgr(const std::string& parameters, ScreenCell& style) {
  const std::vector<int> n = numbers_of(parameters);
  for (std::size_t i = 0; i < n.size(); ++i) {
    const int p = n[i];
    if (p == 0) {
      style = ScreenCell{};
    } else if (p == 1) {
      style.bold = true;
    } else if (p == 22) {
      style.bold = false;
    } else if (p == 4) {
      style.underline = true;
    } else if (p == 24) {
      style.underline = false;
    } else if (p == 5) {
      style.blink = true;
    } else if (p == 25) {
      style.blink = false;
    } else if (p == 7) {
      style.reverse = true;
    } else if (p == 27) {
      style.reverse = false;
    } else if (p >= 30 && p <= 37) {
      style.foreground = p - 30;
    } else if (p >= 90 && p <= 97) {
      style.foreground = p - 90 + 8;
    } else if (p == 39) {
      style.foreground = -1;
    } else if (p >= 40 && p <= 47) {
      style.background = p - 40;
    } else if (p >= 100 && p <= 107) {
      style.background = p - 100 + 8;
    } else if (p == 49) {
      // Palette colours take three numbers: 38;5;208 sets foreground 208. Skipping the two extra
      // numbers keeps the 5 from being read as blink.
      style.background = -1;
    } else if ((p == 38 || p == 48) && i + 2 < n.size() && n[i + 1] == 5) {
      (p == 38 ? style.foreground : style.background) = n[i + 2];
      i += 2;
    } else if ((p == 38 || p == 48) && i + 4 < n.size() && n[i + 1] == 2) {
      i += 4;  // direct colour; not used by the console
    }
  }
}

std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

ScreenCapture::ScreenCapture(const std::string& captured) {
  // tmux carries the style from one line to the next.
  ScreenCell style;
  std::istringstream lines(captured);
  for (std::string line; std::getline(lines, line);) {
    // The row is added before anything is parsed, so an empty line still takes its place and row
    // numbers match screen lines.
    std::vector<ScreenCell>& row = rows_.emplace_back();
    std::size_t i = 0;
    while (i < line.size()) {
      if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
        std::size_t end = i + 2;
        while (end < line.size() && (line[end] < 0x40 || line[end] > 0x7E)) ++end;
        if (end < line.size() && line[end] == 'm')
          apply_sgr(line.substr(i + 2, end - i - 2), style);
        // For a sequence cut off by the end of the line, this lands past the end and stops the
        // loop.
        i = end + 1;
      } else if (line[i] == '\x1b') {
        // Character set selection and the like: ESC and one byte, or ESC ( B.
        i += (i + 1 < line.size() && line[i + 1] == '(') ? 3 : 2;
      } else {
        const std::size_t length = utf8_length(static_cast<unsigned char>(line[i]));
        ScreenCell cell = style;
        cell.glyph = line.substr(i, length);
        row.push_back(cell);
        i += length;
      }
    }
  }
}

const ScreenCell& ScreenCapture::at(int row, int col) const {
  // Static, so that the reference handed back for a missing cell stays valid after the call.
  static const ScreenCell blank;
  if (row < 0 || row >= rows() || col < 0) return blank;
  const std::vector<ScreenCell>& cells = rows_[static_cast<std::size_t>(row)];
  return col < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(col)] : blank;
}

std::string ScreenCapture::row_text(int row) const {
  std::string text;
  if (row < 0 || row >= rows()) return text;
  for (const ScreenCell& cell : rows_[static_cast<std::size_t>(row)]) text += cell.glyph;
  return text;
}

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool has_word(const std::vector<std::string>& words, const std::string& word) {
  for (const std::string& w : words) {
    if (w == word) return true;
  }
  return false;
}

}  // namespace e2e
