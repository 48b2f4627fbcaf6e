#pragma once

// The one way the program writes its files whole (personality files, the setup, the settings,
// the radio images, the simulated radios' memories, printer files, CSV files, backups): never
// through a symbolic link that stands at the name already, never waiting on a named pipe or a
// device put in a file's place, and every write checked up to the close and made durable, with
// the folder that names it, before it counts as done.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace files {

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

}  // namespace files
