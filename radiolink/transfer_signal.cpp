#include "radiolink/transfer_signal.h"

#include "platform/console.h"
#include "screen/toolkit.h"

namespace radiolink {

void end_if_signalled(const std::string& warning) {
  if (!stopped_by_signal()) return;
  if (warning.empty()) platform::terminal_signals::end_by_noted_signal();
  // The box cannot wait for a key (the signal asks for the end), and leaving the screen takes it
  // away, so the words are said again where they stay: after the shell's prompt.
  screen::message_box(warning.c_str(), screen::kErrorAttr, false);
  platform::console().present();
  std::string words = warning;
  if (words.starts_with("ERROR: ")) words.erase(0, 7);
  platform::terminal_signals::end_by_noted_signal("varnholt: " + words);
}

}  // namespace radiolink
