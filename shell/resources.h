#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace shell {

// Where a resource file (varnholt.vvd, varnholt.hlp, varnholt.txt, VARNHOLT.COD) is read from:
// the working directory when it holds one, else the first of resource_directories() that does.
std::string resource_path(const char* name);

// The directories searched after the working directory, for a program at `program`: first
// <prefix>/share/varnholt beside the program's bin/ (so that any install prefix works), then, for
// a program in its build tree, the source tree's resources/, and for any other the data
// directory chosen when it was configured. An installed program never reads the source tree,
// which may be gone or hold another version.
std::vector<std::filesystem::path> resource_directories(const std::filesystem::path& program);

// The running program's own file (/proc/self/exe); empty when the system does not say.
std::filesystem::path running_program();

// Tests that need a resource to be missing turn the fallback off: only the working directory
// counts while it is off.
void set_resource_fallback(bool enabled);

}  // namespace shell
