#pragma once

// The "Print personality" command: choose a personality file and print its report.

#include <string>
#include <string_view>

#include "editing/printer.h"

namespace editing {

// Lets the user choose a "*.vhx" file, loads it and prints its report on `printer_device` (the
// setup's printer name; for CUPS on `queue`, "" for the default queue). Every failure shows its
// own message box. Returns 0 in every case.
int print_filename(const char* printer_device, const std::string& queue = {});

// The same for a file already chosen: a file that is gone (or cannot be read) by now is refused
// with "ERROR: Cannot open file" and nothing is printed. Returns 0.
int print_personality_file(const char* path, const char* printer_device,
                           const std::string& queue = {});

// The message when the report could not be printed on the target: it names the device, file or
// queue, and the fix where there is one.
std::string printer_failure_text(const PrinterTarget& target, std::string_view name);

}  // namespace editing
