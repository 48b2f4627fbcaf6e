#pragma once

// What the acceptance tables share beside the tests' common support: generated inputs, the
// resource files copied in, and a child process for the rows that change who the process is or
// what it may write.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless_console.h"
#include "platform/keys.h"
#include "shell/resources.h"
#include "tests/support/file_bytes.h"
#include "tests/support/lock_step_radios.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/shipped_program.h"

namespace acceptance {

namespace fs = std::filesystem;
using test_support::file_bytes;
using test_support::ScratchDir;
using test_support::write_bytes;

// Bytes of no structure, the same for the same seed.
inline std::string random_bytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(byte(generator));
  return bytes;
}

// Bytes without a single NUL, so that no text read from them ends by itself.
inline std::string no_nul_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(1 + (i * 37 + 11) % 255);
  return bytes;
}

// Copies the kit's three resource files into the working directory, so that a row can take
// the fallback away and still start the program.
inline void copy_kit_resources(const fs::path& into = ".") {
  for (const char* name : {"varnholt.hlp", "varnholt.txt", "varnholt.vvd", "VARNHOLT.COD"}) {
    const fs::path source = shell::resource_path(name);
    std::error_code error;
    if (fs::equivalent(source, into / name, error)) continue;  // already here
    fs::copy_file(source, into / name, fs::copy_options::overwrite_existing);
  }
}

// What a child process said and how it ended.
struct ChildOutcome {
  bool exited = false;  // ended by _exit, not by a signal
  int status = -1;      // its exit status
  std::string report;   // what it wrote on the pipe: empty when all its checks held
};

// Runs `body` in a forked child and returns what it reported. The child's report is the list of
// checks that failed there, one per line; it ends with _exit, so nothing of the test process
// (its files, its atexit handlers) runs twice.
inline ChildOutcome run_in_child(const std::function<std::string()>& body) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    std::string report;
    try {
      report = body();
    } catch (const std::exception& e) {
      report = std::string("exception in the child: ") + e.what() + "\n";
    }
    std::size_t done = 0;
    while (done < report.size()) {
      const ssize_t n = ::write(pipe_fds[1], report.data() + done, report.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  ChildOutcome outcome;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0)
    outcome.report.append(buffer, static_cast<std::size_t>(got));
  ::close(pipe_fds[0]);
  int wait_status = 0;
  ::waitpid(child, &wait_status, 0);
  outcome.exited = WIFEXITED(wait_status);
  outcome.status = outcome.exited ? WEXITSTATUS(wait_status) : -1;
  return outcome;
}

// A check inside a child: the text of a failed one, nothing for one that held.
inline std::string check(bool held, const std::string& what) {
  return held ? std::string() : what + "\n";
}

}  // namespace acceptance
