#pragma once

#include <string_view>

namespace platform {

// Writes all the bytes to fd, again after a write a signal cut short. False when the fd takes
// nothing (an error, or a terminal that is gone): that is given up on, not spun on.
// Async-signal-safe: only write().
bool write_all(int fd, std::string_view bytes);

}  // namespace platform
