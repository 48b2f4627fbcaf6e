#pragma once

#include <vector>

#include "personality/personality.h"

namespace shell {

// A few ready-made personalities for the demo directory and the simulated radios' first memory:
// a VHF county net, a UHF site and a mixed-raster marine set.
struct SamplePersonality {
  const char* file_name;
  personality::Personality personality;
};

std::vector<SamplePersonality> sample_personalities();

}  // namespace shell
