#include "editing/spooler.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <span>

#include "files/write_all.h"

namespace editing {

bool run_spooler(const std::string& lp, const std::vector<std::string>& arguments,
                 std::string_view bytes) {
  // Everything the child needs is made before the fork.
  std::vector<std::string> words{"lp"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    return false;
  }
  if (child == 0) {
    ::dup2(pipe_ends[0], STDIN_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
    }
    ::execv(lp.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipe_ends[0]);

  // A spooler that ends early must not take the program down with SIGPIPE.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &previous);
  // A spooler that stops reading has not taken the job, whatever it says when it ends.
  const bool handed_over = files::write_all(pipe_ends[1], bytes);
  ::close(pipe_ends[1]);
  ::sigaction(SIGPIPE, &previous, nullptr);

  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return handed_over && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace editing
