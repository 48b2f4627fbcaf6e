#pragma once

#include <string>
#include <vector>

namespace e2e {

// One character cell as tmux shows it. Colours are terminal colour numbers (0-7 the ANSI
// colours, 8-15 the bright ones, up to 255 for the 256-colour palette), -1 for the default.
struct ScreenCell {
  std::string glyph = " ";  // UTF-8
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool underline = false;
  bool reverse = false;
};

// The cells of a `capture-pane -p -e` text: its characters with the colours and attributes its
// escape sequences set. Cells past the end of a line (tmux drops trailing blanks) read as
// default blanks.
class ScreenCapture {
 public:
  explicit ScreenCapture(const std::string& captured);

  const ScreenCell& at(int row, int col) const;
  std::string row_text(int row) const;
  int rows() const { return static_cast<int>(rows_.size()); }

 private:
  std::vector<std::vector<ScreenCell>> rows_;
};

// The words of a text (split at blanks and line ends), and whether a word is among them.
std::vector<std::string> words_of(const std::string& text);
bool has_word(const std::vector<std::string>& words, const std::string& word);

}  // namespace e2e
