#pragma once

// A varnholt.toml in the working directory that turns the steps around programming off (no
// check window, no backup, no verify question), for tests of what a bare transfer does.

#include <fstream>

namespace test_support {

inline void program_without_extra_steps() {
  std::ofstream settings("varnholt.toml");
  settings << "[programming]\ncheck = false\nbackup = \"never\"\nverify = \"never\"\n";
}

}  // namespace test_support
