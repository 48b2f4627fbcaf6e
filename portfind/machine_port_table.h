#pragma once

#include <filesystem>

#include "portfind/bios_data_area.h"

namespace portfind {

// Where this machine's port addresses are looked for; tests point these at a temporary tree.
struct MachinePaths {
  std::filesystem::path dev_mem = "/dev/mem";
  std::filesystem::path tty_root = "/sys/class/tty";
  std::filesystem::path parport_root = "/proc/sys/dev/parport";
};

// The BIOS's own port table where physical memory may be read and holds one, otherwise the
// table rebuilt from the kernel's serial and parallel port lists.
PortTable machine_port_table(const MachinePaths& paths);

}  // namespace portfind
