#pragma once

// What the acceptance tables share: a scratch working directory, file bytes, generated inputs,
// the kit as the program sets it up,
// lock-step radios behind the port, and a child process for the rows that change who the
// process is or what it may write.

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

#include "kit/kit.h"
#include "kit/program_handles.h"
#include "platform/console.h"
#include "platform/headless_console.h"
#include "platform/keys.h"
#include "platform/port_io.h"
#include "shell/data_types.h"
#include "shell/function_list.h"
#include "shell/resources.h"
#include "sim/eeprom_chip.h"
#include "sim/simulated_port.h"

namespace acceptance {

namespace fs = std::filesystem;

// A fresh directory that is the working directory while the object lives.
class ScratchDir {
 public:
  ScratchDir() : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "varnholt-accept-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    fs::current_path(path_);
  }
  ~ScratchDir() {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path previous_;
  fs::path path_;
};

inline std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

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

// The kit as the program sets it up (help file, text file, form library, the function list), for
// calling the editor or a command without the main menu.
class ProgramKit {
 public:
  ProgramKit() {
    kit::vv_init();
    kit::ProgramHandles& handles = kit::program_handles();
    handles.function_list = shell::function_list.data();
    handles.help_file = kit::help_mf(shell::resource_path("varnholt.hlp").c_str(), 0);
    const std::string text = shell::resource_path("varnholt.txt");
    int lines = 0;
    int width = 0;
    if (kit::mf_size(text.c_str(), &lines, &width)) {
      handles.text_file = kit::mf_def(lines, width);
      if (handles.text_file != nullptr) kit::mf_rd(text.c_str(), handles.text_file);
    }
    const kit::LoadCheck check{handles.function_list, shell::program_data_types(),
                               handles.text_file, handles.help_file};
    handles.form_library = kit::dl_open(shell::resource_path("varnholt.vvd").c_str(), &check);
  }
  ~ProgramKit() {
    kit::ProgramHandles& handles = kit::program_handles();
    kit::dl_close(handles.form_library);
    if (handles.text_file != nullptr) kit::mf_free(handles.text_file);
    kit::vv_exit();
    handles = kit::ProgramHandles{};
  }
  ProgramKit(const ProgramKit&) = delete;
  ProgramKit& operator=(const ProgramKit&) = delete;

  bool ready() const {
    const kit::ProgramHandles& handles = kit::program_handles();
    return handles.help_file != nullptr && handles.text_file != nullptr &&
           handles.form_library != nullptr;
  }
};

// Every transfer gets a lock-step radio of the model it asks for, holding `memory`; the models
// asked for are noted.
class LockStepRadios {
 public:
  explicit LockStepRadios(std::vector<std::uint8_t> memory) : memory_(std::move(memory)) {
    platform::set_port_provider([this](const platform::PortRequest& request) {
      models_ += request.model;
      std::vector<std::uint8_t> memory = memory_;
      memory.resize(request.model == 'S' ? 160 : 128);
      std::unique_ptr<platform::PortIo> port;
      if (request.model == 'M') {
        port = std::make_unique<sim::EepromRadioPort>(sim::EepromChip(memory),
                                                      sim::Pacing::lock_step, request.base_address);
      } else {
        const auto frames =
            request.model == 'S' ? sim::FrameLength::long_frames : sim::FrameLength::short_frames;
        port = std::make_unique<sim::ClockedRadioPort>(sim::ClockedRadio(frames, memory),
                                                       request.base_address);
      }
      return platform::PortOpening{std::move(port), {}};
    });
  }
  ~LockStepRadios() { platform::set_port_provider({}); }
  LockStepRadios(const LockStepRadios&) = delete;
  LockStepRadios& operator=(const LockStepRadios&) = delete;
  const std::string& models() const { return models_; }

 private:
  std::vector<std::uint8_t> memory_;
  std::string models_;
};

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
