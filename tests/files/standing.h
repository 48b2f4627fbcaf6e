#pragma once

// What may stand at a file's name when the program opens it, put there for a test: nothing, an
// old file, a link to someone else's file, a dangling link, a named pipe or a directory.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/file_bytes.h"

namespace files_test {

inline constexpr char kName[] = "FILE";
inline constexpr char kVictim[] = "victim";  // someone else's file, holding "VICTIM"

enum class Standing { nothing, old_file, link_to_victim, dangling_link, named_pipe, directory };

// Writes the victim file, then puts `standing` at kName ("OLD" for the old file), both in the
// working directory (a test's scratch directory).
inline void put(Standing standing) {
  namespace fs = std::filesystem;
  test_support::write_bytes(kVictim, "VICTIM");
  switch (standing) {
    case Standing::nothing:
      break;
    case Standing::old_file:
      test_support::write_bytes(kName, "OLD");
      break;
    case Standing::link_to_victim:
      fs::create_symlink(kVictim, kName);
      break;
    case Standing::dangling_link:
      fs::create_symlink("nowhere", kName);
      break;
    case Standing::named_pipe:
      ASSERT_EQ(::mkfifo(kName, 0644), 0);
      break;
    case Standing::directory:
      fs::create_directory(kName);
      break;
  }
}

}  // namespace files_test
