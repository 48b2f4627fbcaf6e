#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace radiolink {

// The image the encoder left for a write: the first `size` bytes of the file. The file is
// deleted once read, whatever it held. A file shorter than the image is refused (nothing), as
// is one that is missing, unreadable or not a regular file (a link planted at the name is not
// followed).
std::optional<std::vector<std::uint8_t>> take_write_image(const std::filesystem::path& file,
                                                          std::size_t size);

// Replaces the file (a link planted at its name included, never what the link points to) with
// the image read from the radio, whole or not at all. False when it cannot be written.
bool store_read_image(const std::filesystem::path& file, std::span<const std::uint8_t> image);

}  // namespace radiolink
