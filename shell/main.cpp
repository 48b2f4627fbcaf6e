// varnholt: the field programmer for the two-way radios on the PC parallel port.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>

#include "platform/fd_output.h"
#include "platform/shown_text.h"
#include "shell/command_files.h"
#include "shell/command_line.h"
#include "shell/main_program.h"
#include "shell/simulation.h"

namespace {

constexpr char kUsage[] =
    "Usage: varnholt [--simulate | --simulate=ft232h]\n"
    "       varnholt COMMAND [ARGUMENTS]\n"
    "\n"
    "Builds and edits sixteen-channel radio personalities (*.vhx in the working directory),\n"
    "reads radios into personality files, programs radios from them and prints reports.\n"
    "The radio hangs on the parallel port named in the setup screen.\n"
    "\n"
    "  --simulate  answer every transfer with a simulated radio of the chosen model instead\n"
    "              of the parallel port; its memory is kept in SIMRADIO.M, SIMRADIO.P and\n"
    "              SIMRADIO.S in the working directory\n"
    "  --simulate=ft232h\n"
    "              the same radios behind a simulated FT232H USB adapter\n"
    "  -h, --help  show this text\n"
    "  --version   show the version\n";

// The words of the screen program: --simulate, --help, --version. Nothing when the program
// is to start; else the exit status, after the help or version on `out` or the error on `err`.
std::optional<int> screen_program_words(int argc, char** argv, bool& simulate,
                                        sim::SimulatedLink& link, std::ostream& out,
                                        std::ostream& err) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--help" || word == "-h") {
      out << kUsage;
      shell::print_command_list(out);
      return 0;
    }
    if (word == "--version") {
      out << "varnholt " << VARNHOLT_VERSION << '\n';
      return 0;
    }
    if (word == "--simulate" || word == "--simulate=ft232h") {
      simulate = true;
      if (word != "--simulate") link = sim::SimulatedLink::ft232h;
      continue;
    }
    err << "varnholt: unknown " << (word.starts_with("-") ? "option " : "command ")
        << platform::shown_text(word) << "\n\n"
        << kUsage;
    return 2;
  }
  return std::nullopt;
}

// What the program has written must reach standard output whole, up to its close (a file
// system may say only then that it is full): once `out` has been flushed and checked, its
// descriptor is closed and checked too.
int close_standard_output(const std::ostream& out, std::ostream& err, int status) {
  if (!out) return status;  // said already
  if (::close(STDOUT_FILENO) != 0) {
    err << shell::cannot_write("the output", errno) << '\n';
    return shell::kExitUsage;
  }
  return status;
}

int run(int argc, char** argv) {
  platform::FdOutput out(STDOUT_FILENO);
  if (const auto status = shell::run_command_line(argc, argv, out, std::cerr)) {
    return close_standard_output(out, std::cerr, *status);
  }
  bool simulate = false;
  sim::SimulatedLink link = sim::SimulatedLink::parallel_port;
  if (const auto status = screen_program_words(argc, argv, simulate, link, out, std::cerr)) {
    return close_standard_output(out, std::cerr, shell::finish_output(out, std::cerr, *status));
  }
  if (simulate) shell::use_simulated_radios(".", link);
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
