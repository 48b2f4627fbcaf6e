// Fills a directory with the sample personality files, so that a new user can try every menu
// entry at once: make_demo_files DIR. Files already there are left alone.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "shell/sample_personalities.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_files DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  for (const shell::SamplePersonality& sample : shell::sample_personalities()) {
    const std::filesystem::path path = dir / sample.file_name;
    if (std::filesystem::exists(path, error)) continue;
    if (!personality::personality_save(sample.personality, path.c_str())) {
      std::fprintf(stderr, "make_demo_files: cannot write %s: %s\n", path.c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  return 0;
}
