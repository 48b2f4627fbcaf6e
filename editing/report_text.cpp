#include "editing/report_text.h"

#include <cstdint>
#include <vector>

#include "platform/utf8_cp437.h"

namespace editing {
namespace {

// One printed line: the cells the head has passed, and where it stands.
class HeadLine {
 public:
  void print(std::uint8_t character) {
    if (column_ >= cells_.size()) cells_.resize(column_ + 1, ' ');
    cells_[column_] = character;
    ++column_;
  }
  void back() {
    if (column_ > 0) --column_;
  }
  void to_start() { column_ = 0; }

  // The line as text, without trailing blanks; the head goes to a new line.
  void flush_to(std::string& out) {
    while (!cells_.empty() && cells_.back() == ' ') cells_.pop_back();
    for (const std::uint8_t cell : cells_) out += platform::cp437_to_utf8(cell);
    cells_.clear();
    column_ = 0;
  }
  bool empty() const { return cells_.empty(); }

 private:
  std::vector<std::uint8_t> cells_;
  std::size_t column_ = 0;
};

}  // namespace

std::string report_as_text(std::string_view printer_bytes) {
  std::string out;
  HeadLine line;
  for (const char byte : printer_bytes) {
    switch (byte) {
      case '\r':
        line.to_start();
        break;
      case '\n':
        line.flush_to(out);
        out += '\n';
        break;
      case '\b':
        line.back();
        break;
      case '\f':
        if (!line.empty()) {
          line.flush_to(out);
          out += '\n';
        }
        out += '\f';
        break;
      default:
        line.print(static_cast<std::uint8_t>(byte));
        break;
    }
  }
  if (!line.empty()) line.flush_to(out);
  return out;
}

}  // namespace editing
