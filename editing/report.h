#pragma once

// The printed personality report: one page listing the 16 channels and every option.

#include <string>

#include "personality/personality.h"

namespace editing {

// The bytes the printer receives for `p`, exactly as DOS sent them through a text-mode stream:
// each line ends in CR LF, the shaded banner is code page 437 byte 176, the backspaces that put
// the maker's name over the banner are there, and a single form feed ends the page.
std::string personality_report(const personality::Personality& p);

}  // namespace editing
