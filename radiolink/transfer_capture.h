#pragma once

// A transfer's lines kept as a file (the setting [diagnostics] capture, the connection test's
// offer, `test-port --capture`): captures/NAME-MODEL-YYYYMMDD-HHMMSS-ACTION.vcd, named as
// backups/ names its files (a name taken gets -2, -3 after the time), never written through a
// link and never over another file. The recording is made in memory before the transfer and
// written after it, also when the transfer failed, was abandoned or was cut by a signal.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "personality/radio_model.h"
#include "radiolink/line_recorder.h"

namespace radiolink {

inline constexpr char kCaptureDir[] = "captures";

// Where a capture went: its path, or why it could not be written ("captures/ is a link",
// "No space left on device").
struct CaptureWritten {
  std::optional<std::filesystem::path> path;
  std::string why;
};

// The capture of one transfer of `model`, for the personality file `file` ("COUNTY.vhx"; the
// connection test's is "TEST") and the record's `action` (read, backup, program, verify,
// restore, test). When not `on` nothing is recorded and nothing written.
class TransferCapture {
 public:
  TransferCapture(bool on, const personality::RadioModel& model, std::string_view file,
                  std::string_view action, std::time_t when = std::time(nullptr));

  // The recorder for the transfer's options; null when not on.
  LineRecorder* recorder() { return recorder_ ? &*recorder_ : nullptr; }
  // The file's text as it stands.
  std::string text() const;
  // Writes the capture into the folder `dir` (made when missing) under a name not yet taken.
  CaptureWritten write_into(const std::filesystem::path& dir);
  // Writes the capture at `path` (test-port --capture): a file there is replaced, a link there
  // is replaced by the file and what it pointed to is left alone.
  CaptureWritten write_at(const std::filesystem::path& path);
  // The record's field for a capture written into captures/: "" when not on or when nothing
  // was recorded (Esc at the start key), its path, or "failed" after one notice says why (none
  // when an ending signal is ending the program).
  std::string write_for_record();

 private:
  const personality::RadioModel& model_;
  std::string stem_;  // NAME-MODEL-YYYYMMDD-HHMMSS
  std::string action_;
  std::optional<LineRecorder> recorder_;
};

}  // namespace radiolink
