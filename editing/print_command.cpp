#include "editing/print_command.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "editing/printer.h"
#include "editing/report.h"
#include "kit/kit.h"
#include "personality/personality.h"
#include "personality/safe_file.h"
#include "screen/file_chooser.h"
#include "screen/toolkit.h"

namespace editing {
namespace {

constexpr char kDefaultSearchPath[] = "/usr/local/bin:/usr/bin:/bin";

// A regular file that opens (a named pipe in its place is not waited on).
bool can_read(const char* path) {
  return personality::read_file_start(path, 0).has_value();
}

}  // namespace

int print_filename(const char* printer_device) {
  char path[256] = {};
  if (screen::choose_file("*.vhx", path, sizeof path) != screen::kChooseChosen) return 0;
  return print_personality_file(path, printer_device);
}

int print_personality_file(const char* path, const char* printer_device) {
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
  const PrinterTarget target = printer_target(printer_device ? printer_device : "",
                                              search_path ? search_path : kDefaultSearchPath);
  if (send_to_printer(target, personality_report(p))) {
    const std::string notice =
        std::string(path) + " printed to " + (printer_device ? printer_device : "");
    kit::show_notice(notice.c_str());
  } else {
    screen::message_box("ERROR: Cannot access printer", screen::kErrorAttr, true);
  }
  return 0;
}

}  // namespace editing
