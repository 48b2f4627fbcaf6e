#include "radiolink/temp_files.h"

#include <unistd.h>

#include "files/read_file.h"
#include "files/replace_file.h"

namespace radiolink {

std::optional<std::vector<std::uint8_t>> take_write_image(const std::filesystem::path& file,
                                                          std::size_t size) {
  // Only a regular file is read, never through a link and never by waiting on a named pipe in
  // its place.
  auto start = files::read_file_start(file.c_str(), size, files::Links::refuse);
  // Whatever stood at the name is gone once looked at (a directory is left alone).
  ::unlink(file.c_str());
  // A short file would leave part of the radio's memory undefined.
  if (!start || start->bytes.size() != size) return std::nullopt;
  return std::move(start->bytes);
}

bool store_read_image(const std::filesystem::path& file, std::span<const std::uint8_t> image) {
  return files::replace_file(file.c_str(), image);
}

}  // namespace radiolink
