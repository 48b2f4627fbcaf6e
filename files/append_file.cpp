#include "files/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "files/write_all.h"

namespace files {
namespace {

// Never through a link at the name, never waiting for a reader of a named pipe or for a device,
// never taking a terminal as the controlling one.
constexpr int kAppendOpen = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

}  // namespace

bool append_to_file(const char* path, std::span<const std::uint8_t> bytes) {
  if (path == nullptr || *path == '\0') return false;
  int fd = ::open(path, kAppendOpen);
  // A file made here is a new name in its folder, which is synced after the bytes.
  bool made = fd < 0 && errno == ENOENT;
  if (made) fd = ::open(path, kAppendOpen | O_CREAT | O_EXCL, 0666);
  if (made && fd < 0 && errno == EEXIST) {  // another program made it in between
    made = false;
    fd = ::open(path, kAppendOpen);
  }
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  if (!write_sync_close(fd, bytes)) return false;
  if (made) sync_folder_of(path);
  return true;
}

bool can_append_to_file(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  const int fd = ::open(path, kAppendOpen);
  if (fd < 0) {
    if (errno != ENOENT) return false;
    const std::string name = path;
    const std::size_t slash = name.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : name.substr(0, slash + 1);
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
  }
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return regular;
}

}  // namespace files
