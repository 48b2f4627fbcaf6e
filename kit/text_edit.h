#pragma once

#include <string>

#include "kit/library.h"
#include "platform/keys.h"

namespace kit {

// The text being edited in the current text or number field. On entering a field the cursor
// stands at the start and the text counts as fresh: the first character typed replaces it all,
// as when a field is selected. Any editing key (arrows, Home, End, Backspace, Del, Ins) first
// makes it an ordinary edit at the cursor.
struct TextEdit {
  std::string text;
  std::string original;  // the text as the field was entered
  int capacity = 0;
  int cursor = 0;
  bool insert = true;
  bool fresh = true;
  Typing typing = Typing::any;
  bool minus = false;  // a leading '-' may be typed (digits only)

  // A number field (int16) is started as digits, with a minus when its range goes below 0.
  void start(std::string initial, int field_capacity, Typing field_typing = Typing::any,
             bool takes_minus = false);
  bool changed() const { return text != original; }
  // Applies an editing key; false when the key is not one that edits text.
  bool handle(platform::Key key);
};

}  // namespace kit
