#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// A window of text lines, centred, that scrolls with Up, Down, PgUp, PgDn, Home and End, and
// sideways with Left and Right where lines are wider than it. It looks as the forms do: a
// double frame with the title centred in its top edge, and the help line as the last line
// inside, under a blank one. The lines and the title may hold text from outside (a file name, a
// label): their control characters are shown escaped (platform::shown_cells).
struct ListView {
  std::string title;                // in the top frame, e.g. "HELP" (blanks put around it)
  std::vector<std::string> lines;
  std::uint8_t attribute = 0x3F;    // text and frame
  std::string help_topic;           // F1 shows it ("F1 = Help" closes the help line); "" for none
  std::string answers;              // upper-case letters that close the window, e.g. "YN"
  std::string hint;                 // the help line's keys, e.g. "Y = Program   N = Stop";
                                    // "" for the keys that scroll the window and ESC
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

// The help line of the window: the hint (or, without one, the keys that scroll it where it is
// tall or wide, and ESC), then "F1 = Help" where it has a help topic.
std::string list_help_line(const ListView& view, bool tall, bool wide);

// A line of names with ", " between them (what a radio does not store, say) broken into lines of
// at most `width` characters after a comma, so that no name is split; where one part has no
// comma, at a blank. The lines after the first are indented by two blanks.
std::vector<std::string> wrapped_list(const std::string& line, std::size_t width);

}  // namespace kit
