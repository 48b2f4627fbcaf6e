#include "shell/comparison.h"

#include <algorithm>

namespace shell {

Comparison compare_personalities(const personality::Personality& a,
                                 const personality::Personality& b,
                                 const std::vector<std::string>& left_out) {
  Comparison comparison;
  for (const personality::Difference& d : personality::differences(a, b)) {
    if (std::ranges::find(left_out, d.field) != left_out.end()) continue;
    comparison.lines.push_back(personality::describe(d));
  }
  comparison.same = comparison.lines.empty();
  if (comparison.same) comparison.lines.emplace_back("The personalities are the same");
  if (const std::string line = personality::not_stored_line(left_out); !line.empty()) {
    comparison.lines.push_back(line);
  }
  return comparison;
}

void add_wrapped(std::vector<std::string>& lines, std::string line, std::size_t width) {
  while (line.size() > width) {
    std::size_t cut = line.rfind(", ", width - 1);
    cut = cut == std::string::npos ? width : cut + 1;
    lines.push_back(line.substr(0, cut));
    const std::size_t next = line.find_first_not_of(' ', cut);
    if (next == std::string::npos) return;
    line = "  " + line.substr(next);
  }
  lines.push_back(std::move(line));
}

}  // namespace shell
