#pragma once

// A fresh directory that is the working directory while the object lives (the program keeps its
// personality files, temp files and setup in the working directory). It is removed with
// everything in it afterwards, even where a test took its write permission away.
//
// Scratch directories lie on a memory file system where the machine gives this user one
// ($XDG_RUNTIME_DIR, then /dev/shm): every file the program writes is made durable with fsync
// before it counts, and on a disk each of those waits for the disk. Elsewhere, and for the test
// that makes sure of the sync on a real disk, they lie in the system's temporary directory.

#include <stdlib.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace test_support {

// statfs's f_type of a tmpfs (linux/magic.h names it TMPFS_MAGIC).
inline constexpr long kTmpfsMagic = 0x01021994;

// Whether `dir` is a directory on a memory file system that this user may write in.
inline bool memory_directory(const char* dir) {
  if (dir == nullptr || *dir == '\0') return false;
  struct statfs info {};
  return ::statfs(dir, &info) == 0 && static_cast<long>(info.f_type) == kTmpfsMagic &&
         ::access(dir, W_OK | X_OK) == 0;
}

// Where scratch directories go: a memory file system where there is one, else the system's
// temporary directory.
inline std::filesystem::path scratch_parent() {
  static const std::filesystem::path parent = [] {
    const char* const candidates[] = {::getenv("XDG_RUNTIME_DIR"), "/dev/shm"};
    for (const char* dir : candidates) {
      if (memory_directory(dir)) return std::filesystem::path(dir);
    }
    return std::filesystem::temp_directory_path();
  }();
  return parent;
}

// A directory made fresh under `parent`, named varnholt-test-XXXXXX.
inline std::filesystem::path make_scratch_directory(const std::filesystem::path& parent) {
  std::string pattern = (parent / "varnholt-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

class ScratchDir {
 public:
  // Where the scratch directory lies.
  enum class On {
    memory_where_possible,
    system_temp_dir,  // the disk of the machine's temporary directory
  };

  explicit ScratchDir(On on = On::memory_where_possible)
      : previous_(std::filesystem::current_path()),
        path_(make_scratch_directory(on == On::memory_where_possible
                                         ? scratch_parent()
                                         : std::filesystem::temp_directory_path())) {
    std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // The names of the entries in the directory.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace test_support
