#pragma once

#include <ostream>
#include <string_view>

#include "shell/command.h"

namespace shell {

inline constexpr std::string_view kReportUsage = "varnholt report FILE.vhx... [--text]";
inline constexpr std::string_view kReportSummary = "the printed report (DOS bytes, or UTF-8 text)";
inline constexpr std::string_view kReportHelp =
    "Writes the report of the personality file FILE.vhx on standard output, byte for byte as\n"
    "a printer gets it from Print personality: code page 437, lines ended by CR LF, the\n"
    "maker's name printed over the shaded bar with backspaces, a form feed at the end.\n"
    "\n"
    "  --text  the same page as UTF-8 text, as it stands on paper: the backspaces resolved,\n"
    "          lines ended by LF, no form feed\n"
    "\n"
    "Given more files, the reports follow one another: the printer's bytes as they are (each\n"
    "ends in its form feed), the text with a heading \"==> FILE.vhx <==\" before each. A file\n"
    "that cannot be read is said on standard error and the others go on; the exit status is\n"
    "then 2.\n"
    "\n"
    "  varnholt report COUNTY.vhx > /dev/lp0\n"
    "  varnholt report COUNTY.vhx --text | less\n";

// `varnholt report FILE.vhx... [--text]`.
int report_command(const CommandArgs& args, std::ostream& out, std::ostream& err);

}  // namespace shell
