#include "tests/e2e/tmux_session.h"

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {
namespace {

// Runs the program with the arguments, without a shell; returns its standard output.
std::string run(const std::vector<std::string>& arguments, int* status) {
  int out[2];
  if (::pipe(out) != 0) {
    if (status != nullptr) *status = -1;
    return {};
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::unsetenv("TMUX");  // a test run inside tmux still gets a server of its own
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(out[0], buffer, sizeof buffer);
    if (count <= 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(out[0]);
  int wait_status = 0;
  ::waitpid(child, &wait_status, 0);
  if (status != nullptr) *status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  return text;
}

std::string trim(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

bool TmuxSession::tmux_available() {
  int status = -1;
  run({"tmux", "-V"}, &status);
  return status == 0;
}

TmuxSession::TmuxSession() {
  static std::atomic<int> counter{0};
  socket_name_ = "varnholt-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  target_ = "e2e";
}

TmuxSession::~TmuxSession() {
  kill();
}

std::string TmuxSession::tmux(const std::vector<std::string>& arguments, int* status) {
  std::vector<std::string> command{"tmux", "-L", socket_name_, "-f", "/dev/null"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return run(command, status);
}

bool TmuxSession::start(const std::string& command, const std::string& cwd,
                        const std::vector<std::string>& environment, int cols, int rows) {
  std::vector<std::string> arguments{"start-server",
                                     ";",
                                     "set-option",
                                     "-g",
                                     "remain-on-exit",
                                     "on",
                                     ";",
                                     "set-option",
                                     "-g",
                                     "default-terminal",
                                     "xterm-256color",
                                     ";",
                                     "new-session",
                                     "-d",
                                     "-s",
                                     target_,
                                     "-x",
                                     std::to_string(cols),
                                     "-y",
                                     std::to_string(rows),
                                     "-e",
                                     "TERM=xterm-256color"};
  for (const std::string& setting : environment) {
    arguments.push_back("-e");
    arguments.push_back(setting);
  }
  if (!cwd.empty()) {
    arguments.push_back("-c");
    arguments.push_back(cwd);
  }
  arguments.push_back(command);
  int status = -1;
  tmux(arguments, &status);
  started_ = status == 0;
  return started_;
}

void TmuxSession::send_keys(std::initializer_list<std::string> keys) {
  std::vector<std::string> arguments{"send-keys", "-t", target_};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  tmux(arguments);
}

void TmuxSession::send_literal(const std::string& bytes) {
  tmux({"send-keys", "-t", target_, "-l", bytes});
}

std::string TmuxSession::screen_text() {
  return tmux({"capture-pane", "-p", "-t", target_});
}

std::vector<std::string> TmuxSession::screen_lines() {
  std::vector<std::string> lines;
  std::istringstream text(screen_text());
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

std::string TmuxSession::screen_with_escapes() {
  return tmux({"capture-pane", "-p", "-e", "-t", target_});
}

bool TmuxSession::wait_for(const std::function<bool(const std::string&)>& test,
                           std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (test(screen_text())) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
}

bool TmuxSession::wait_for_text(const std::string& text, std::chrono::milliseconds timeout) {
  return wait_for([&](const std::string& screen) { return screen.find(text) != std::string::npos; },
                  timeout);
}

std::string TmuxSession::display(const std::string& format) {
  return trim(tmux({"display-message", "-p", "-t", target_, format}));
}

int TmuxSession::pane_pid() {
  return std::atoi(display("#{pane_pid}").c_str());
}

int TmuxSession::program_pid() {
  const int parent = pane_pid();
  if (parent <= 0) return 0;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return 0;
  int found = 0;
  while (dirent* entry = ::readdir(proc)) {
    const int pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string line;
    std::getline(stat, line);
    // pid (name) state ppid ...; the name may hold spaces and parentheses.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    int ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent && (found == 0 || pid < found)) found = pid;
  }
  ::closedir(proc);
  return found != 0 ? found : parent;
}

bool TmuxSession::pane_dead() {
  return display("#{pane_dead}") == "1";
}

bool TmuxSession::wait_for_exit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!pane_dead()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

int TmuxSession::exit_status() {
  return std::atoi(display("#{pane_dead_status}").c_str());
}

void TmuxSession::resize(int cols, int rows) {
  tmux({"resize-window", "-t", target_, "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

void TmuxSession::kill() {
  if (!started_) return;
  const std::string socket_path = trim(tmux({"display-message", "-p", "#{socket_path}"}));
  tmux({"kill-server"});
  if (!socket_path.empty()) ::unlink(socket_path.c_str());  // tmux leaves it behind
  started_ = false;
}

}  // namespace e2e
