#include "editing/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <span>

#include "files/replace_file.h"
#include "files/write_all.h"
#include "personality/text_field.h"

#include "editing/cups_printing.h"
#include "editing/spooler.h"

namespace editing {
namespace {

// The setup's text may carry blanks around the name.
std::string trimmed(std::string_view name) {
  return std::string(personality::without_blanks_around(name));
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

// Writes the bytes to the printer device as they are. The open does not wait (a printer that is
// off or a named pipe put at the name must not hang the program) and takes only a character
// device, never creating anything; the writes then wait for the printer as it takes the page.
// False when the device cannot be opened or a write fails.
bool write_to_device(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  const bool device = ::fstat(fd, &info) == 0 && S_ISCHR(info.st_mode) &&
                      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
  bool ok = device && files::write_all(fd, bytes);
  ok = ::close(fd) == 0 && ok;
  return ok;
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
    const std::string_view directory = search_path.substr(0, colon);
    std::string candidate(directory.empty() ? std::string_view(".") : directory);
    candidate += '/';
    candidate += program;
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
      return write_to_device(target.path, bytes);
    case PrinterTarget::Kind::spooler:
      return spool(target.path, bytes);
    case PrinterTarget::Kind::cups:
      return print_to_cups(target.path, target.queue, bytes);
    case PrinterTarget::Kind::file:
      // A printer file is replaced whole, never written through a link planted at its name.
      return files::replace_file(
          target.path.c_str(),
          std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    case PrinterTarget::Kind::refused:
      return false;
  }
  return false;
}

}  // namespace editing
