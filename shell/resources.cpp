#include "shell/resources.h"

#include <algorithm>
#include <system_error>

namespace shell {
namespace {

namespace fs = std::filesystem;

bool fallback_enabled = true;

bool is_file(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

fs::path canonical_or_same(const fs::path& path) {
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(path, error);
  return error ? path : canonical;
}

// True when `path` lies inside `directory` (both taken as the system resolves them).
bool lies_within(const fs::path& path, const fs::path& directory) {
  const fs::path inner = canonical_or_same(path);
  const fs::path outer = canonical_or_same(directory);
  return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

}  // namespace

fs::path running_program() {
  std::error_code error;
  fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path{} : program;
}

std::vector<fs::path> resource_directories(const fs::path& program) {
  std::vector<fs::path> directories;
  if (program.empty()) return {fs::path(VARNHOLT_INSTALLED_DATA_DIR)};
  directories.push_back(program.parent_path().parent_path() / "share" / "varnholt");
  if (lies_within(program, VARNHOLT_BUILD_DIR))
    directories.emplace_back(VARNHOLT_SOURCE_DATA_DIR);
  else
    directories.emplace_back(VARNHOLT_INSTALLED_DATA_DIR);
  return directories;
}

std::string resource_path(const char* name) {
  if (is_file(name) || !fallback_enabled) return name;
  for (const fs::path& directory : resource_directories(running_program())) {
    if (is_file(directory / name)) return (directory / name).string();
  }
  return name;  // not anywhere: the caller's open fails as it would on the plain name
}

void set_resource_fallback(bool enabled) {
  fallback_enabled = enabled;
}

}  // namespace shell
