#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace files {

// Writes all the bytes to fd, again after a write a signal cut short. False when the fd takes
// nothing (an error, a full disk, a terminal that is gone): that is given up on, not spun on.
// Async-signal-safe: only write().
bool write_all(int fd, std::span<const std::uint8_t> bytes);
bool write_all(int fd, std::string_view bytes);

// Writes all the bytes, makes them durable (fsync) and closes fd, which is closed whatever
// happens. False when any of the three fails.
bool write_sync_close(int fd, std::span<const std::uint8_t> bytes);

// The folder that holds `path` ("." for a bare name, else up to its last '/').
std::string folder_of(const std::string& path);
// Makes the folder that holds `path` durable, so that a rename or a new name in it outlives a
// power cut. A folder that cannot be synced (some file systems refuse) leaves the file written:
// its bytes are durable already, so this is no failure of the write.
void sync_folder_of(const std::string& path);

}  // namespace files
