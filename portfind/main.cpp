// portfind: prints the I/O addresses assigned to the serial and parallel ports, so the
// technician can tell which port name to choose in varnholt's setup.
#include <iostream>

#include "portfind/machine_port_table.h"
#include "portfind/port_report.h"

int main() {
  const portfind::FixedBiosDataArea bios(portfind::machine_port_table(portfind::MachinePaths{}));
  portfind::write_port_report(bios, std::cout);
  std::cout.flush();
  return 0;
}
