#include "editing/cups_printing.h"

#include <vector>

#include "editing/report_text.h"
#include "editing/spooler.h"

namespace editing {

bool valid_queue_name(std::string_view queue) {
  if (queue.empty() || queue.size() > 127 || queue.front() == '-') return false;
  for (const char c : queue) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == 0x7F) return false;
    if (c == '/' || c == '\\' || c == '#' || c == '"' || c == '\'') return false;
  }
  return true;
}

bool print_to_cups(const std::string& lp, const std::string& queue, std::string_view report_bytes) {
  if (lp.empty()) return false;
  std::vector<std::string> arguments;
  if (!queue.empty()) {
    if (!valid_queue_name(queue)) return false;
    arguments = {"-d", queue};
  }
  return run_spooler(lp, arguments, report_text(report_bytes, FormFeed::kept));
}

}  // namespace editing
