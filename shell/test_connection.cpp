#include "shell/test_connection.h"

#include <optional>
#include <string>
#include <vector>

#include "kit/panel.h"
#include "personality/radio_model.h"
#include "platform/console.h"
#include "radiolink/connection_test.h"
#include "radiolink/radio_commands.h"
#include "radiolink/transfer_capture.h"
#include "radiolink/transfer_window.h"
#include "screen/toolkit.h"
#include "shell/settings.h"
#include "shell/setup_record.h"
#include "shell/simulation.h"

namespace shell {
namespace {

using radiolink::ConnectionStep;
using radiolink::StepMark;

// The window: rows 3 to 21, columns 2 to 77; a step takes two rows (the step, then its note).
constexpr int kTop = 3;
constexpr int kLeft = 2;
constexpr int kBottom = 21;
constexpr int kRight = 77;
constexpr int kFirstStepRow = 5;
constexpr int kMarkColumn = 5;
constexpr int kMessageRow = 17;
// A note stands under its step's name, and the longest one still leaves a blank before the frame.
constexpr int kNoteColumn = kMarkColumn + 2;
constexpr int kNoteWidth = kRight - kNoteColumn - 1;
static_assert(kNoteWidth >= static_cast<int>(radiolink::kLongestNote));

constexpr std::uint8_t kPassedAttr = 0x1A;  // bright green on blue
constexpr std::uint8_t kFailedAttr = 0x1C;  // bright red on blue
constexpr std::uint8_t kNoteAttr = 0x17;    // grey on blue
constexpr std::uint8_t kFixAttr = 0x1E;     // yellow on blue
constexpr std::uint8_t kCheckMark = 0xFB;   // the square root sign, the PC's tick
constexpr int kDoubleFrame = 3;

// The window over whatever the screen shows; the screen comes back when it goes.
class StepWindow {
 public:
  // False, after "ERROR: Cannot open program window", when the screen under it cannot be saved.
  bool open(const std::string& title) {
    saved_.emplace(kit::Extent{kTop, kLeft, kBottom, kRight});
    if (!saved_->ok()) return false;
    screen::draw_box(kTop, kLeft, kBottom, kRight, ' ', screen::kWindowAttr, kDoubleFrame,
                     screen::kWindowAttr);
    screen::put_text(" Test connection ", screen::kWindowAttr, kTop, (kLeft + kRight - 16) / 2);
    screen::put_text(title.c_str(), screen::kWindowAttr, kTop + 1, kMarkColumn);
    platform::console().present();
    return true;
  }
  ~StepWindow() {
    if (!saved_ || !saved_->ok()) return;
    saved_.reset();
    platform::console().present();
  }

  void show(const ConnectionStep& step) {
    const int row = kFirstStepRow + 2 * shown_++;
    const bool passed = step.mark == StepMark::passed;
    const bool failed = step.mark == StepMark::failed;
    const std::uint8_t mark = passed ? kCheckMark : failed ? 'X' : '-';
    screen::put_cell(mark,
                     passed   ? kPassedAttr
                     : failed ? kFailedAttr
                              : kNoteAttr,
                     row, kMarkColumn);
    screen::put_text(step.what.c_str(), screen::kWindowAttr, row, kMarkColumn + 2);
    const std::string note = step.mark == StepMark::not_tried
                                 ? (step.note.empty() ? "not tried" : "not tried: " + step.note)
                                 : step.note;
    screen::put_text(note.substr(0, kNoteWidth).c_str(), failed ? kFixAttr : kNoteAttr, row + 1,
                     kNoteColumn);
    platform::console().present();
  }

  // Lines from the message row down, after clearing them.
  void message(const std::vector<std::string>& lines) {
    screen::clear_rect(kMessageRow, kLeft + 1, kBottom - 1, kRight - 1, screen::kWindowAttr);
    int row = kMessageRow;
    for (const std::string& line : lines)
      screen::put_text(line.substr(0, kRight - kMarkColumn).c_str(), screen::kWindowAttr, row++,
                       kMarkColumn);
    platform::console().present();
  }

 private:
  std::optional<kit::SavedScreen> saved_;
  int shown_ = 0;
};

// What the window ends on: all passed, something to mend, or stopped before the radio.
const char* closing_line(const std::vector<ConnectionStep>& steps) {
  if (radiolink::all_passed(steps)) return "Every step passed.  Press a key.";
  for (const ConnectionStep& step : steps) {
    if (step.mark == StepMark::failed)
      return "Mend the step marked X and test again.  Press a key.";
  }
  return "Test stopped before the radio was tried.  Press a key.";
}

}  // namespace

int test_connection(kit::CallContext&) {
  const char* port_name = the_setup().port_name;
  // Under --simulate no port of the machine is used: the windows name the simulated radio.
  const char* shown = simulated_radios_in_use() ? simulated_port_shown() : port_name;
  const personality::RadioModel* model = radiolink::choose_model(port_name, shown);
  if (model == nullptr) return 0;
  const char letter = model->letter;

  StepWindow window;
  if (!window.open(std::string("Port ") + shown + ", radio '" + letter + "'")) return 0;
  // The radio step's lines go to captures/ when the settings say so, or when R is pressed.
  bool record = the_settings().capture;
  radiolink::TransferCapture capture(true, *model, "TEST", "test");
  bool recorded = false;
  radiolink::ConnectionHooks hooks;
  hooks.step_done = [&window](const ConnectionStep& step) { window.show(step); };
  hooks.ready_radio = [&window, &record](const std::vector<std::string>& instructions) {
    std::vector<std::string> lines = instructions;
    lines.push_back(record ? "Press a key to go on, ESC stops."
                           : "Press a key to go on (R records the lines too), ESC stops.");
    window.message(lines);
    // Esc and the key left of 1 stop, as at a transfer's start key; any other key goes on.
    const radiolink::StartKey key = radiolink::start_key_read();
    if (key.character == 'r' || key.character == 'R') record = true;
    window.message({"Listening to the radio..."});
    return key.go_on;
  };
  hooks.radio_recorder = [&]() -> radiolink::LineRecorder* {
    recorded = record;
    return record ? capture.recorder() : nullptr;
  };
  const std::vector<ConnectionStep> steps = radiolink::test_connection(
      radiolink::port_choice_of(port_name), letter, simulated_radios_in_use(), hooks);
  std::vector<std::string> closing{closing_line(steps)};
  if (recorded) {
    const radiolink::CaptureWritten written = capture.write_into(radiolink::kCaptureDir);
    closing.push_back(written.path ? "The radio's lines are in " + written.path->string()
                                   : "ERROR: Cannot write the capture: " + written.why);
  }
  window.message(closing);
  std::uint8_t character = 0;
  screen::read_key(&character);
  return 0;
}

}  // namespace shell
