#include "radiolink/transfer_capture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <system_error>

#include "files/replace_file.h"
#include "personality/model_names.h"
#include "radiolink/backup.h"
#include "radiolink/capture_wires.h"
#include "radiolink/transfer_signal.h"
#include "radiolink/transfer_steps.h"
#include "radiolink/vcd_text.h"

namespace radiolink {
namespace {

// Names tried for one capture: STEM-ACTION, STEM-2-ACTION, ... STEM-99-ACTION.
constexpr int kMostNames = 99;

std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Why the folder cannot take a capture; "" when it can (made when it was missing).
std::string folder_problem(const std::filesystem::path& dir) {
  const std::string shown = dir.string() + "/";
  ::mkdir(dir.c_str(), 0777);
  struct stat info {};
  if (::lstat(dir.c_str(), &info) != 0) return shown + " cannot be made: " + std::strerror(errno);
  // A link planted in the folder's place would take the capture somewhere else.
  if (S_ISLNK(info.st_mode)) return shown + " is a link";
  if (!S_ISDIR(info.st_mode)) return shown + " is not a folder";
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return shown + " cannot be written";
  return "";
}

}  // namespace

TransferCapture::TransferCapture(bool on, const personality::RadioModel& model,
                                 std::string_view file, std::string_view action, std::time_t when)
    : model_(model), stem_(backup_stem(file, model.image_model, when)), action_(action) {
  if (!on) return;
  const std::span<const CaptureWire> wires = capture_wires(model);
  recorder_.emplace(wire_bits(wires, LineSource::latch), wire_bits(wires, LineSource::status));
}

std::string TransferCapture::text() const {
  if (!recorder_) return "";
  return vcd_text(*recorder_, capture_wires(model_),
                  "varnholt " + action_ + " of " + personality::model_with_article(model_) +
                      " radio: " + stem_);
}

CaptureWritten TransferCapture::write_into(const std::filesystem::path& dir) {
  CaptureWritten written;
  if (!recorder_) return written;
  written.why = folder_problem(dir);
  if (!written.why.empty()) return written;
  const std::string text = this->text();
  for (int number = 1; number <= kMostNames; ++number) {
    // Built by appending: g++'s optimiser takes "-" + std::string for an overlapping copy.
    std::string name = stem_;
    if (number > 1) name.append("-").append(std::to_string(number));
    name.append("-").append(action_).append(".vcd");
    const std::filesystem::path path = dir / name;
    errno = 0;
    const files::NewFile made = files::create_new_file(path.c_str(), bytes_of(text));
    if (made == files::NewFile::taken) continue;
    if (made == files::NewFile::created) {
      written.path = path;
    } else {
      written.why =
          path.string() + ": " + (errno != 0 ? std::strerror(errno) : "cannot be written");
    }
    return written;
  }
  written.why = "every name for it in " + dir.string() + "/ is taken";
  return written;
}

CaptureWritten TransferCapture::write_at(const std::filesystem::path& path) {
  CaptureWritten written;
  if (!recorder_) return written;
  errno = 0;
  if (files::replace_file(path.c_str(), bytes_of(text()))) {
    written.path = path;
  } else {
    written.why = path.string() + ": " + (errno != 0 ? std::strerror(errno) : "cannot be written");
  }
  return written;
}

std::string TransferCapture::write_for_record() {
  // Left at the start key: the lines were never touched, and there is nothing to show.
  if (!recorder_ || recorder_->changes().empty()) return "";
  const CaptureWritten written = write_into(kCaptureDir);
  if (written.path) return written.path->string();
  if (!stopped_by_signal()) show_error("ERROR: Cannot write the capture@" + written.why);
  return "failed";
}

}  // namespace radiolink
