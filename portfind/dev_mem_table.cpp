#include "portfind/dev_mem_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace portfind {

std::optional<PortTable> read_dev_mem_table(const std::filesystem::path& dev_mem) {
  const int fd = ::open(dev_mem.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  PortTable table{};
  const ssize_t got =
      ::pread(fd, table.data(), table.size(), static_cast<off_t>(kPortTablePhysicalAddress));
  ::close(fd);
  if (got != static_cast<ssize_t>(table.size())) return std::nullopt;
  if (std::all_of(table.begin(), table.end(), [](std::uint8_t b) { return b == 0; })) {
    return std::nullopt;
  }
  return table;
}

}  // namespace portfind
