#pragma once

// varnholt.toml: the settings that the 117-byte setup record has no room for. Read at start,
// written when their form is Done; a missing or malformed file means the defaults.

#include <string>

namespace shell {

// 'P' and 'S' radios need one more power-up for a backup or a verify read, so the technician
// chooses whether the program asks each time, always does it or never does.
enum class AskPolicy { ask, always, never };

struct Settings {
  bool check = true;                  // before programming, list what the radio cannot hold
  AskPolicy backup = AskPolicy::ask;  // read a 'P'/'S' radio into backups/ first
  AskPolicy verify = AskPolicy::ask;  // read a 'P'/'S' radio back after programming
  std::string queue;                  // the spooler queue for the printer CUPS; "" = the default

  bool operator==(const Settings&) const = default;
};

inline constexpr char kSettingsFile[] = "varnholt.toml";

// `error` is empty when the file was read or is missing; otherwise it says in one line why the
// defaults were taken ("varnholt.toml:3: backup must be ask, always or never").
struct SettingsLoad {
  Settings settings;
  std::string error;
};

SettingsLoad settings_read(const char* path = kSettingsFile);

// Written through a temporary file and a rename; false when it could not be written (the old
// file is then as it was).
bool settings_write(const Settings& settings, const char* path = kSettingsFile);

// The program's one settings record, read at start.
Settings& the_settings();

}  // namespace shell
