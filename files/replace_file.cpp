#include "files/replace_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "files/write_all.h"

namespace files {
namespace {

// Flags of every open for writing here: never through a link at the name, never waiting for a
// reader of a named pipe or for a device, never taking a terminal as the controlling one.
constexpr int kWriteOpen = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

// A name beside `path` that no other file has, opened for writing; -1 when none can be made.
int create_temp_beside(const std::string& path, std::string& temp_path) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_path = path + ".~" + std::to_string(::getpid()) + "." + std::to_string(counter++);
    const int fd = ::open(temp_path.c_str(), kWriteOpen | O_CREAT | O_EXCL, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Holds back the signals that end the program (Ctrl+C, kill, a lost terminal) while a file is
// made, so that one arriving mid-way ends the program only once the new file stands in place or
// the unfinished one is gone.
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

// Whether the regular file at `path` is one this process may not write (a read-only file is
// not replaced behind its owner's back). Root may write every file.
bool read_only_file(const char* path, const struct stat& info) {
  return S_ISREG(info.st_mode) && ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) != 0 &&
         errno == EACCES;
}

}  // namespace

bool replace_file(const char* path, std::span<const std::uint8_t> bytes) {
  if (path == nullptr || *path == '\0') return false;
  struct stat old_file {};
  const bool old_exists = ::lstat(path, &old_file) == 0;
  if (old_exists && S_ISDIR(old_file.st_mode)) {
    errno = EISDIR;  // so that a caller can say why
    return false;
  }
  if (old_exists && read_only_file(path, old_file)) return false;  // errno is EACCES

  const EndingSignalsHeld held;
  std::string temp_path;
  const int fd = create_temp_beside(path, temp_path);
  if (fd < 0) return false;
  // A file replaced keeps its permissions; a link's target lends none.
  if (old_exists && S_ISREG(old_file.st_mode)) (void)::fchmod(fd, old_file.st_mode & 07777);

  bool ok = write_sync_close(fd, bytes);
  ok = ok && ::rename(temp_path.c_str(), path) == 0;
  if (!ok) {
    ::unlink(temp_path.c_str());
    return false;
  }
  sync_folder_of(path);
  return true;
}

void replace_files(std::span<FileReplacement> files) {
  const EndingSignalsHeld held;
  std::vector<std::string> temp_paths(files.size());
  std::vector<bool> written(files.size(), false);
  std::vector<std::pair<dev_t, int>> file_systems;  // one open file on each, for its sync
  for (std::size_t i = 0; i < files.size(); ++i) {
    FileReplacement& file = files[i];
    file.replaced = false;
    file.error = 0;
    struct stat old_file {};
    const bool old_exists = ::lstat(file.path.c_str(), &old_file) == 0;
    if (old_exists && S_ISDIR(old_file.st_mode)) {
      file.error = EISDIR;
      continue;
    }
    if (old_exists && read_only_file(file.path.c_str(), old_file)) {
      file.error = EACCES;
      continue;
    }
    const int fd = create_temp_beside(file.path, temp_paths[i]);
    if (fd < 0) {
      file.error = errno;
      continue;
    }
    if (old_exists && S_ISREG(old_file.st_mode)) (void)::fchmod(fd, old_file.st_mode & 07777);
    const bool ok = write_all(fd, file.bytes);
    file.error = ok ? 0 : errno;
    struct stat info {};
    if (ok && ::fstat(fd, &info) == 0 &&
        std::ranges::find(file_systems, info.st_dev, &std::pair<dev_t, int>::first) ==
            file_systems.end()) {
      file_systems.emplace_back(info.st_dev, ::dup(fd));
    }
    if (::close(fd) != 0 && ok) file.error = errno;
    written[i] = file.error == 0;
    if (!written[i]) ::unlink(temp_paths[i].c_str());
  }
  bool synced = true;
  int sync_error = 0;
  for (const auto& [device, fd] : file_systems) {
    if (fd < 0 || ::syncfs(fd) != 0) {
      synced = false;
      sync_error = fd < 0 ? EMFILE : errno;
    }
    if (fd >= 0) ::close(fd);
  }
  std::vector<std::string> folders;  // each folder a file was renamed in, synced once
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!written[i]) continue;
    FileReplacement& file = files[i];
    if (!synced) {
      file.error = sync_error;
    } else if (::rename(temp_paths[i].c_str(), file.path.c_str()) == 0) {
      file.replaced = true;
      if (std::ranges::find(folders, folder_of(file.path)) == folders.end()) {
        folders.push_back(folder_of(file.path));
      }
      continue;
    } else {
      file.error = errno;
    }
    ::unlink(temp_paths[i].c_str());
  }
  for (const std::string& folder : folders) sync_folder_of(folder);
}

NewFile create_new_file(const char* path, std::span<const std::uint8_t> bytes) {
  if (path == nullptr || *path == '\0') return NewFile::failed;
  const EndingSignalsHeld held;
  const int fd = ::open(path, kWriteOpen | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return errno == EEXIST ? NewFile::taken : NewFile::failed;
  if (write_sync_close(fd, bytes)) {
    sync_folder_of(path);
    return NewFile::created;
  }
  ::unlink(path);
  return NewFile::failed;
}

}  // namespace files
