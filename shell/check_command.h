#pragma once

#include <ostream>
#include <string_view>

#include "personality/model_names.h"
#include "shell/command.h"

namespace shell {

// The models come from the model table: "--model M|P|S|SW".
inline constexpr personality::BuiltText kCheckUsageText =
    personality::joined("varnholt check FILE.vhx... ", personality::kModelOption.view());
static_assert(!kCheckUsageText.cut);
inline constexpr std::string_view kCheckUsage = kCheckUsageText.view();
inline constexpr std::string_view kCheckSummary = "what that radio cannot hold, in words";
inline constexpr std::string_view kCheckHelp =
    "The check before programming: says, one line each, every value of the personality file\n"
    "FILE.vhx that a radio of the model would not hold as it stands (it would give back another\n"
    "value), and which fields that model does not store at all: among them Channel when the\n"
    "channel numbers are not 1 to 16 in order, as a read numbers them. Given more files, each\n"
    "one's lines stand under a heading \"==> FILE.vhx <==\". Exit status 0 when the radio holds\n"
    "every value, 1 when it does not hold one, 2 when a file cannot be read (it is said on\n"
    "standard error and the others go on).\n"
    "\n"
    "  varnholt check MARINE.vhx --model P\n"
    "  varnholt check *.vhx --model sw\n";

// `varnholt check FILE.vhx... --model M|P|S|SW` (the models of the model table).
int check_command(const CommandArgs& args, std::ostream& out, std::ostream& err);

}  // namespace shell
