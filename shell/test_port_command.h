#pragma once

#include <ostream>
#include <string_view>

#include "personality/model_names.h"
#include "shell/command.h"

namespace shell {

// `varnholt test-port [--model M|P|S|SW] [--simulate] [--capture FILE.vcd]` (the models of the
// model table): the connection test for the port of the setup in varnholt.cfg, one line a step on
// standard output. Exit 0 when every step passes, 1 when one does not, 2 for a usage error.
int test_port_command(const CommandArgs& args, std::ostream& out, std::ostream& err);

// The models come from the model table: "--model M|P|S|SW".
inline constexpr personality::BuiltText kTestPortUsageText =
    personality::joined("varnholt test-port [", personality::kModelOption.view(),
                        "] [--simulate | --simulate=ft232h] [--capture FILE.vcd]");
static_assert(!kTestPortUsageText.cut);
inline constexpr std::string_view kTestPortUsage = kTestPortUsageText.view();
inline constexpr std::string_view kTestPortSummary = "the connection test";
inline constexpr personality::BuiltText kTestPortModelHelp = personality::help_option(
    personality::kModelOption.view(), "the radio on the cable, in either case (default P)\n", "");
inline constexpr personality::BuiltText kTestPortHelpText = personality::joined(
    "Tests the connection to the radio on the port chosen in the setup (varnholt.cfg in the\n"
    "working directory), step by step: the ppdev driver, the device for the port, the right\n"
    "to open it (group lp), claiming it, real-time priority, and the radio itself (a clock\n"
    "from a 'P' or 'S' radio in programming mode within 3 s; the same answer twice from the\n"
    "EEPROM of an 'M' radio). For the port FT232H the first steps are the USB adapter's: found,\n"
    "the right to open it, the kernel's serial driver detached, the MPSSE engine's answer.\n"
    "Each step that fails says how to mend it.\n"
    "\n",
    kTestPortModelHelp.view(),
    "  --simulate        test a simulated radio instead of the parallel port (a new one each\n"
    "                    time; nothing is left in the working directory)\n"
    "  --simulate=ft232h the same radio behind a simulated FT232H USB adapter\n"
    "  --capture FILE.vcd  record the radio step's lines into FILE.vcd (a Value Change Dump\n"
    "                    for PulseView, GTKWave or sigrok-cli; a file there is replaced)\n"
    "\n"
    "Exit status 0 when every step passes, 1 when one does not, 2 for a usage error.\n");
static_assert(!kTestPortHelpText.cut);
inline constexpr std::string_view kTestPortHelp = kTestPortHelpText.view();

}  // namespace shell
