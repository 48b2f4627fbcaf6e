#pragma once

// The one way the program opens a file to read it: never taking a terminal as the controlling
// one, never waiting on a named pipe or a device put in a file's place, only a regular file
// read, and (for the files the program writes itself) never through a symbolic link.

#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace files {

// Whether a symbolic link at the name is followed. The program's own files in the working
// directory (the setup, the settings, the temp images, the simulated radios, the backups, the
// log) are read only as the files they are: Links::refuse. A file the user names, where opening
// it is the job, is followed to what it points to.
enum class Links { follow, refuse };

// A regular file opened for reading, closed when this goes. The open itself never waits; once
// the file is known to be a regular one, reads wait as reads of a file do.
class ReadableFile {
 public:
  // Opens `path` (relative to the open folder `folder`, or the working directory).
  explicit ReadableFile(const char* path, Links links = Links::follow, int folder = AT_FDCWD);
  ~ReadableFile();
  ReadableFile(const ReadableFile&) = delete;
  ReadableFile& operator=(const ReadableFile&) = delete;

  // Open, and a regular file.
  bool is_open() const { return fd_ >= 0; }
  // The errno of an open or fstat that failed (ELOOP for a link refused); 0 otherwise.
  int error() const { return error_; }
  // It opened but is something else than a regular file (a folder, a named pipe, a device):
  // info().st_mode tells what. It is closed already and gives no bytes.
  bool not_regular() const { return !is_open() && error_ == 0; }
  // What fstat said of the open file (its type, length, times).
  const struct stat& info() const { return info_; }
  std::uint64_t length() const { return static_cast<std::uint64_t>(info_.st_size); }

  // Up to `limit` bytes from `offset` on, fewer at the end of the file; nothing when the file
  // is not open or a read fails.
  std::optional<std::string> read(std::size_t limit, std::uint64_t offset = 0) const;

 private:
  int fd_ = -1;
  int error_ = 0;
  struct stat info_ {};
};

struct FileStart {
  std::vector<std::uint8_t> bytes;  // at most the limit asked for
  std::uint64_t length = 0;         // the whole file's length
};

// The first `limit` bytes of the regular file at `path`, and its length; nothing when it does
// not exist, is not a regular file or cannot be read.
std::optional<FileStart> read_file_start(const char* path, std::size_t limit,
                                         Links links = Links::follow);

// The whole regular file at `path`, or nothing when it cannot be read or holds more than
// `limit` bytes (a file that grows past it while it is read as well).
std::optional<std::string> read_whole_file(const char* path, std::size_t limit,
                                           Links links = Links::follow);

}  // namespace files
