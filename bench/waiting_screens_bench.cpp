// How often the program wakes while a screen waits for the technician: varnholt --simulate in
// tmux is led to each waiting screen (the menu, the chooser, the editor, each question and form,
// the check window, the Log window, each transfer window before its start key, the message
// boxes, the notice of a terminal too small), left alone for a few seconds, and its wakeups
// counted: the voluntary context switches of all its threads, from /proc/PID/task/*/status. A
// screen that waits as it should costs 0.
//
//   build/bench/waiting_screens_bench [--benchmark_filter=REGEX]

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Long enough for a clock that ticks now and then to show; the patient simulated radio's clock
// thread used to wake thousands of times a second.
constexpr auto kWatched = 3s;
// What the program draws on arriving at a screen is done by then.
constexpr auto kSettle = 300ms;
// A simulated transfer takes about two seconds.
constexpr auto kReachTimeout = 20s;

// One step on the way to a screen: keys by tmux's names (each sent alone), then the text that
// shows the step was taken.
struct Step {
  std::vector<std::string> keys;
  std::string shows;
};

struct WaitingScreen {
  std::string name;
  std::string settings;  // varnholt.toml before the start; empty: none
  std::vector<Step> steps;
  int rows = 25;  // of the terminal
};

// The settings that take programming straight from the model to the transfer window.
const std::string kStraightToTheWrite =
    "[programming]\ncheck = false\nbackup = \"never\"\nverify = \"never\"\n";

std::vector<Step> to_menu() {
  return {{{}, "Press a key to go on"}, {{"Space"}, "║ Exit "}};
}

std::vector<Step> then(std::vector<Step> way, const std::vector<Step>& more) {
  way.insert(way.end(), more.begin(), more.end());
  return way;
}

// Write radio with COUNTY.vhx to the model typed, as far as the model form's Enter.
std::vector<Step> program_county(const std::string& model_key) {
  return then(to_menu(), {{{"W"}, " COUNTY "},
                          {{"Enter"}, "Radio model"},
                          {{model_key}, "Model : "},
                          {{"Enter"}, ""}});
}

std::vector<Step> read_into_new(const std::string& model_key) {
  return then(to_menu(), {{{"R"}, "Read into file:"},
                          {{"N", "E", "W", "Enter"}, "Radio model"},
                          {{model_key}, "Model : "},
                          {{"Enter"}, "0% Complete"}});
}

std::vector<WaitingScreen> waiting_screens() {
  const std::vector<Step> menu = to_menu();
  const std::vector<Step> checked = then(program_county("p"), {{{}, "Check before programming"}});
  const std::vector<Step> asked_backup =
      then(checked, {{{"y"}, "into backups/ before programming (Y/N)?"}});
  const std::vector<Step> backup_window = then(asked_backup, {{{"y"}, "Backup: COUNTY.vhx"}});
  const std::vector<Step> write_window = then(backup_window, {{{"Space"}, "─ COUNTY.vhx ─"}});
  const std::vector<Step> complete = then(write_window, {{{"Space"}, "Routine complete"}});
  const std::vector<Step> asked_verify =
      then(complete, {{{"Space"}, "Read the radio back to verify COUNTY.vhx (Y/N)?"}});
  const std::vector<Step> verify_window = then(asked_verify, {{{"y"}, "Verify: COUNTY.vhx"}});
  const std::vector<Step> verified =
      then(verify_window, {{{"Space"}, " Verified: the radio holds"}});
  // The programming above left its backup in backups/.
  const std::vector<Step> restore_list =
      then(verified, {{{"Space"}, "║ Exit "}, {{"B"}, "ENTER = Restore"}});
  const std::vector<Step> editor =
      then(menu, {{{"E"}, " COUNTY "}, {{"Enter"}, "File: COUNTY.vhx"}});
  const std::vector<Step> setup = then(menu, {{{"S"}, "Setup ═"}});
  return {
      {"version_window", "", {{{}, "Press a key to go on"}}},
      {"terminal_too_small", "", {{{}, "Make the window 80 x 25"}}, 24},
      {"menu", "", menu},
      {"chooser", "", then(menu, {{{"E"}, " COUNTY "}})},
      {"editor", "", editor},
      {"editor_options", "", then(editor, {{{"Tab", "Enter"}, "Scan Wait (sec)"}})},
      {"discard_question", "",
       then(editor, {{{"F8"}, " 1  CHAN 1 "}, {{"Escape"}, "Discard the changes to"}})},
      {"file_name_question", "", then(menu, {{{"N"}, "File name:"}})},
      {"overwrite_question", "",
       then(menu,
            {{{"R"}, "Read into file:"}, {{"C", "O", "U", "N", "T", "Y", "Enter"}, "(Y/N)?"}})},
      {"model_question", "", then(menu, {{{"W"}, " COUNTY "}, {{"Enter"}, "Radio model"}})},
      {"check_window", "", checked},
      {"backup_question", "", asked_backup},
      {"backup_window_P", "", backup_window},
      {"write_window_P", "", write_window},
      {"routine_complete", "", complete},
      {"verify_question", "", asked_verify},
      {"verify_window_P", "", verify_window},
      {"verified_message", "", verified},
      {"restore_list", "", restore_list},
      {"restore_differences", "",
       then(restore_list, {{{"Enter"}, "Radio model"}, {{"Enter"}, "Y = Restore"}})},
      {"write_window_M", kStraightToTheWrite, then(program_county("m"), {{{}, "0% Complete"}})},
      {"write_window_S", kStraightToTheWrite, then(program_county("s"), {{{}, "0% Complete"}})},
      {"write_window_SW", kStraightToTheWrite, then(program_county("w"), {{{}, "0% Complete"}})},
      {"read_window_M", "", read_into_new("m")},
      {"read_window_P", "", read_into_new("p")},
      {"read_window_S", "", read_into_new("s")},
      {"read_window_SW", "", read_into_new("w")},
      {"fleet_next_radio", kStraightToTheWrite,
       then(menu, {{{"F"}, " COUNTY "},
                   {{"Enter"}, "Radio model"},
                   {{"s"}, "Model : "},
                   {{"Enter"}, "0% Complete"},
                   {{"Space"}, "Routine complete"},
                   {{"Space"}, "Connect the next radio and press a key"}})},
      {"compare_form", "", then(menu, {{{"C"}, " COUNTY "}, {{"Enter"}, "Compare :"}})},
      {"connection_test", "",
       then(menu,
            {{{"T"}, "Radio model"}, {{"M", "Enter"}, "Connect the radio and switch it on."}})},
      {"connection_test_P", "",
       then(menu, {{{"T"}, "Radio model"}, {{"P", "Enter"}, "Press a key to go on, ESC stops."}})},
      {"connection_test_result", "",
       then(menu, {{{"T"}, "Radio model"},
                   {{"M", "Enter"}, "Connect the radio and switch it on."},
                   {{"Enter"}, "Press a key."}})},
      {"log_window", "", then(menu, {{{"L"}, "varnholt.log"}})},
      {"setup_form", "", setup},
      {"settings_form", "",
       then(setup, {{{"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Enter"},
                     "Check before programming"}})},
      {"version_message", "", then(menu, {{{"V"}, "Version "}})},
  };
}

// The voluntary context switches of every thread of the process so far.
long long wakeups_of(int pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = ::opendir(tasks.c_str());
  if (dir == nullptr) return -1;
  long long total = 0;
  while (dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream status(tasks + "/" + entry->d_name + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("voluntary_ctxt_switches:")) {
        total += std::atoll(line.c_str() + line.find(':') + 1);
      }
    }
  }
  ::closedir(dir);
  return total;
}

class Workshop {
 public:
  Workshop() {
    std::string pattern = (fs::temp_directory_path() / "varnholt-wakeups-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
  }
  ~Workshop() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

void BM_WakeupsWhileWaiting(benchmark::State& state, const WaitingScreen& screen) {
  if (!e2e::TmuxSession::tmux_available()) {
    state.SkipWithError("tmux is not installed");
    return;
  }
  for (auto _ : state) {
    Workshop workshop;
    const std::string make_files =
        std::string(MAKE_DEMO_FILES_PATH) + " " + workshop.dir().string() + " >/dev/null";
    if (std::system(make_files.c_str()) != 0) {
      state.SkipWithError("the sample files could not be made");
      return;
    }
    if (!screen.settings.empty())
      std::ofstream(workshop.dir() / "varnholt.toml") << screen.settings;
    e2e::TmuxSession session;
    if (!session.start("exec " + std::string(VARNHOLT_PROGRAM) + " --simulate",
                       workshop.dir().string(), {}, 80, screen.rows)) {
      state.SkipWithError("tmux did not start the program");
      return;
    }
    for (const Step& step : screen.steps) {
      for (const std::string& key : step.keys) session.send_key(key);
      if (!step.shows.empty() && !session.wait_for_text(step.shows, kReachTimeout)) {
        state.SkipWithError(
            ("never showed \"" + step.shows + "\":\n" + session.screen_text()).c_str());
        return;
      }
    }
    std::this_thread::sleep_for(kSettle);
    const int pid = session.program_pid();
    const auto start = std::chrono::steady_clock::now();
    const long long before = wakeups_of(pid);
    std::this_thread::sleep_for(kWatched);
    const long long after = wakeups_of(pid);
    const std::chrono::duration<double> watched = std::chrono::steady_clock::now() - start;
    if (before < 0 || after < 0) {
      state.SkipWithError("the program ended");
      return;
    }
    state.SetIterationTime(watched.count());
    state.counters["wakeups"] = static_cast<double>(after - before);
    state.counters["wakeups_per_s"] = static_cast<double>(after - before) / watched.count();
  }
}

const bool registered = [] {
  static const std::vector<WaitingScreen> screens = waiting_screens();
  for (const WaitingScreen& screen : screens) {
    benchmark::RegisterBenchmark(("BM_WakeupsWhileWaiting/" + screen.name).c_str(),
                                 BM_WakeupsWhileWaiting, screen)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
  }
  return true;
}();

}  // namespace
