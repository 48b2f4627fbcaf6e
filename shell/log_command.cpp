#include "shell/log_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "kit/list_view.h"
#include "radiolink/programming_log.h"

namespace shell {
namespace {

// The newest part of the record that the window shows.
constexpr off_t kMostBytes = 4 * 1024 * 1024;
constexpr std::uint8_t kLogAttr = 0x1F;

// The last kMostBytes of the regular file at `path` (a named pipe there is not waited on).
std::optional<std::string> file_end(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  const off_t start = std::max<off_t>(0, info.st_size - kMostBytes);
  std::string text(static_cast<std::size_t>(info.st_size - start), '\0');
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t got =
        ::pread(fd, text.data() + done, text.size() - done, start + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  text.resize(done);
  // A cut first line is dropped.
  if (start > 0) {
    const std::size_t first_end = text.find('\n');
    text.erase(0, first_end == std::string::npos ? text.size() : first_end + 1);
  }
  return text;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Nothing in the record is drawn as a control code.
    for (char& c : line) {
      if (static_cast<unsigned char>(c) < ' ') c = '?';
    }
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace

int view_log() {
  kit::ListView view;
  view.title = std::string(" ") + radiolink::kLogFile + " ";
  view.attribute = kLogAttr;
  view.help_topic = "log";
  view.start_at_end = true;
  view.most_width = 76;
  const std::optional<std::string> text = file_end(radiolink::kLogFile);
  if (text) view.lines = lines_of(*text);
  if (view.lines.empty()) view.lines = {"Nothing has been read or programmed yet."};
  kit::show_list(view);
  return 0;
}

}  // namespace shell
