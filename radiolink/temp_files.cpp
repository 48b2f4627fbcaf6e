#include "radiolink/temp_files.h"

#include <fstream>
#include <system_error>

namespace radiolink {

std::optional<std::vector<std::uint8_t>> take_write_image(const std::filesystem::path& file,
                                                          std::size_t size) {
  std::vector<std::uint8_t> image(size);
  std::streamsize got = 0;
  {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(size));
    got = in.gcount();
  }
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  // A short file would leave part of the radio's memory undefined.
  if (got != static_cast<std::streamsize>(size)) return std::nullopt;
  return image;
}

bool store_read_image(const std::filesystem::path& file, std::span<const std::uint8_t> image) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(image.data()),
            static_cast<std::streamsize>(image.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace radiolink
