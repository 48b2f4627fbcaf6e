#include "editing/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "editing/cups_printing.h"
#include "editing/spooler.h"

namespace editing {
namespace {

// The setup's text may carry blanks around the name.
std::string trimmed(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return std::string(name);
}

std::string upper_trimmed(std::string_view name) {
  std::string upper = trimmed(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Opens the path for writing with the extra flags and writes the bytes as they are. False only
// when it cannot be opened: like the printer stream of old, write errors go unnoticed.
bool write_to(const std::string& path, int extra_flags, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | extra_flags, 0644);
  if (fd < 0) return false;
  write_all(fd, bytes);
  ::close(fd);
  return true;
}

// The DOS bytes through the spooler, which must send them as they are.
bool spool(const std::string& lp, std::string_view bytes) {
  return run_spooler(lp, {"-o", "raw"}, bytes);
}

}  // namespace

std::string printer_device_of(std::string_view name) {
  std::string upper = upper_trimmed(name);
  if (!upper.empty() && upper.back() == ':') upper.pop_back();
  if (upper == "LPT1" || upper == "PRN") return "/dev/lp0";
  if (upper == "LPT2") return "/dev/lp1";
  if (upper == "LPT3") return "/dev/lp2";
  return {};
}

std::string find_program(std::string_view program, std::string_view search_path) {
  while (true) {
    const std::size_t colon = search_path.find(':');
    std::string directory(search_path.substr(0, colon));
    if (directory.empty()) directory = ".";
    const std::string candidate = directory + "/" + std::string(program);
    if (::access(candidate.c_str(), X_OK) == 0) {
      struct stat info {};
      if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return candidate;
    }
    if (colon == std::string_view::npos) return {};
    search_path.remove_prefix(colon + 1);
  }
}

PrinterTarget printer_target(std::string_view name, std::string_view search_path,
                             std::string_view queue) {
  if (upper_trimmed(name) == kCupsPrinterName)
    return {PrinterTarget::Kind::cups, find_program("lp", search_path), std::string(queue)};
  const std::string device = printer_device_of(name);
  if (!device.empty()) {
    if (exists(device)) return {PrinterTarget::Kind::device, device, {}, device};
    std::string lp = find_program("lp", search_path);
    if (!lp.empty()) return {PrinterTarget::Kind::spooler, std::move(lp), {}, device};
    return {PrinterTarget::Kind::device, device, {}, device};  // opening it will fail and say so
  }
  const std::string file = trimmed(name);
  // Only a '/' (or the names of the directory itself and its parent) reaches another directory;
  // a name such as "REPORT..PRN" is an ordinary file here.
  const bool reaches_elsewhere = file.find('/') != std::string::npos || file == "." || file == "..";
  if (file.empty() || reaches_elsewhere) return {PrinterTarget::Kind::refused, {}};
  return {PrinterTarget::Kind::file, file};
}

bool send_to_printer(const PrinterTarget& target, std::string_view bytes) {
  switch (target.kind) {
    case PrinterTarget::Kind::device:
      // Opened as it is, never created: a missing /dev/lp0 must not become a file.
      return write_to(target.path, 0, bytes);
    case PrinterTarget::Kind::spooler:
      return spool(target.path, bytes);
    case PrinterTarget::Kind::cups:
      return print_to_cups(target.path, target.queue, bytes);
    case PrinterTarget::Kind::file:
      return write_to(target.path, O_CREAT | O_TRUNC, bytes);
    case PrinterTarget::Kind::refused:
      return false;
  }
  return false;
}

}  // namespace editing
