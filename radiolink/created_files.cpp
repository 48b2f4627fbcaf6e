#include "radiolink/created_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace radiolink {
namespace {

constexpr mode_t kFileMode = 0644;

bool write_all(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Opens for appending: no link followed, no wait on a pipe, and only a regular file kept.
int open_for_append(const std::filesystem::path& path) {
  const int fd = ::open(
      path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kFileMode);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

Creation create_new_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const int fd = ::open(
      path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kFileMode);
  if (fd < 0) return errno == EEXIST ? Creation::taken : Creation::failed;
  const bool written = write_all(fd, bytes.data(), bytes.size());
  const bool closed = ::close(fd) == 0;
  if (written && closed) return Creation::made;
  ::unlink(path.c_str());
  return Creation::failed;
}

bool append_to_file(const std::filesystem::path& path, std::string_view text) {
  const int fd = open_for_append(path);
  if (fd < 0) return false;
  const bool written = write_all(fd, text.data(), text.size());
  return ::close(fd) == 0 && written;
}

bool can_append(const std::filesystem::path& path) {
  const int fd = open_for_append(path);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace radiolink
