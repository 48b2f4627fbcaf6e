#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

// A program running in a detached tmux session of its own, driven as a person would: keys in,
// screen text and colours out. Each session has its own tmux server on a private socket, so
// tests never meet the user's tmux or each other; the server goes when the session object
// does. Panes stay after their program ends, so its exit status can be read.
class TmuxSession {
 public:
  // Whether tmux can be run at all; tests skip when it cannot.
  static bool tmux_available();

  TmuxSession();
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Starts the command (run by /bin/sh -c) in a cols x rows session in the directory cwd
  // (empty: the current one) with TERM=xterm-256color and the extra NAME=value settings.
  bool start(const std::string& command, const std::string& cwd = {},
             const std::vector<std::string>& environment = {}, int cols = 80, int rows = 25);

  // Keys by tmux's names: "Home", "F1", "BTab", "C-c", "Escape", "a".
  void send_keys(std::initializer_list<std::string> keys);
  void send_key(const std::string& key) { send_keys({key}); }
  // The bytes as they stand, as if the terminal sent them (escape sequences, mouse reports).
  void send_literal(const std::string& bytes);

  // The screen as text, one line per row (trailing blanks dropped by tmux).
  std::string screen_text();
  std::vector<std::string> screen_lines();
  // The screen with the escape sequences of its colours and attributes.
  std::string screen_with_escapes();

  // Waits until the screen holds the text; false on timeout.
  bool wait_for_text(const std::string& text, std::chrono::milliseconds timeout = 5s);
  // Waits until the screen satisfies the test; false on timeout.
  bool wait_for(const std::function<bool(const std::string& screen)>& test,
                std::chrono::milliseconds timeout = 5s);

  // A tmux format for the pane, e.g. "#{mouse_any_flag} #{cursor_flag}".
  std::string display(const std::string& format);

  // The process tmux started in the pane (the shell that runs the command).
  int pane_pid();
  // The program: the first child of the pane's process when the command is "prog; more" (the
  // shell forks for it), else the pane's process itself (a lone command replaces the shell).
  int program_pid();
  // Whether the pane's process has ended, and how.
  bool pane_dead();
  bool wait_for_exit(std::chrono::milliseconds timeout = 5s);
  int exit_status();  // pane_dead_status

  void resize(int cols, int rows);
  // Ends the session and its server now.
  void kill();

  // Runs tmux on this session's socket; returns its standard output, and its exit status in
  // status when asked.
  std::string tmux(const std::vector<std::string>& arguments, int* status = nullptr);

 private:
  std::string socket_name_;
  std::string target_;
  bool started_ = false;
};

}  // namespace e2e
