#pragma once

#include <ostream>
#include <string_view>

#include "shell/command.h"

namespace shell {

inline constexpr std::string_view kImportUsage =
    "varnholt import FILE.csv NAME.vhx [--from LOCATION]";
inline constexpr std::string_view kImportSummary = "channels into NAME.vhx (new: the defaults)";
inline constexpr std::string_view kImportHelp =
    "Replaces the 16 channels of the personality file NAME.vhx with those of FILE.csv (the\n"
    "columns of `varnholt export`); its options stay as they are. When NAME.vhx does not exist,\n"
    "it is made with the defaults of a new personality and the setup's band split. Every cell\n"
    "is judged as the channel editor judges the field, against NAME.vhx's band; the first that\n"
    "fails is shown as FILE.csv:LINE: COLUMN: message, and nothing is written.\n"
    "A frequency may be written 155.745 for 155.7450; a tone NONE, empty or 0 for none; a flag\n"
    "X, 1, yes or on when set, empty, 0, no or off when not. A label is taken as the editor\n"
    "takes the same keys: its letters as capitals (yard 2 is YARD 2). The ' that export puts\n"
    "before a cell beginning with =, +, - or @ is dropped, and the cell is then judged.\n"
    "The rows become channels in their order and the Channel numbers are kept as written; a\n"
    "radio numbers its channels by that order. When the numbers do not ascend and those of\n"
    "NAME.vhx did, a warning names the first row out of order; the import is done all the same\n"
    "(exit status 0).\n"
    "NAME is up to 8 of A to Z, 0 to 9 and _, then .vhx, as the screens make a name.\n"
    "\n"
    "A CHIRP CSV (a header of CHIRP's columns: Location, Name, Frequency, Duplex, Offset,\n"
    "Tone, ...) is told by its header; its columns are found by name and only Frequency is\n"
    "needed. The first 16 rows with a Frequency become channels 1 to 16 in row order\n"
    "(Location is not a channel number); rows past them are named in one line. Duplex +, -,\n"
    "split and off, Tone, TSQL and Cross (Tone->Tone, ->Tone, Tone->) are taken; tones must\n"
    "be in VARNHOLT.COD; DTCS codes, reversed squelch and modes other than FM and NFM are\n"
    "refused. Names become labels as the label field takes keys (capitals; other characters\n"
    "blanks; 8 at most), each change a note. The channel flags are the target's (a new file:\n"
    "the defaults), and a new file takes the band of the first row. Each refused row is shown\n"
    "as FILE.csv:LINE: COLUMN: ERROR: reason and leaves its channel as it was; unlike our own\n"
    "CSV, the rows taken are written all the same, and the exit status is then 1 (0 when\n"
    "every row was taken, 2 when the file cannot be read as CSV: nothing is written).\n"
    "\n"
    "  --from LOCATION   start at the first row whose Location is LOCATION (CHIRP lists only)\n"
    "\n"
    "  varnholt import county.csv COUNTY.vhx\n"
    "  varnholt import repeaters.csv HILLS.vhx --from 40\n";

// `varnholt import FILE.csv NAME.vhx [--from LOCATION]`.
int import_command(const CommandArgs& args, std::ostream& out, std::ostream& err);

}  // namespace shell
