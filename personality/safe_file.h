#pragma once

// The one way the program writes its files in the working directory (personality files, the
// setup, the radio images, the simulated radios' memories, printer files, backups, the log) and
// reads its small binary files. None of them writes through a symbolic link that stands at the
// name already, none waits on a named pipe or a device put in a file's place, and every write is
// checked up to the close (and made durable before a rename) before it counts as done.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace personality {

// Writes `bytes` to a new temporary file in the directory of `path`, makes them durable and
// renames the file over `path`, so `path` holds either its old contents or all of the new ones.
// A symbolic link at `path` is replaced by the file (what it pointed to stays as it was); a
// named pipe or device there is replaced too, without being opened. Refused (false, `path` as it
// was): a directory at `path`, an old file that may not be written (read-only), any failed
// write, sync or close. No temporary file is left behind.
bool replace_file(const char* path, std::span<const std::uint8_t> bytes);

// One file of replace_files: its name and bytes, and afterwards whether it was replaced and,
// when not, the errno of why.
struct FileReplacement {
  std::string path;
  std::vector<std::uint8_t> bytes;
  bool replaced = false;
  int error = 0;
};

// Each file as replace_file writes it, for many files at once: every temporary file is
// written first, then all are made durable by one sync of the file system (one per file would
// cost a disk flush each), then each is renamed over its name. A file refused, or one whose
// write fails, leaves its name as it was; a failed sync leaves every name as it was.
void replace_files(std::span<FileReplacement> files);

enum class NewFile {
  created,  // the file holds exactly the bytes
  taken,    // something stands at the name already (a file, a link, even a dangling one)
  failed,   // it could not be made or written; nothing is left at the name
};

// Makes the file at `path`, which must not exist, with `bytes` and makes them durable. For
// files that are never rewritten (backups): a caller whose name is taken picks another.
NewFile create_new_file(const char* path, std::span<const std::uint8_t> bytes);

// Adds `bytes` at the end of the regular file at `path`, made when missing, in a single write
// where the system allows, and makes them durable. A symbolic link, named pipe, device or
// directory at `path` is refused (false) without being written through.
bool append_to_file(const char* path, std::span<const std::uint8_t> bytes);

// True when append_to_file could add to `path`: a regular file there that opens for appending,
// or none yet in a directory where one can be made. Makes nothing.
bool can_append_to_file(const char* path);

struct FileStart {
  std::vector<std::uint8_t> bytes;  // at most the limit asked for
  std::uint64_t length = 0;         // the whole file's length
};

// The first `limit` bytes of the regular file at `path`, and its length; nothing when it does
// not exist, is not a regular file or cannot be read. Never waits on a named pipe.
std::optional<FileStart> read_file_start(const char* path, std::size_t limit);

// Writes all of `bytes` to the descriptor, going on after interruptions; false on any failure.
bool write_all(int fd, std::span<const std::uint8_t> bytes);

}  // namespace personality
