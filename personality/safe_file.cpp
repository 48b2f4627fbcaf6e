#include "personality/safe_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace personality {
namespace {

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// A name beside `path` that no other file has, opened for writing; -1 when none can be made.
int create_temp_beside(const std::string& path, std::string& temp_path) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_path = path + ".~" + std::to_string(::getpid()) + "." + std::to_string(counter++);
    const int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Holds back the signals that end the program (Ctrl+C, kill, a lost terminal) while the file is
// replaced, so that one arriving mid-way ends the program only once the new file stands in
// place or the temporary one is gone: no half-made file is left beside the old one.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, signal);
    held_ = ::pthread_sigmask(SIG_BLOCK, &ending, &previous_) == 0;
  }
  ~EndingSignalsHeld() {
    if (held_) ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_{};
  bool held_ = false;
};

}  // namespace

bool replace_file(const char* path, std::span<const std::uint8_t> bytes) {
  if (path == nullptr || *path == '\0') return false;
  const EndingSignalsHeld held;
  std::string temp_path;
  const int fd = create_temp_beside(path, temp_path);
  if (fd < 0) return false;

  // A file replaced keeps its permissions.
  struct stat old_file {};
  if (::stat(path, &old_file) == 0 && S_ISREG(old_file.st_mode)) {
    (void)::fchmod(fd, old_file.st_mode & 07777);
  }

  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp_path.c_str(), path) == 0;
  if (!ok) ::unlink(temp_path.c_str());
  return ok;
}

std::optional<FileStart> read_file_start(const char* path, std::size_t limit) {
  if (path == nullptr) return std::nullopt;
  // Not blocking: a named pipe in the file's place must not hang the program; only a regular
  // file is read.
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  FileStart start;
  start.length = static_cast<std::uint64_t>(info.st_size);
  start.bytes.resize(limit);
  std::size_t done = 0;
  while (done < limit) {
    const ssize_t got = ::read(fd, start.bytes.data() + done, limit - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  start.bytes.resize(done);
  return start;
}

}  // namespace personality
