#include "shell/log_command.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/read_file.h"
#include "kit/list_view.h"
#include "radiolink/backup.h"
#include "radiolink/programming_log.h"
#include "radiolink/transfer_steps.h"
#include "screen/toolkit.h"
#include "shell/restore_command.h"

namespace shell {
namespace {

// The newest part of the record that the window shows.
constexpr std::uint64_t kMostBytes = 4 * 1024 * 1024;

// The last kMostBytes of the regular file at `path` (a named pipe there is not waited on, a link
// there not followed).
std::optional<std::string> file_end(const char* path) {
  const files::ReadableFile file(path, files::Links::refuse);
  if (!file.is_open()) return std::nullopt;
  const std::uint64_t start = file.length() > kMostBytes ? file.length() - kMostBytes : 0;
  std::optional<std::string> read =
      file.read(static_cast<std::size_t>(file.length() - start), start);
  if (!read) return std::nullopt;
  std::string text = std::move(*read);
  // A cut first line is dropped.
  if (start > 0) {
    const std::size_t first_end = text.find('\n');
    text.erase(0, first_end == std::string::npos ? text.size() : first_end + 1);
  }
  return text;
}

// The pieces of `text` between `separator`s; one at the very end ends the last piece.
std::vector<std::string> pieces_of(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

// The record's lines. A control code in one is shown escaped by the window, as every screen
// shows one.
std::vector<std::string> lines_of(const std::string& text) {
  return pieces_of(text, '\n');
}

// The words of a line, however many blanks stand between them.
std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words = pieces_of(line, ' ');
  std::erase_if(words, [](const std::string& word) { return word.empty(); });
  return words;
}

// A line of the record: its time and action, then key=value fields.
struct RecordLine {
  std::string time;
  std::string action;
  std::vector<std::pair<std::string, std::string>> fields;

  std::string value(std::string_view key) const {
    for (const auto& [k, v] : fields) {
      if (k == key) return v;
    }
    return "";
  }
};

// Nothing for a line that is not one the record writes (2026-12-31T09:15:02+01:00 first).
std::optional<RecordLine> record_line_of(const std::string& line) {
  const std::vector<std::string> words = words_of(line);
  if (words.size() < 2) return std::nullopt;
  const std::string& time = words[0];
  if (time.size() < 19 || time[4] != '-' || time[10] != 'T' ||
      !std::isdigit(static_cast<unsigned char>(time[0]))) {
    return std::nullopt;
  }
  RecordLine record{time, words[1], {}};
  for (std::size_t i = 2; i < words.size(); ++i) {
    const std::size_t equals = words[i].find('=');
    if (equals == std::string::npos || equals == 0) return std::nullopt;
    record.fields.emplace_back(words[i].substr(0, equals), words[i].substr(equals + 1));
  }
  return record;
}

void add_column(std::string& shown, std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  shown += text + " ";
}

// The file a line names as the window shows it: an image in backups/ (a restore, and the backup
// and verify of a restore) without the folder, which the action tells.
std::string shown_file(const RecordLine& record) {
  std::string file = record.value("file");
  const std::string folder = std::string(radiolink::kBackupDir) + "/";
  if (file.starts_with(folder)) file.erase(0, folder.size());
  return file;
}

// The columns a technician reads first: the local time, the action, the model, the file, the
// result and a fleet's radio; then the digest, the backup and anything else, as recorded. A
// backup image's name (28 characters) is wider than its column and moves the rest of its line
// on, so that even then the result stands within the window.
std::string shown_line(const std::string& line, const std::optional<RecordLine>& record) {
  if (!record) return line;
  std::string shown;
  add_column(shown, record->time.substr(0, 10) + " " + record->time.substr(11, 8), 19);
  add_column(shown, record->action, 7);
  add_column(shown, record->value("model"), 2);
  add_column(shown, shown_file(*record), 13);
  add_column(shown, record->value("result"), 12);
  const std::string radio = record->value("radio");
  if (!radio.empty()) add_column(shown, "radio=" + radio, 0);
  for (const auto& [key, value] : record->fields) {
    if (key == "model" || key == "file" || key == "result" || key == "radio") continue;
    add_column(shown, key + "=" + value, 0);
  }
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown;
}

// The backup that a `backup` line names by its name in backups/; nothing when it names none.
std::optional<std::string> backup_named(const std::optional<RecordLine>& record) {
  if (!record || record->action != "backup") return std::nullopt;
  const std::string path = record->value("backup");
  const std::string folder = std::string(radiolink::kBackupDir) + "/";
  if (!path.starts_with(folder)) return std::string();
  const std::string entry = path.substr(folder.size());
  // Only a name in backups/ itself: the record may have been edited.
  if (entry.empty() || entry.find('/') != std::string::npos) return std::string();
  return entry;
}

}  // namespace

int view_log(const radiolink::RadioSetup& setup) {
  kit::ListView view;
  view.title = std::string(" ") + radiolink::kLogFile + " ";
  view.attribute = screen::kWindowAttr;
  view.help_topic = "log";
  view.start_at_end = true;
  view.most_width = 76;
  const std::optional<std::string> text = file_end(radiolink::kLogFile);
  std::vector<std::string> lines;
  if (text) lines = lines_of(*text);
  if (lines.empty()) {
    view.lines = {"Nothing has been read or programmed yet."};
    kit::show_list(view);
    return 0;
  }
  bool names_a_backup = false;
  // Each line is read once for both: what the window shows and whether it names a backup.
  for (const std::string& line : lines) {
    const std::optional<RecordLine> record = record_line_of(line);
    view.lines.push_back(shown_line(line, record));
    names_a_backup = names_a_backup || backup_named(record).has_value();
  }
  if (names_a_backup) {
    view.hint = "\x18\x19 ENTER = Restore a backup   \x1B\x1A = Sideways   ESC = Exit";
  }
  std::size_t at = lines.size() - 1;
  view.cursor = &at;
  if (kit::show_list(view) != kit::kChosen) return 0;
  // Enter on a backup line offers its restore; on any other line it closes the window.
  const std::optional<std::string> backup = backup_named(record_line_of(lines[at]));
  if (!backup) return 0;
  if (backup->empty()) {
    radiolink::show_error("ERROR: This line names no backup in backups/");
    return 0;
  }
  restore_backup_file(*backup, setup);
  return 0;
}

}  // namespace shell
