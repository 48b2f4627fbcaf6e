#pragma once

#include <string>

namespace shell {

// Where a resource file (varnholt.vvd, varnholt.hlp, varnholt.txt, VARNHOLT.COD) is read from:
// the working directory when it holds one, else the installed data directory for an installed
// program, else the source tree's resources/ for a program run from its build folder.
std::string resource_path(const char* name);

// Tests that need a resource to be missing turn the fallback off: only the working directory
// counts while it is off.
void set_resource_fallback(bool enabled);

}  // namespace shell
