#include "radiolink/fleet_programming.h"

#include <string>

#include "kit/list_view.h"
#include "screen/toolkit.h"

namespace radiolink {
namespace {

const char* how_it_went(RadioOutcome outcome) {
  switch (outcome) {
    case RadioOutcome::verified:
    case RadioOutcome::programmed:
      return "done";
    case RadioOutcome::failed:
    case RadioOutcome::differs:
      return "failed";
    case RadioOutcome::abandoned:
      return "not programmed";
  }
  return "failed";
}

// "Radio N done." and the wait for the next radio; false when the user ends the fleet.
bool next_radio(const std::string& file, int radio, RadioOutcome outcome) {
  kit::ListView view;
  view.title = "Fleet: " + file;
  view.lines = {"Radio " + std::to_string(radio) + " " + how_it_went(outcome) + ".",
                "Connect the next radio and press a key (Esc ends)"};
  view.attribute = screen::kWindowAttr;
  view.help_topic = "fleet_programming";
  view.hint = "ANY KEY = Next radio   ESC = End";
  view.any_key_goes_on = true;
  return kit::show_list(view) == kit::kGoOn;
}

}  // namespace

FleetCounts program_fleet(ProgrammingJob job) {
  FleetCounts counts;
  for (int radio = 1;; ++radio) {
    job.radio = radio;
    const RadioOutcome outcome = program_radio(job);
    if (outcome == RadioOutcome::programmed || outcome == RadioOutcome::verified ||
        outcome == RadioOutcome::differs) {
      ++counts.programmed;
    }
    if (outcome == RadioOutcome::verified) ++counts.verified;
    if (outcome == RadioOutcome::failed || outcome == RadioOutcome::differs) ++counts.failed;
    if (outcome == RadioOutcome::abandoned) ++counts.not_programmed;
    if (!next_radio(job.file, radio, outcome)) break;
  }
  std::string summary = " Fleet of " + job.file + ": " + std::to_string(counts.programmed) +
                        " programmed, " + std::to_string(counts.verified) + " verified, " +
                        std::to_string(counts.failed) + " failed";
  // A radio left with Esc is neither programmed nor failed, but never left out of the count.
  if (counts.not_programmed > 0) {
    summary += ", " + std::to_string(counts.not_programmed) + " not programmed";
  }
  screen::message_box(summary.c_str(), screen::kNoticeAttr, true);
  return counts;
}

}  // namespace radiolink
