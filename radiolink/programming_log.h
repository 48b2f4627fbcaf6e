#pragma once

// The programming record, varnholt.log in the working directory: one line per read, backup,
// programming, verify and fleet step, appended and never rewritten:
//   2026-12-31T09:15:02+01:00 program model=P file=COUNTY.vhx sha256=<64 hex> backup=- result=ok
// A trailing '*' on the file (file=COUNTY.vhx*) says that what went to the radio was the channel
// editor's unsaved version of it, which the file on disk does not hold. A fleet run adds
// radio=N, a transfer whose lines were recorded capture=PATH (capture=failed).

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace radiolink {

inline constexpr char kLogFile[] = "varnholt.log";

struct LogEntry {
  std::string_view action;              // read, backup, program, verify
  std::string_view model;               // M, P, S or SW
  std::string_view file;                // the personality file
  std::span<const std::uint8_t> image;  // the image read or sent; empty: "-"
  std::string backup;                   // the backup file; empty: "-"
  std::string_view result;  // ok, verified, differs, not-verified, disturbed, abandoned, failed
  int radio = 0;            // a fleet run's radio number; 0: none
  bool unsaved = false;     // the editor's unsaved version of `file`: written file=NAME.vhx*
  // The transfer's lines recorded: capture=PATH, or capture=failed when the file could not be
  // written; empty: no field.
  std::string capture = {};
};

// The 64 lower-case hexadecimal digits of the SHA-256 of the bytes.
std::string sha256_hex(std::span<const std::uint8_t> bytes);

// The line of the entry at local time `when`, with its newline. Blanks and control characters
// in the names become '?', so that every line keeps its fields.
std::string log_line(const LogEntry& entry, std::time_t when);

// The record of this program run.
class ProgrammingLog {
 public:
  explicit ProgrammingLog(std::filesystem::path path = kLogFile) : path_(std::move(path)) {}

  // Appends the entry's line at the present time. A record that cannot be written is said once
  // on screen ("ERROR: Cannot write varnholt.log"); the transfer's result stands.
  void add(const LogEntry& entry);
  // True when lines can be appended now.
  bool writable() const;
  // The user chose to go on without the record: it is not said again.
  void accept_unwritable() { warned_ = true; }
  bool unwritable_accepted() const { return warned_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool warned_ = false;
};

// The program's one record.
ProgrammingLog& programming_log();

}  // namespace radiolink
