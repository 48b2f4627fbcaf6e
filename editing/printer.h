#pragma once

// Where the setup's printer device name sends a report on Linux.
//
// LPT1 and PRN are /dev/lp0, LPT2 /dev/lp1 and LPT3 /dev/lp2 (in either case, with or without
// the DOS colon). When that device is missing but the print spooler `lp` is on PATH, the report
// is spooled through it as raw text. CUPS is the spooler's queue named in the settings (or its
// default queue), which gets the report as UTF-8 text. Any other name is a file in the working
// directory, so a report can be printed to a file; a name that would reach another directory is
// refused.

#include <string>
#include <string_view>

namespace editing {

struct PrinterTarget {
  enum class Kind { device, spooler, file, refused, cups };
  Kind kind = Kind::refused;
  std::string path;      // the device, the spooler program (empty: none found) or the file
  std::string queue{};   // cups: the queue, "" for the default
  std::string device{};  // device and spooler: the printer device the name stands for
};

// The printer name that sends reports to the spooler's queues.
inline constexpr char kCupsPrinterName[] = "CUPS";

// The Linux printer device that a DOS printer name stands for, or empty for any other name.
std::string printer_device_of(std::string_view name);

// The full path of `program` in the directories of `search_path` (a PATH value), or empty.
std::string find_program(std::string_view program, std::string_view search_path);

// Decides where `name` prints, given the PATH to look for the spooler in and the queue of the
// settings for CUPS.
PrinterTarget printer_target(std::string_view name, std::string_view search_path,
                             std::string_view queue = {});

// Sends the bytes to the target: a device or a file written as they are, the spooler fed them on
// its standard input as `lp -o raw`, a CUPS queue the report as text (print_to_cups). False when
// the target cannot be opened or the spooler cannot be started or refuses the job.
bool send_to_printer(const PrinterTarget& target, std::string_view bytes);

}  // namespace editing
