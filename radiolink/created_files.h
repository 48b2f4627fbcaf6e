#pragma once

// The files that programming leaves behind it (backups, the record): made new or appended to,
// never through a link planted in their place, never blocking on a named pipe.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace radiolink {

enum class Creation { made, taken, failed };

// Creates `path`, which must not exist yet, with `bytes`. `taken` when a file (or anything) of
// that name is there already; `failed` when it cannot be made or written (a part written is
// removed again).
Creation create_new_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Appends `text` to the regular file at `path` (created when missing) in one write. False when
// it is not a regular file or cannot be written.
bool append_to_file(const std::filesystem::path& path, std::string_view text);

// True when `path` could be appended to: a regular file that opens for appending, or none yet in
// a directory where one can be made.
bool can_append(const std::filesystem::path& path);

}  // namespace radiolink
