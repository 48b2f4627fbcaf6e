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

}  // namespace shell
