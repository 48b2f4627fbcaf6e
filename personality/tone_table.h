#pragma once

// The tone code table, VARNHOLT.COD: one tone text per line, the line number (from 0) is the
// 7-bit VT code a radio image holds. The file is read as DOS text mode reads it (CR LF ends a
// line, Ctrl-Z ends the file), nine characters per read, so a longer line counts as several.

#include <cstdint>
#include <string>
#include <vector>

namespace personality {

inline constexpr int kToneTextWidth = 6;  // the tx_vt / rx_vt fields: five characters and NUL

// The largest table read. 128 codes of nine characters take some 1,300 bytes; a file past this
// is not a tone table, and reading it for every lookup would stall a transfer.
inline constexpr std::int64_t kToneTableLimit = 64 * 1024;

enum class ToneLookup {
  per_lookup,  // open and read the file for every lookup
  cached,      // keep the lines in memory while the file on disk is unchanged
  once         // read at the first lookup and kept: for a command that ends in a moment
};

class ToneTable {
 public:
  // `path` is the table to read; the caller decides where it lies.
  explicit ToneTable(std::string path, ToneLookup lookup = ToneLookup::per_lookup);

  // The code of a tone text: the number of the first line that equals `text` exactly, or 0 when
  // no line does (or the file cannot be read).
  int tone_code_of(const char* text) const;

  // The tone text of `code` (at most five characters and NUL) into `dest`; " NONE" when the file
  // has no such line or cannot be read.
  void tone_text_of(int code, char dest[kToneTextWidth]) const;

  // Whether the file is there but larger than kToneTableLimit, so that no lookup reads it: a
  // caller refuses to work with it rather than read every tone as " NONE".
  bool too_large() const;

 private:
  // What tells one version of the file on disk from another.
  struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t mtime_ns = 0;
    std::int64_t ctime_ns = 0;
    bool operator==(const FileStamp&) const = default;
  };

  // The file's lines as the reads see them, in `scratch` or in the cache; nullptr when the file
  // cannot be read.
  const std::vector<std::string>* lines(std::vector<std::string>& scratch) const;
  static bool read_lines(const std::string& path, std::vector<std::string>& lines, FileStamp& stamp,
                         std::int64_t& read_at_ns);

  std::string path_;
  ToneLookup lookup_;
  mutable bool cache_valid_ = false;
  mutable FileStamp cache_stamp_;
  mutable std::vector<std::string> cache_lines_;
};

}  // namespace personality
