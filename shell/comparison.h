#pragma once

// Two personalities compared in words, as the compare screen and `varnholt compare` show them.

#include <optional>
#include <string>
#include <vector>

#include "personality/differences.h"

namespace shell {

struct Comparison {
  bool same = true;
  std::vector<std::string> lines;  // one per difference, or "The personalities are the same";
                                   // then the line of the fields left out, when any are
};

// The differences between `a` and `b`, leaving out the fields named in `left_out` (those a
// radio does not store).
Comparison compare_personalities(const personality::Personality& a,
                                 const personality::Personality& b,
                                 const std::vector<std::string>& left_out = {});

// Adds the line to `lines`, a line wider than `width` going on over the next lines (indented),
// broken after a comma where it can be.
void add_wrapped(std::vector<std::string>& lines, std::string line, std::size_t width);

}  // namespace shell
