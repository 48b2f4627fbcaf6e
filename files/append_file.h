#pragma once

// The one way the program adds to a file (the programming log): only to a regular file, never
// through a symbolic link, a named pipe or a device at the name.

#include <cstdint>
#include <span>

namespace files {

// Adds `bytes` at the end of the regular file at `path`, made when missing, in a single write
// where the system allows, and makes them durable. A symbolic link, named pipe, device or
// directory at `path` is refused (false) without being written through.
bool append_to_file(const char* path, std::span<const std::uint8_t> bytes);

// True when append_to_file could add to `path`: a regular file there that opens for appending,
// or none yet in a directory where one can be made. Makes nothing.
bool can_append_to_file(const char* path);

}  // namespace files
