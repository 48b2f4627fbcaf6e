#include "portfind/machine_port_table.h"

#include "portfind/dev_mem_table.h"
#include "portfind/kernel_port_table.h"

namespace portfind {

PortTable machine_port_table(const MachinePaths& paths) {
  if (const auto bios_table = read_dev_mem_table(paths.dev_mem)) return *bios_table;
  return kernel_port_table(paths.tty_root, paths.parport_root);
}

}  // namespace portfind
