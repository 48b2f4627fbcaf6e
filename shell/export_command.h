#pragma once

#include <ostream>
#include <string_view>

#include "shell/command.h"

namespace shell {

inline constexpr std::string_view kExportUsage = "varnholt export FILE.vhx... [--format chirp] [--output-dir DIR]";
inline constexpr std::string_view kExportSummary = "channels as CSV";
inline constexpr std::string_view kExportHelp =
    "Writes the 16 channels of the personality file FILE.vhx as CSV on standard output: one\n"
    "header line, Channel,Label,Tx Freq,Tx VT,Tx I,Rx Freq,Rx VT,Rx I,C,S,L, then one line per\n"
    "channel in the file's order, UTF-8, lines ended by CR LF (RFC 4180). Flags are X or\n"
    "empty; a cell is quoted when it holds a comma or a quote or has a blank at an end. A\n"
    "cell whose first character other than a blank is =, +, - or @ (a label made elsewhere)\n"
    "gets a ' in front, so that a spreadsheet shows it as text instead of running it as a\n"
    "formula; import drops it again. A file of any version is read.\n"
    "\n"
    "  --format chirp    write CHIRP's CSV instead (its newer columns, Location to RPT2CALL,\n"
    "                    lines ended by LF, no quotes unless a cell needs them): one row per\n"
    "                    channel with a receive frequency, Location its channel number;\n"
    "                    Duplex +/- for the usual repeater split (0.6 MHz on 2 m, 5 MHz on\n"
    "                    70 cm), else split, or off without a transmit frequency; Tone, TSQL or\n"
    "                    Cross from the VT tones. What CHIRP's file cannot hold (the channel\n"
    "                    flags, a gap, a channel number out of its place) is said once on\n"
    "                    standard error. `varnholt import` reads the file back.\n"
    "  --output-dir DIR  write each file's CSV into the directory DIR instead, as DIR/NAME.csv\n"
    "                    for NAME.vhx, each written whole (a CSV there is replaced); needed\n"
    "                    for more than one file\n"
    "\n"
    "A file that cannot be read is said on standard error and the others go on; the exit\n"
    "status is then 2.\n"
    "\n"
    "  varnholt export COUNTY.vhx > county.csv\n"
    "  varnholt export *.vhx --output-dir csv\n"
    "  varnholt export COUNTY.vhx --format chirp > county-chirp.csv\n";

// `varnholt export FILE.vhx... [--format chirp] [--output-dir DIR]`.
int export_command(const CommandArgs& args, std::ostream& out, std::ostream& err);

}  // namespace shell
