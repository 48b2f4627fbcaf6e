#pragma once

#include <ostream>
#include <string_view>

#include "shell/command.h"

namespace shell {

// `varnholt test-port [--model M|P|S|SW] [--simulate]`: the connection test for the port of the
// setup in varnholt.cfg, one line a step on standard output. Exit 0 when every step passes,
// 1 when one does not, 2 for a usage error.
int test_port_command(const CommandArgs& args, std::ostream& out, std::ostream& err);

inline constexpr std::string_view kTestPortUsage =
    "varnholt test-port [--model M|P|S|SW] [--simulate]";
inline constexpr std::string_view kTestPortSummary = "the connection test";
inline constexpr char kTestPortHelp[] =
    "Tests the connection to the radio on the port chosen in the setup (varnholt.cfg in the\n"
    "working directory), step by step: the ppdev driver, the device for the port, the right\n"
    "to open it (group lp), claiming it, real-time priority, and the radio itself (a clock\n"
    "from a 'P' or 'S' radio in programming mode within 3 s; the same answer twice from the\n"
    "EEPROM of an 'M' radio). Each step that fails says how to mend it.\n"
    "\n"
    "  --model M|P|S|SW  the radio on the cable, in either case (default P)\n"
    "  --simulate        test a simulated radio instead of the parallel port (a new one each\n"
    "                    time; nothing is left in the working directory)\n"
    "\n"
    "Exit status 0 when every step passes, 1 when one does not, 2 for a usage error.\n";

}  // namespace shell
