#pragma once

// The printer choice CUPS: the report to a queue of the print spooler as UTF-8 plain text,
// which today's printers (IPP, driverless, PDF) print as they print any text.

#include <string>
#include <string_view>

namespace editing {

// Whether a queue name (from varnholt.toml) can be a spooler queue: 1 to 127 printable
// characters, none of them a blank, '/', '\\', '#', '"' or '\'', and no '-' in front, so that
// it reaches lp as a queue name and never as an option.
bool valid_queue_name(std::string_view queue);

// Runs the spooler `lp` (a full path) without a shell as `lp -d QUEUE` (as `lp` for the default
// queue, when `queue` is empty) and feeds it the report's bytes turned into text
// (report_text, the form feed kept). False when there is no spooler, the queue name cannot be one,
// or the spooler refuses the job.
bool print_to_cups(const std::string& lp, const std::string& queue, std::string_view report_bytes);

}  // namespace editing
