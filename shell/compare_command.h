#pragma once

#include <ostream>
#include <string_view>

#include "personality/model_names.h"
#include "shell/command.h"

namespace shell {

// The models come from the model table: "--model M|P|S|SW".
inline constexpr personality::BuiltText kCompareUsageText =
    personality::joined("varnholt compare A.vhx B.vhx... [", personality::kModelOption.view(), "]");
static_assert(!kCompareUsageText.cut);
inline constexpr std::string_view kCompareUsage = kCompareUsageText.view();
inline constexpr std::string_view kCompareSummary = "differences in words, A against each";
inline constexpr personality::BuiltText kCompareModelHelp = personality::help_option(
    personality::kModelOption.view(),
    "compare what a radio of that model would hold of each; the fields it\n",
    "does not store are left out (a line says which)\n");
inline constexpr personality::BuiltText kCompareHelpText = personality::joined(
    "Says every field whose meaning differs between the personality files A.vhx and B.vhx, one\n"
    "line each: the channel fields first, channel by channel in the report's column order, then\n"
    "the options; \"The personalities are the same\" when none does. Frequencies, tones and\n"
    "numbers are compared by value, flags as set or not, texts without trailing blanks.\n"
    "Given more files, A.vhx is compared with each in turn, each one's lines under a heading\n"
    "\"==> A.vhx -> B.vhx <==\". Exit status 0 when they are the same, 1 when one differs, 2\n"
    "when a file cannot be read (it is said on standard error and the others go on).\n"
    "\n",
    kCompareModelHelp.view(),
    "\n"
    "  varnholt compare COUNTY.vhx READBACK.vhx\n"
    "  Ch 7   Tx VT       100.0 -> 123.0\n"
    "  varnholt compare COUNTY.vhx backups/*.vhx\n");
static_assert(!kCompareHelpText.cut);
inline constexpr std::string_view kCompareHelp = kCompareHelpText.view();

// `varnholt compare A.vhx B.vhx... [--model M|P|S|SW]` (the models of the model table).
int compare_command(const CommandArgs& args, std::ostream& out, std::ostream& err);

}  // namespace shell
