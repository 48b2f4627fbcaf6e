#include "shell/resources.h"

#include <filesystem>
#include <system_error>

namespace shell {
namespace {

namespace fs = std::filesystem;

bool fallback_enabled = true;

bool is_file(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// The program counts as installed when it runs from the installed binary directory.
bool running_installed() {
  std::error_code error;
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) return false;
  return fs::weakly_canonical(exe.parent_path(), error) ==
         fs::weakly_canonical(fs::path(VARNHOLT_INSTALLED_BIN_DIR), error);
}

}  // namespace

std::string resource_path(const char* name) {
  if (is_file(name) || !fallback_enabled) return name;
  const fs::path installed = fs::path(VARNHOLT_INSTALLED_DATA_DIR) / name;
  const fs::path source = fs::path(VARNHOLT_SOURCE_DATA_DIR) / name;
  const bool installed_first = running_installed();
  const fs::path& first = installed_first ? installed : source;
  const fs::path& second = installed_first ? source : installed;
  if (is_file(first)) return first.string();
  if (is_file(second)) return second.string();
  return name;  // not anywhere: the caller's open fails as it would on the plain name
}

void set_resource_fallback(bool enabled) {
  fallback_enabled = enabled;
}

}  // namespace shell
