// varnholt: the field programmer for the two-way radios on the PC parallel port.

#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <sstream>

#include "shell/command_line.h"
#include "shell/main_program.h"
#include "shell/simulation.h"

namespace {

constexpr char kUsage[] =
    "Usage: varnholt [--simulate]\n"
    "       varnholt COMMAND [ARGUMENTS]\n"
    "\n"
    "Builds and edits sixteen-channel radio personalities (*.vhx in the working directory),\n"
    "reads radios into personality files, programs radios from them and prints reports.\n"
    "The radio hangs on the parallel port named in the setup screen.\n"
    "\n"
    "  --simulate  answer every transfer with a simulated radio of the chosen model instead\n"
    "              of the parallel port; its memory is kept in SIMRADIO.M, SIMRADIO.P and\n"
    "              SIMRADIO.S in the working directory\n"
    "  -h, --help  show this text\n"
    "  --version   show the version\n";

int run(int argc, char** argv) {
  if (const auto status = shell::run_command_line(argc, argv, std::cout, std::cerr)) return *status;

  bool simulate = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      shell::print_command_list(std::cout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("varnholt %s\n", VARNHOLT_VERSION);
      return 0;
    }
    if (std::strcmp(argv[i], "--simulate") == 0) {
      simulate = true;
      continue;
    }
    std::fprintf(stderr, "varnholt: unknown option %s\n\n%s", argv[i], kUsage);
    return 2;
  }
  if (simulate) shell::use_simulated_radios();
  return shell::run_program();
}

}  // namespace

int main(int argc, char** argv) {
  // Memory that cannot be had ends the run with a message instead of an abort: the screen
  // program says so itself once the terminal is given back; this catches the rest (the
  // commands of the command line).
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("varnholt: out of memory\n", stderr);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "varnholt: %s\n", error.what());
  }
  return 1;
}
