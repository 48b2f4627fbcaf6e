#pragma once

// "Compare personalities": a personality file against another file or against what a radio
// holds, the differences in words in a window that scrolls.

#include "kit/kit.h"
#include "radiolink/radio_commands.h"

namespace shell {

// The data area of the form "compare_with": the first file's name, shown, and the choice of
// what to compare it with, 'F' (a file) or 'R' (a radio).
struct CompareWith {
  char first[13];
  char with[2];
};

const kit::DataType& compare_with_type();

// The menu entry: the first file from the chooser, then "compare_with", then the second file
// from the chooser or a radio read (nothing written), then the window. Returns 0.
int compare_filename(const radiolink::RadioSetup& setup);

}  // namespace shell
