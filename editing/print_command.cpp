#include "editing/print_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editing/cups_printing.h"
#include "editing/printer.h"
#include "editing/report.h"
#include "files/read_file.h"
#include "kit/kit.h"
#include "personality/personality.h"
#include "screen/file_chooser.h"
#include "screen/toolkit.h"

namespace editing {
namespace {

constexpr char kDefaultSearchPath[] = "/usr/local/bin:/usr/bin:/bin";

// A regular file that opens (a named pipe in its place is not waited on).
bool can_read(const char* path) {
  return files::read_file_start(path, 0).has_value();
}

}  // namespace

std::string printer_failure_text(const PrinterTarget& target, std::string_view name) {
  switch (target.kind) {
    case PrinterTarget::Kind::cups:
      if (target.path.empty()) return "ERROR: No print spooler (install cups-client)";
      if (target.queue.empty()) return "ERROR: No default print queue (lpstat -d)";
      if (!valid_queue_name(target.queue)) return "ERROR: Bad print queue name in varnholt.toml";
      return "ERROR: Cannot print to queue " + target.queue + " (lpstat -p " + target.queue + ")";
    case PrinterTarget::Kind::spooler:
      return "ERROR: Cannot access printer " + target.device + " (nor the spooler lp)";
    case PrinterTarget::Kind::device:
      // A missing device is printed to only through the spooler: here there is none either.
      if (::access(target.path.c_str(), F_OK) != 0 && errno == ENOENT) {
        return "ERROR: No printer " + target.path + " and no print spooler lp@" +
               "Install cups-client (it prints through lp or CUPS),@" +
               "or choose a file name as Printer in Setup";
      }
      // Printer devices belong to the group lp, as the parallel ports do.
      if (::access(target.path.c_str(), F_OK) == 0 && ::access(target.path.c_str(), W_OK) != 0 &&
          errno == EACCES)
        return "ERROR: Cannot access printer " + target.path + " (join group lp)";
      return "ERROR: Cannot access printer " + target.path;
    case PrinterTarget::Kind::file:
      return "ERROR: Cannot access printer " + target.path;
    case PrinterTarget::Kind::refused:
      break;
  }
  return "ERROR: Cannot access printer " + std::string(name);
}

int print_filename(const char* printer_device, const std::string& queue) {
  char path[256] = {};
  if (screen::choose_file("*.vhx", path, sizeof path) != screen::kChooseChosen) return 0;
  return print_personality_file(path, printer_device, queue);
}

int print_personality_file(const char* path, const char* printer_device, const std::string& queue) {
  // Printing a file that is gone would print whatever memory held as if it were that file.
  if (!can_read(path)) {
    screen::message_box("ERROR: Cannot open file", screen::kErrorAttr, true);
    return 0;
  }
  personality::Personality& p = personality::the_personality();
  // The channel records keep what memory held; an old file lacks the options, which get their
  // defaults.
  personality::personality_load(p, path, personality::LoadPreparation::report, nullptr);

  const char* search_path = std::getenv("PATH");
  const char* name = printer_device ? printer_device : "";
  const PrinterTarget target =
      printer_target(name, search_path ? search_path : kDefaultSearchPath, queue);
  if (send_to_printer(target, personality_report(p))) {
    const std::string notice = std::string(path) + " printed to " + name;
    kit::show_notice(notice.c_str());
  } else {
    screen::message_box(printer_failure_text(target, name).c_str(), screen::kErrorAttr, true);
  }
  return 0;
}

}  // namespace editing
