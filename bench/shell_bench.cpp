// The commands without a screen over a shop's 1,000 personality files: export, check and
// compare, each run for every file in one process, as 1,000 processes of the program started
// by a shell loop (for f in *.vhx; do varnholt export "$f"; done), and as the program started
// once with all 1,000 files (varnholt check *.vhx --model P). And the program's start-up alone
// (--version, --help) beside /bin/true's.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "personality/text_field.h"
#include "shell/command_line.h"
#include "shell/sample_personalities.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1000;

// A directory of 1,000 personality files, made once: the samples with every channel's
// frequencies moved a little, so that no two files are alike.
class Shop {
 public:
  Shop() {
    std::string pattern = (fs::temp_directory_path() / "varnholt-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    const std::vector<shell::SamplePersonality> samples = shell::sample_personalities();
    for (int i = 0; i < kFiles; ++i) {
      personality::Personality p =
          samples[static_cast<std::size_t>(i) % samples.size()].personality;
      char name[16];
      std::snprintf(name, sizeof name, "F%04d.vhx", i);
      personality::set_field(p.main.file_name, name);
      const bool uhf = p.main.band_split[0] == '4';
      for (int ch = 0; ch < personality::PersonalityMain::kChannelCount; ++ch) {
        char frequency[16];
        std::snprintf(frequency, sizeof frequency, "%8.4f",
                      (uhf ? 450.0 : 150.0) + 0.0125 * ((i + ch) % 64));
        personality::set_field(p.main.channels[ch].tx_freq, frequency);
      }
      files_.push_back((dir_ / name).string());
      if (!personality::personality_save(p, files_.back().c_str())) std::abort();
    }
  }
  ~Shop() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  const fs::path& dir() const { return dir_; }
  const std::vector<std::string>& files() const { return files_; }

 private:
  fs::path dir_;
  std::vector<std::string> files_;
};

const Shop& shop() {
  static const Shop the_shop;
  return the_shop;
}

int run_in_process(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  std::ostringstream out, err;
  return shell::run_command_line(static_cast<int>(argv.size()), argv.data(), out, err).value_or(-1);
}

// The words of one command on the i-th file.
std::vector<std::string> command_on(int command, int i) {
  const std::vector<std::string>& files = shop().files();
  const std::string& file = files[static_cast<std::size_t>(i)];
  switch (command) {
    case 0:
      return {"varnholt", "export", file};
    case 1:
      return {"varnholt", "check", file, "--model", "P"};
    default:
      return {"varnholt", "compare", files.front(), file};
  }
}

constexpr const char* kCommandNames[] = {"export", "check --model P", "compare FIRST FILE"};

// The shell loop a shop would write for each command.
constexpr const char* kShellLoops[] = {
    R"(for f in "$1"/*.vhx; do "$0" export "$f"; done)",
    R"(for f in "$1"/*.vhx; do "$0" check "$f" --model P; done)",
    R"(for f in "$1"/*.vhx; do "$0" compare "$1"/F0000.vhx "$f"; done)",
};

void BM_OneProcess(benchmark::State& state) {
  const int command = static_cast<int>(state.range(0));
  const fs::path previous = fs::current_path();
  fs::current_path(shop().dir());
  for (auto _ : state) {
    for (int i = 0; i < kFiles; ++i)
      benchmark::DoNotOptimize(run_in_process(command_on(command, i)));
  }
  fs::current_path(previous);
  state.SetItemsProcessed(state.iterations() * kFiles);
  state.SetLabel(std::string(kCommandNames[command]) + ", 1,000 files in one process");
}
BENCHMARK(BM_OneProcess)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ProcessPerFile(benchmark::State& state) {
  const int command = static_cast<int>(state.range(0));
  const std::string dir = shop().dir().string();
  std::string loop = std::string(kShellLoops[command]) + " > /dev/null";
  for (auto _ : state) {
    char* argv[] = {const_cast<char*>("sh"),
                    const_cast<char*>("-c"),
                    loop.data(),
                    const_cast<char*>(VARNHOLT_PROGRAM),
                    const_cast<char*>(dir.c_str()),
                    nullptr};
    pid_t child = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    if (posix_spawn(&child, "/bin/sh", &actions, nullptr, argv, environ) != 0) {
      state.SkipWithError("cannot start /bin/sh");
      break;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ::waitpid(child, &status, 0);
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
  state.SetLabel(std::string(kCommandNames[command]) + ", 1,000 processes from a shell loop");
}
BENCHMARK(BM_ProcessPerFile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs `program` with `words` in `dir`, its standard output to /dev/null; its exit status, or
// -1 when it could not be started.
int run_program(const char* program, std::vector<std::string> words, const std::string& dir) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int started = posix_spawn(&child, program, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The words of one call of the program on all 1,000 files (relative to the shop's directory).
std::vector<std::string> one_call(int command) {
  std::vector<std::string> words{"varnholt"};
  switch (command) {
    case 0:
      words.push_back("export");
      break;
    case 1:
      words.push_back("check");
      break;
    default:
      words.insert(words.end(), {"compare", "F0000.vhx"});
      break;
  }
  for (const std::string& file : shop().files()) words.push_back(fs::path(file).filename());
  if (command == 0) words.insert(words.end(), {"--output-dir", "csv"});
  if (command == 1) words.insert(words.end(), {"--model", "P"});
  return words;
}

constexpr const char* kOneCallNames[] = {
    "export *.vhx --output-dir csv (empty)", "check *.vhx --model P", "compare F0000.vhx *.vhx",
    "export *.vhx --output-dir csv (over the last run's)"};

// The goal: 1,000 files in one call within 0.5 s for each command. Export writes into an
// empty csv/ each time (made outside the timing); /3 exports over the CSVs of the run before,
// where the file system must also free each old file replaced.
void BM_OneCall(benchmark::State& state) {
  const int command = static_cast<int>(state.range(0));
  const std::string dir = shop().dir().string();
  const fs::path csv_dir = shop().dir() / "csv";
  const std::vector<std::string> words = one_call(command == 3 ? 0 : command);
  const int expected = command == 0 || command == 3 ? 0 : 1;  // the files differ; no labels on 'P'
  fs::create_directories(csv_dir);
  for (auto _ : state) {
    if (command == 0) {
      state.PauseTiming();
      fs::remove_all(csv_dir);
      fs::create_directories(csv_dir);
      state.ResumeTiming();
    }
    const int status = run_program(VARNHOLT_PROGRAM, words, dir);
    if (status != expected) {
      state.SkipWithError(("exit status " + std::to_string(status)).c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
  state.SetLabel(std::string(kOneCallNames[command]) + ", 1,000 files in one call");
}
BENCHMARK(BM_OneCall)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up: what --version and --help cost beside a program that does nothing.
void BM_StartUp(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const std::string dir = shop().dir().string();
  const char* program = which == 0 ? "/bin/true" : VARNHOLT_PROGRAM;
  const std::vector<std::string> words =
      which == 0 ? std::vector<std::string>{"true"}
                 : std::vector<std::string>{"varnholt", which == 1 ? "--version" : "--help"};
  for (auto _ : state) {
    if (run_program(program, words, dir) != 0) {
      state.SkipWithError("did not exit 0");
      break;
    }
  }
  state.SetLabel(which == 0 ? "/bin/true" : which == 1 ? "varnholt --version" : "varnholt --help");
}
BENCHMARK(BM_StartUp)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
