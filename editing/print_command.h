#pragma once

// The "Print personality" command: choose a personality file and print its report.

namespace editing {

// Lets the user choose a "*.vhx" file, loads it and prints its report on `printer_device` (the
// setup's printer name). Every failure shows its own message box. Returns 0 in every case.
int print_filename(const char* printer_device);

// The same for a file already chosen: a file that is gone (or cannot be read) by now is refused
// with "ERROR: Cannot open file" and nothing is printed. Returns 0.
int print_personality_file(const char* path, const char* printer_device);

}  // namespace editing
