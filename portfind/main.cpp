// portfind: prints the I/O addresses assigned to the serial and parallel ports, so the
// technician can tell which port name to choose in varnholt's setup.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "portfind/machine_port_table.h"
#include "portfind/port_report.h"
#include "portfind/usb_adapters.h"

namespace {

constexpr char kUsage[] =
    "Usage: portfind [--help | --version]\n"
    "\n"
    "Prints the I/O addresses of the serial ports COM 1 to COM 4 and the parallel ports\n"
    "LPT 1 and LPT 2 (0000: no such port), so that the right port can be chosen in\n"
    "varnholt's setup: 0378 is STANDARD LPT1, 0278 STANDARD LPT2, 03BC ALTRNATE LPT1. A port\n"
    "at any other address is one of PARPORT0 to PARPORT3, the kernel's /dev/parport0 to\n"
    "/dev/parport3 (cat /proc/sys/dev/parport/parport*/base-addr gives their addresses).\n"
    "Then it lists the FTDI USB adapters that varnholt's port FT232H can use (0403:6014\n"
    "FT232H, 0403:6010 FT2232H, 0403:6011 FT4232H), with their serial numbers for\n"
    "varnholt.toml's [port] adapter_serial, and the interfaces their MPSSE engines are on.\n"
    "\n"
    "  --help      show this text\n"
    "  --version   show the version\n";

// What was written must reach standard output whole, up to its close: a full disk or a closed
// pipe is said with its reason, status 2.
int finish_output(int status) {
  errno = 0;
  std::cout.flush();
  if (std::cout && std::fflush(stdout) == 0 && ::close(STDOUT_FILENO) == 0) return status;
  const int error = errno;
  std::cerr << "portfind: cannot write the output" << (error != 0 ? ": " : "")
            << (error != 0 ? std::strerror(error) : "") << '\n';
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
      std::cout << kUsage;
      return finish_output(0);
    }
    if (std::strcmp(argv[1], "--version") == 0) {
      std::cout << "portfind " << VARNHOLT_VERSION << '\n';
      return finish_output(0);
    }
    std::cerr << "portfind: unknown option " << argv[1] << "\n\n" << kUsage;
    return 2;
  }
  const portfind::FixedBiosDataArea bios(portfind::machine_port_table(portfind::MachinePaths{}));
  portfind::write_port_report(bios, std::cout);
  std::cout << portfind::adapter_report(portfind::list_usb_adapters());
  return finish_output(0);
}
