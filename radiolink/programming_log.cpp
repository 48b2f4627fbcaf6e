#include "radiolink/programming_log.h"

#include <nettle/sha2.h>

#include <cstdio>

#include "files/append_file.h"
#include "radiolink/transfer_steps.h"

namespace radiolink {
namespace {

std::string field_text(std::string_view text) {
  if (text.empty()) return "-";
  std::string out(text);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == 0x7F) c = '?';
  }
  return out;
}

// 2026-12-31T09:15:02+01:00
std::string local_time_text(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  char zone[8];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
  std::strftime(zone, sizeof zone, "%z", &local);  // +0100
  std::string text = stamp;
  const std::string offset = zone;
  if (offset.size() == 5) {
    text += offset.substr(0, 3) + ":" + offset.substr(3);
  } else {
    text += offset;
  }
  return text;
}

}  // namespace

std::string sha256_hex(std::span<const std::uint8_t> bytes) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(), bytes.data());
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, SHA256_DIGEST_SIZE, digest);
  std::string hex;
  char pair[3];
  for (std::uint8_t byte : digest) {
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  return hex;
}

std::string log_line(const LogEntry& entry, std::time_t when) {
  std::string line = local_time_text(when);
  line += ' ';
  line += field_text(entry.action);
  line += " model=" + field_text(entry.model);
  line += " file=" + field_text(entry.file) + (entry.unsaved && !entry.file.empty() ? "*" : "");
  line += " sha256=" + (entry.image.empty() ? std::string("-") : sha256_hex(entry.image));
  line += " backup=" + field_text(entry.backup);
  line += " result=" + field_text(entry.result);
  if (entry.radio > 0) line += " radio=" + std::to_string(entry.radio);
  if (!entry.capture.empty()) line += " capture=" + field_text(entry.capture);
  return line + "\n";
}

void ProgrammingLog::add(const LogEntry& entry) {
  const std::string line = log_line(entry, std::time(nullptr));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(line.data());
  if (files::append_to_file(path_.c_str(), {bytes, line.size()}) || warned_) return;
  warned_ = true;
  show_error("ERROR: Cannot write " + path_.filename().string());
}

bool ProgrammingLog::writable() const {
  return files::can_append_to_file(path_.c_str());
}

ProgrammingLog& programming_log() {
  static ProgrammingLog log;
  return log;
}

}  // namespace radiolink
