#pragma once

// varnholt.toml: the settings that the 117-byte setup record has no room for. Read at start,
// written when their form is Done; a missing or malformed file means the defaults.

#include <optional>
#include <string>
#include <string_view>

#include "radiolink/radio_commands.h"

namespace shell {

// 'P' and 'S' radios need one more power-up for a backup or a verify read, so the technician
// chooses whether the program asks each time, always does it or never does.
using radiolink::StepPolicy;

struct Settings {
  bool check = true;                  // before programming, list what the radio cannot hold
  StepPolicy backup = StepPolicy::ask;  // read a 'P'/'S' radio into backups/ first
  StepPolicy verify = StepPolicy::ask;  // read a 'P'/'S' radio back after programming
  std::string queue;                  // the spooler queue for the printer CUPS; "" = the default
  bool capture = false;               // record every transfer's lines into captures/
  std::string adapter_serial;         // the setup's FT232H: the adapter's serial, "" = the first
  char adapter_interface = 'A';       // FT2232H/FT4232H: which interface, 'A' to 'D'

  bool operator==(const Settings&) const = default;
};

inline constexpr char kSettingsFile[] = "varnholt.toml";

// The policy's word in the file and the form ("ask", "always", "never"), and back; nothing for
// another word.
std::string_view word_of(StepPolicy policy);
std::optional<StepPolicy> policy_of(std::string_view word);

// `error` is empty when the file was read or is missing; otherwise it says in one line why the
// defaults were taken ("varnholt.toml:3: backup must be ask, always or never"; "varnholt.toml:
// cannot be read" for a link planted at the name, which is not followed).
struct SettingsLoad {
  Settings settings;
  std::string error;
};

SettingsLoad settings_read(const char* path = kSettingsFile);

// Written through a temporary file, a rename and a sync of the folder; false when it could not
// be written (the old file is then as it was).
bool settings_write(const Settings& settings, const char* path = kSettingsFile);

// The program's one settings record, read at start.
Settings& the_settings();

// Hands the [port] settings to the port layer, which opens the adapter they name.
void use_port_settings(const Settings& settings);

}  // namespace shell
