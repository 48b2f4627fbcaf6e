#pragma once

// Whole-file reads and writes for the small binary files of this subsystem.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace personality {

// Writes `bytes` to a new temporary file in the directory of `path` and renames it over `path`,
// so `path` holds either its old contents or all of the new ones. Returns false on any failure,
// leaving `path` as it was.
bool replace_file(const char* path, std::span<const std::uint8_t> bytes);

struct FileStart {
  std::vector<std::uint8_t> bytes;  // at most the limit asked for
  std::uint64_t length = 0;         // the whole file's length
};

// The first `limit` bytes of the regular file at `path`, and its length; nothing when it does
// not exist, is not a regular file or cannot be read.
std::optional<FileStart> read_file_start(const char* path, std::size_t limit);

}  // namespace personality
