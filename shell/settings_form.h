#pragma once

#include <cstdint>

#include "kit/kit.h"
#include "shell/settings.h"

namespace shell {

// The data area of the form "settings": the settings of varnholt.toml as its fields show them.
struct SettingsArea {
  std::uint8_t check;  // 0 or 1
  char backup[8];      // "ask", "always" or "never"
  char verify[8];
  char queue[41];  // the spooler queue, "" = the default queue
  char adapter_serial[33];    // the FT232H adapter's serial, "" = the first one found
  char adapter_interface[2];  // "A" to "D"
};
static_assert(sizeof(SettingsArea) == 93);

SettingsArea settings_area_of(const Settings& settings);
// The settings the area holds; a policy text other than the three is "ask", an interface other
// than A to D is A.
Settings settings_of(const SettingsArea& area);

const kit::DataType& settings_area_type();

// F10 in the form "settings": Done (only varnholt.toml is written, not the setup record).
int settings_done(kit::CallContext& context);

// The button on the Setup screen: runs the form "settings" on the program's settings and, when
// it is Done, keeps them and writes varnholt.toml ("ERROR: Cannot write varnholt.toml" when it
// cannot be written). Returns 1: the Setup screen goes on.
int programming_settings(kit::CallContext& context);

}  // namespace shell
