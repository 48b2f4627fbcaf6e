#pragma once

#include <ostream>
#include <string>

#include "portfind/bios_data_area.h"

namespace portfind {

// The port address report: title, maker's line, the four serial ports and two printer ports,
// each address as four upper-case hex digits (0000 when the BIOS found no port).
std::string port_report(const BiosDataArea& bios);
void write_port_report(const BiosDataArea& bios, std::ostream& out);

}  // namespace portfind
