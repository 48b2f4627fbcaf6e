#include "personality/tone_table.h"

#include <sys/stat.h>

#include <cstring>
#include <ctime>

#include "files/read_file.h"
#include "personality/personality.h"

namespace personality {
namespace {

// One read takes at most nine characters (a buffer of ten), up to and including a newline.
constexpr std::size_t kReadLimit = 9;
constexpr char kCtrlZ = 0x1A;
// A file changed less than this long before it was read may change again without its time
// stamps showing it (they are coarse), so such contents are not kept.
constexpr std::int64_t kSettledNs = 2'000'000'000;

std::int64_t ns_of(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The file's bytes as DOS text mode delivers them: CR LF becomes LF, Ctrl-Z ends the file.
std::string as_text_mode(const std::string& raw) {
  std::string text;
  text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == kCtrlZ) break;
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text.push_back(raw[i]);
  }
  return text;
}

// Splits the text into the pieces that successive reads return. Each piece is kept as the
// string it makes once its newline is replaced by NUL, so it ends at its first NUL.
std::vector<std::string> split_reads(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && end - at < kReadLimit) {
      if (text[end++] == '\n') break;
    }
    std::string piece = text.substr(at, end - at);
    const std::size_t cut = piece.find_first_of(std::string_view("\n\0", 2));
    if (cut != std::string::npos) piece.resize(cut);
    pieces.push_back(std::move(piece));
    at = end;
  }
  return pieces;
}

void copy_tone_text(const char* text, char dest[kToneTextWidth]) {
  const std::size_t length = strnlen(text, kToneTextWidth - 1);
  std::memcpy(dest, text, length);
  std::memset(dest + length, 0, kToneTextWidth - length);
}

}  // namespace

ToneTable::ToneTable(std::string path, ToneLookup lookup)
    : path_(std::move(path)), lookup_(lookup) {}

bool ToneTable::read_lines(const std::string& path, std::vector<std::string>& lines,
                           FileStamp& stamp, std::int64_t& read_at_ns) {
  // A named pipe in the table's place must not hang a lookup; only a regular file is read.
  const files::ReadableFile file(path.c_str());
  if (!file.is_open() || file.info().st_size > kToneTableLimit) return false;
  const struct stat& info = file.info();
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  read_at_ns = ns_of(now);
  stamp =
      FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                static_cast<std::int64_t>(info.st_size), ns_of(info.st_mtim), ns_of(info.st_ctim)};
  // A byte more than the limit tells a file that grew while it was read.
  const std::optional<std::string> raw = file.read(static_cast<std::size_t>(kToneTableLimit) + 1);
  if (!raw || static_cast<std::int64_t>(raw->size()) > kToneTableLimit) return false;
  lines = split_reads(as_text_mode(*raw));
  return true;
}

const std::vector<std::string>* ToneTable::lines(std::vector<std::string>& scratch) const {
  FileStamp stamp;
  std::int64_t read_at_ns = 0;
  if (lookup_ == ToneLookup::per_lookup) {
    return read_lines(path_, scratch, stamp, read_at_ns) ? &scratch : nullptr;
  }
  if (lookup_ == ToneLookup::once) {
    if (!cache_valid_) cache_valid_ = read_lines(path_, cache_lines_, stamp, read_at_ns);
    return cache_valid_ ? &cache_lines_ : nullptr;
  }
  // Cached: trust the kept lines only while the file on disk is the very one they came from.
  struct stat info {};
  if (::stat(path_.c_str(), &info) != 0) {
    cache_valid_ = false;
    return nullptr;
  }
  const FileStamp on_disk{
      static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
      static_cast<std::int64_t>(info.st_size), ns_of(info.st_mtim), ns_of(info.st_ctim)};
  if (cache_valid_ && on_disk == cache_stamp_) return &cache_lines_;
  cache_valid_ = false;
  if (!read_lines(path_, cache_lines_, stamp, read_at_ns)) return nullptr;
  cache_stamp_ = stamp;
  cache_valid_ = read_at_ns - stamp.ctime_ns >= kSettledNs;
  return &cache_lines_;
}

bool ToneTable::too_large() const {
  struct stat info {};
  return ::stat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         info.st_size > kToneTableLimit;
}

int ToneTable::tone_code_of(const char* text) const {
  std::vector<std::string> scratch;
  const std::vector<std::string>* table = lines(scratch);
  if (table == nullptr || text == nullptr) return 0;
  for (std::size_t n = 0; n < table->size(); ++n) {
    if (std::strcmp((*table)[n].c_str(), text) == 0) return static_cast<int>(n);
  }
  return 0;
}

void ToneTable::tone_text_of(int code, char dest[kToneTextWidth]) const {
  std::vector<std::string> scratch;
  const std::vector<std::string>* table = lines(scratch);
  if (table == nullptr || code < 0 || static_cast<std::size_t>(code) >= table->size()) {
    copy_tone_text(kToneNone, dest);
    return;
  }
  copy_tone_text((*table)[static_cast<std::size_t>(code)].c_str(), dest);
}

}  // namespace personality
