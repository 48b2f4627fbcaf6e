#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// A window of text lines, centred, that scrolls with Up, Down, PgUp, PgDn, Home and End, and
// sideways with Left and Right where lines are wider than it.
struct ListView {
  std::string title;                // in the top frame, e.g. " HELP "
  std::vector<std::string> lines;
  std::uint8_t attribute = 0x3F;    // text and frame
  std::string help_topic;           // F1 shows it; "" for none
  std::string answers;              // upper-case letters that close the window, e.g. "YN"
  std::string hint;                 // in the bottom frame, e.g. " Y = Program  N = Stop "
  bool start_at_end = false;        // open on the last lines (a record, newest at the bottom)
  bool any_key_goes_on = false;     // every key but Esc (and the scrolling keys) closes it
  int most_rows = 18;               // text rows shown at once
  int most_width = 74;              // text columns
  // Where set, a bar marks the line at *cursor; Up, Down, PgUp, PgDn, Home and End move it (the
  // window scrolls to keep it shown), and Enter or a click on a line chooses it: show_list
  // returns kChosen with the line's index left in *cursor.
  std::size_t* cursor = nullptr;
  std::uint8_t cursor_attribute = 0x70;  // the bar: black on grey
};

// Shows the lines until the window is closed, then puts the screen back. Returns the answer
// letter chosen, or 0 for Esc (and, in a window without answers, Enter or a click), or
// kGoOn for the key that closed a window that any key goes on from, or kChosen for a line
// chosen in a window with a cursor.
inline constexpr char kGoOn = '\r';
inline constexpr char kChosen = '\n';
char show_list(const ListView& view);

}  // namespace kit
