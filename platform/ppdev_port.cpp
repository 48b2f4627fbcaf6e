#include "platform/ppdev_port.h"

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <system_error>

#include "files/read_file.h"

namespace platform {
namespace {

int kernel_ioctl(int fd, unsigned long request, void* argument) {
  return ioctl(fd, request, argument);
}

// /dev/parportN, claimed until release() or destruction. Every ioctl's result is checked; the
// first failure is kept for fault().
class PpdevPort final : public HostPort {
 public:
  PpdevPort(int fd, std::uint16_t base, std::string device, PpdevIoctl ioctl_call)
      : fd_(fd), base_(base), device_(std::move(device)), ioctl_(std::move(ioctl_call)) {}
  ~PpdevPort() override {
    release();
    close(fd_);
  }
  PpdevPort(const PpdevPort&) = delete;
  PpdevPort& operator=(const PpdevPort&) = delete;

  std::uint8_t port_in(std::uint16_t address) override {
    unsigned char value = 0xFF;
    unsigned long request = PPRSTATUS;
    if (address == base_) request = PPRDATA;
    if (address == base_ + 2) request = PPRCONTROL;
    if (ioctl_(fd_, request, &value) != 0) note_failure();
    return value;
  }

  void port_out(std::uint16_t address, std::uint8_t value) override {
    unsigned char byte = value;
    unsigned long request = PPWDATA;
    if (address == base_ + 2) request = PPWCONTROL;
    if (address == base_ + 1) return;  // the status register cannot be written
    if (ioctl_(fd_, request, &byte) != 0) note_failure();
  }

  std::string fault() const override { return fault_; }

  void release() override {
    HostPort::release();
    if (!claimed_) return;
    claimed_ = false;
    if (ioctl_(fd_, PPRELEASE, nullptr) != 0) note_failure();
  }

 private:
  void note_failure() {
    if (fault_.empty())
      fault_ = "ERROR: Port failed on " + device_ + " (" + std::strerror(errno) + ")";
  }

  int fd_;
  std::uint16_t base_;
  std::string device_;
  PpdevIoctl ioctl_;
  bool claimed_ = true;
  std::string fault_;
};

// The number a kernel file starts with. Read up to its end rather than to its length: a /proc
// file tells a length of 0.
std::optional<long> first_number_in(const std::filesystem::path& file) {
  const std::optional<std::string> text = files::ReadableFile(file.c_str()).read(64);
  if (!text) return std::nullopt;
  std::istringstream in(*text);
  long value = 0;
  if (!(in >> value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int> find_ppdev_port(std::uint16_t base_address,
                                   const std::filesystem::path& sysctl_dir) {
  std::error_code error;
  std::optional<int> found;
  for (const auto& entry : std::filesystem::directory_iterator(sysctl_dir, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("parport", 0) != 0 || name.size() == 7) continue;
    const std::string digits = name.substr(7);
    if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto base = first_number_in(entry.path() / "base-addr");
    if (!base || *base != base_address) continue;
    const int index = std::stoi(digits);
    if (!found || index < *found) found = index;
  }
  return found;
}

std::string ppdev_device_name(int index, const std::filesystem::path& dev_dir) {
  return (dev_dir / ("parport" + std::to_string(index))).string();
}

std::optional<std::uint16_t> ppdev_port_base(int index, const std::filesystem::path& sysctl_dir) {
  const auto base = first_number_in(sysctl_dir / ("parport" + std::to_string(index)) / "base-addr");
  if (!base || *base < 0 || *base > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(*base);
}

bool ppdev_driver_loaded(const std::filesystem::path& sys_module_dir) {
  std::error_code error;
  return std::filesystem::is_directory(sys_module_dir / "ppdev", error);
}

std::string ppdev_failure_text(int error, const std::string& device) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "ERROR: No access to " + device + " (join group lp)";
    case EBUSY:
      return "ERROR: " + device + " is in use by another program";
    default:
      return "ERROR: Cannot use " + device + " (" + std::strerror(error) + ")";
  }
}

PpdevOpening open_ppdev_port(int index, std::uint16_t base_address,
                             const std::filesystem::path& dev_dir, PpdevIoctl ioctl_call) {
  if (!ioctl_call) ioctl_call = kernel_ioctl;
  const std::string device = ppdev_device_name(index, dev_dir);
  const int fd = open(device.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    PpdevOpening result;
    if (error == ENOENT || error == ENODEV || error == ENXIO) {
      result.device_missing = true;
    } else {
      result.open_error = error;
      result.opening.failure = ppdev_failure_text(error, device);
    }
    return result;
  }

  // Exclusive access must be asked for before the claim.
  if (ioctl_call(fd, PPEXCL, nullptr) != 0 || ioctl_call(fd, PPCLAIM, nullptr) != 0) {
    // Asked for exclusively, the port is refused with ENXIO while another driver (lp) or
    // program has it: that is the port being in use, as EBUSY says.
    const int error = errno == ENXIO ? EBUSY : errno;
    close(fd);
    return {{nullptr, ppdev_failure_text(error, device)}, false, 0, error};
  }
  int forward = 0;  // drive the data lines
  if (ioctl_call(fd, PPDATADIR, &forward) != 0) {
    const int error = errno;
    // The user is told of the first failure; a release that fails as well adds nothing to it.
    ioctl_call(fd, PPRELEASE, nullptr);
    close(fd);
    return {{nullptr, ppdev_failure_text(error, device)}, false, 0, error};
  }
  return {{std::make_unique<PpdevPort>(fd, base_address, device, std::move(ioctl_call)), {}},
          false};
}

PortOpening open_kernel_port(int index, std::uint16_t base_address,
                             const std::filesystem::path& dev_dir,
                             const std::filesystem::path& sysctl_dir) {
  PpdevOpening ppdev = open_ppdev_port(index, base_address, dev_dir);
  if (!ppdev.device_missing) return std::move(ppdev.opening);
  const std::string device = ppdev_device_name(index, dev_dir);
  // The kernel knows the port but the ppdev driver, which makes the device, is not loaded.
  if (ppdev_port_base(index, sysctl_dir))
    return {nullptr, "ERROR: No " + device + " (load module ppdev)"};
  return {nullptr, "ERROR: No parallel port " + device};
}

}  // namespace platform
