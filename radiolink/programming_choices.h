#pragma once

// The settings that shape every programming beyond the transfer itself. The radio commands
// take them from the setup and the programming steps follow them; both include this.

namespace radiolink {

// The programming settings: whether the program asks each time, always does the step or never.
enum class StepPolicy { ask, always, never };

// The steps around every programming beyond the transfer itself.
struct ProgrammingChoices {
  bool check = true;                    // list first what the radio cannot hold
  StepPolicy backup = StepPolicy::ask;  // 'P'/'S': read the radio into backups/ first
  StepPolicy verify = StepPolicy::ask;  // 'P'/'S': read the radio back afterwards
  bool capture = false;                 // record every transfer's lines into captures/
};

}  // namespace radiolink
