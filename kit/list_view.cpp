/*
 * Shows text lines in a centred frame and runs the window's own key and mouse loop until something
 * closes it. show_list escapes the lines and fixes the window's size and place once, before the
 * loop; after that only the first line shown, the first column shown and the bar's line change.
 * The loop repaints the window from those three, waits for one event, then returns or alters them
 * through clamped moves. wrapped_list stands apart from the loop: it only splits a long string.
 */
#include "kit/list_view.h"

#include <algorithm>
#include <cctype>

#include "kit/help_view.h"
#include "kit/panel.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/video_cells.h"
#include "platform/shown_text.h"
#include "screen/toolkit.h"

namespace kit {
namespace {

constexpr int kSideStep = 8;  // columns a Left or Right moves a wide list

// The help line's keys that scroll the window, where its lines do not fit.
std::string default_hint(bool tall, bool wide) {
  static constexpr const char* kHints[2][2] = {
      {"ESC = Exit", "\x1B\x1A = Sideways   ESC = Exit"},
      {"\x18\x19 PgUp PgDn = Scroll   ESC = Exit",
       "\x18\x19 PgUp PgDn \x1B\x1A = Scroll   ESC = Exit"}};
  return kHints[tall ? 1 : 0][wide ? 1 : 0];
}

std::string without_blanks_around(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Blank text has no last non-blank to measure to, so it ends here as empty; list_help_line and
  // framed_title both test for that.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The title as the forms and menus write theirs: one blank either side, centred in the frame.
std::string framed_title(const std::string& title) {
  // Blanks the caller already put around the title go first, so "HELP" and " HELP " both come out
  // as " HELP ".
  const std::string words = without_blanks_around(platform::shown_cells(title));
  return words.empty() ? std::string() : " " + words + " ";
}

}  // namespace

std::string list_help_line(const ListView& view, bool tall, bool wide) {
  std::string line = without_blanks_around(view.hint);
  if (line.empty()) line = default_hint(tall, wide);
  if (!view.help_topic.empty()) line += "   F1 = Help";
  return line;
}

std::vector<std::string> wrapped_list(const std::string& line, std::size_t width) {
  std::vector<std::string> lines;
  std::string rest = line;
  // Each later line starts with a two-blank indent, so width must be at least 3 for a pass to
  // shorten rest.
  while (rest.size() > width) {
    // After the last ", " that fits, else at the last blank, else at the width.
    std::size_t cut = rest.rfind(", ", width - 1);
    // A cut at 2 or less could take just the indent and leave rest as long as before, so the loop
    // would not end. With width 10, "alpha, beta, gamma" gives "alpha,", "  beta," and "  gamma".
    if (cut != std::string::npos && cut > 2) {
      cut += 1;
    } else {
      // The search includes position width itself: a blank just past the edge lets a word that
      // exactly fills the line stay whole.
      cut = rest.rfind(' ', width);
      if (cut == std::string::npos || cut <= 2) cut = width;
    }
    lines.push_back(rest.substr(0, cut));
    const std::size_t next = rest.find_first_not_of(' ', cut);
    rest = next == std::string::npos ? std::string() : "  " + rest.substr(next);
  }
  // Empty input still gives one empty line.
  if (!rest.empty() || lines.empty()) lines.push_back(rest);
  return lines;
}

char show_list(const ListView& view) {
  std::vector<std::string> lines;
  for (const std::string& line : view.lines) lines.push_back(platform::shown_cells(line));
  // One empty line keeps last_line from going below 0 and gives the bar a line to stand on.
  if (lines.empty()) lines.emplace_back();
  const std::string title = framed_title(view.title);
  // Lines wider than the window scroll sideways with Left and Right.
  std::size_t widest = std::max<std::size_t>(20, title.size() + 4);
  for (const std::string& line : lines) widest = std::max(widest, line.size());
  const int rows = std::min(static_cast<int>(lines.size()), view.most_rows);
  // The highest first line that still fills the window: 30 lines in 18 rows give 12.
  const int last_first = static_cast<int>(lines.size()) - rows;
  const bool tall = last_first > 0;
  const bool wide = static_cast<int>(widest) > view.most_width;
  std::string help_line = list_help_line(view, tall, wide);
  // Measured after wide is settled, because the help line's own words depend on wide.
  widest = std::max(widest, help_line.size());
  const int longest = static_cast<int>(widest);
  const int width = std::min(longest, view.most_width);
  help_line.resize(std::min(help_line.size(), static_cast<std::size_t>(width)));
  // How far the text can shift: 100 columns in a window of 74 give 26, so Right stops at 8, 16,
  // 24, then 26.
  const int last_col = longest - width;
  int first_col = 0;
  // The lines, a blank row, the help line, as the forms end theirs.
  const int top = (platform::kScreenRows - (rows + 4)) / 2;
  const int left = (platform::kScreenCols - (width + 4)) / 2;
  const int bottom = top + rows + 3;
  const int right = left + width + 3;
  const int last_text_row = top + rows;
  const std::uint8_t attr = view.attribute;

  // One row and column more than the frame, to take in the shadow. No return below restores the
  // screen; that happens when this object goes out of scope.
  SavedScreen saved(Extent{top, left, bottom + 1, right + 1});
  if (!saved.ok()) return 0;
  hide_cursor();
  int first = view.start_at_end ? last_first : 0;
  // The line the bar marks, where the window has one.
  const int last_line = static_cast<int>(lines.size()) - 1;
  // -1 means no bar, and the code below tests for it. A starting index past the end falls on the
  // last line.
  int at = view.cursor ? static_cast<int>(std::min<std::size_t>(*view.cursor, last_line)) : -1;
  // Up and Down move the bar where there is one, else the lines.
  const auto move = [&](int lines_by) {
    if (at < 0) {
      first = std::clamp(first + lines_by, 0, std::max(0, last_first));
      return;
    }
    at = std::clamp(at + lines_by, 0, last_line);
    first = std::clamp(first, std::max(0, at - rows + 1), at);
  };
  // Moves nothing, but brings the bar's starting line into view, even where start_at_end chose
  // other lines.
  move(0);
  // Nothing the window runs draws over its shadow (F1's help puts back what it covered).
  screen::draw_shadow(screen::kShadowAttr, top + 1, left + 1, bottom + 1, right + 1);
  const int title_col = left + (width + 4 - static_cast<int>(title.size())) / 2;
  for (;;) {
    // Filling the box on each pass wipes the old bar, the old arrows and the tails of longer
    // lines.
    screen::draw_box(top, left, bottom, right, ' ', attr, 3, attr);
    if (!title.empty()) screen::put_text(title.c_str(), attr, top, title_col);
    for (int row = 0; row < rows; ++row) {
      const std::string& line = lines[static_cast<std::size_t>(first + row)];
      // substr throws when it starts past the end, so a line shorter than the sideways shift shows
      // as empty.
      const std::string shown =
          static_cast<int>(line.size()) > first_col ? line.substr(first_col, width) : "";
      const bool marked = first + row == at;
      if (marked) {
        for (int col = left + 1; col < right; ++col) {
          screen::put_cell(' ', view.cursor_attribute, top + 1 + row, col);
        }
      }
      screen::put_text(shown.c_str(), marked ? view.cursor_attribute : attr, top + 1 + row,
                       left + 2);
    }
    if (first > 0) screen::put_cell(24, attr, top + 1, right);
    if (first < last_first) screen::put_cell(25, attr, last_text_row, right);
    screen::put_text(help_line.c_str(), attr, bottom - 1, left + 2);

    platform::InputEvent event = platform::console().wait_event();
    if (event.kind == platform::InputEvent::Kind::mouse) {
      const int row = event.mouse.y / platform::kMouseUnitsPerCell - (top + 1);
      if (at >= 0 && (event.mouse.buttons & platform::kMouseLeft) != 0) {
        // A click above or below the text rows is ignored; the column is not looked at.
        if (row < 0 || row >= rows) continue;
        *view.cursor = static_cast<std::size_t>(first + row);
        return kChosen;
      }
      if (view.answers.empty() && (event.mouse.buttons & platform::kMouseLeft) != 0) return 0;
      continue;
    }
    const char letter = static_cast<char>(std::toupper(event.key.character));
    // Tested before the scan codes, so an answer letter wins over any_key_goes_on.
    if (letter != 0 && view.answers.find(letter) != std::string::npos) return letter;
    namespace scan = platform::scan;
    switch (event.key.scan) {
      case scan::kEsc:
      case scan::kBackquote:
        // *view.cursor keeps the caller's value here; it is written only when a line is chosen.
        return 0;
      case scan::kEnter:
        if (at >= 0) {
          *view.cursor = static_cast<std::size_t>(at);
          return kChosen;
        }
        if (view.any_key_goes_on) return kGoOn;
        // With answers to choose from and no bar, Enter does not close the window unless any key
        // may.
        if (view.answers.empty()) return 0;
        break;
      case scan::kF1:
        if (!view.help_topic.empty()) show_help(view.help_topic);
        break;
      case scan::kUp:
        move(-1);
        break;
      case scan::kDown:
        move(1);
        break;
      case scan::kPgUp:
        move(-rows);
        break;
      case scan::kPgDn:
        move(rows);
        break;
      case scan::kLeft:
        first_col = std::max(0, first_col - kSideStep);
        break;
      case scan::kRight:
        first_col = std::min(last_col, first_col + kSideStep);
        break;
      case scan::kHome:
        // One step more than the longest possible way, so the clamp in move lands on the first
        // line with or without a bar; End does the same downwards.
        move(-last_line - 1);
        break;
      case scan::kEnd:
        move(last_line + 1);
        break;
      default:
        if (view.any_key_goes_on) return kGoOn;
        break;
    }
  }
}

}  // namespace kit
