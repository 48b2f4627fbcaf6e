/*
 * Opens a path, lets only a regular file keep its descriptor, and reads it by position. The two
 * free functions build on that class, and its destructor closes the file on every return.
 */
#include "files/read_file.h"

#include <unistd.h>

#include <cerrno>

namespace files {

ReadableFile::ReadableFile(const char* path, Links links, int folder) {
  if (path == nullptr || *path == '\0') {
    error_ = ENOENT;
    return;
  }
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (links == Links::refuse) flags |= O_NOFOLLOW;
  const int fd = ::openat(folder, path, flags);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  if (::fstat(fd, &info_) != 0) {
    error_ = errno;
    ::close(fd);
    return;
  }
  // error_ stays 0 here, which is how not_regular() tells this case from a failed open.
  if (!S_ISREG(info_.st_mode)) {
    ::close(fd);
    return;
  }
  // A regular file: from here on reads wait for the disk as they should.
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) (void)::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  fd_ = fd;
}

ReadableFile::~ReadableFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> ReadableFile::read(std::size_t limit, std::uint64_t offset) const {
  if (fd_ < 0) return std::nullopt;
  std::string bytes(limit, '\0');
  std::size_t done = 0;
  while (done < limit) {
    // pread may return less than asked, so the loop goes on from `done`; it leaves the file
    // position alone.
    const ssize_t got =
        ::pread(fd_, bytes.data() + done, limit - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

std::optional<FileStart> read_file_start(const char* path, std::size_t limit, Links links) {
  const ReadableFile file(path, links);
  // Needs no is_open() check, since read() gives nothing without a descriptor.
  std::optional<std::string> bytes = file.read(limit);
  if (!bytes) return std::nullopt;
  return FileStart{std::vector<std::uint8_t>(bytes->begin(), bytes->end()), file.length()};
}

std::optional<std::string> read_whole_file(const char* path, std::size_t limit, Links links) {
  const ReadableFile file(path, links);
  if (!file.is_open() || file.length() > limit) return std::nullopt;
  // A byte more than the limit tells a file that grew while it was read.
  std::optional<std::string> bytes = file.read(static_cast<std::size_t>(file.length()) + 1);
  // With a limit and length of 100, 101 bytes are asked for, and getting all 101 means refusal.
  if (!bytes || bytes->size() > limit) return std::nullopt;
  return bytes;
}

}  // namespace files
