#pragma once

#include <cstdint>
#include <span>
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

}  // namespace files
