#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/port_io.h"

namespace platform {

// The kernel lists its parallel ports under this directory: parportN/base-addr holds the base
// address and the extended-mode base in decimal ("888\t1912" for 0x378).
inline const std::filesystem::path kParportSysctlDir = "/proc/sys/dev/parport";

// The number N of the kernel's port whose base address is base_address.
std::optional<int> find_ppdev_port(std::uint16_t base_address,
                                   const std::filesystem::path& sysctl_dir = kParportSysctlDir);

// "/dev/parportN".
std::string ppdev_device_name(int index, const std::filesystem::path& dev_dir = "/dev");

// The base address of the kernel's port N; nothing when the kernel has no such port.
std::optional<std::uint16_t> ppdev_port_base(
    int index, const std::filesystem::path& sysctl_dir = kParportSysctlDir);

// Whether the ppdev driver is in the kernel (loaded as a module or built in).
bool ppdev_driver_loaded(const std::filesystem::path& sys_module_dir = "/sys/module");

// The ioctl that drives an open ppdev device: the kernel's, or a test's stand-in. Like the
// kernel's it returns 0, or -1 with errno set.
using PpdevIoctl = std::function<int(int fd, unsigned long request, void* argument)>;

// Opening /dev/parportN for one transfer: claimed exclusively, data lines driven. When the
// device node is missing (the ppdev module is not loaded) device_missing is set and the
// opening carries no port and no failure, so that the caller may try another way. The claim is
// released on every path: at once when the opening fails after it, otherwise by the port's
// release() or its destruction. An empty ioctl is the kernel's.
// open_error and claim_error keep the errno of the step that failed, for a caller that tells
// the user what to mend.
struct PpdevOpening {
  PortOpening opening;
  bool device_missing = false;
  int open_error = 0;
  int claim_error = 0;
};
PpdevOpening open_ppdev_port(int index, std::uint16_t base_address,
                             const std::filesystem::path& dev_dir = "/dev",
                             PpdevIoctl ioctl_call = {});

// The message for a failure to open or claim a ppdev device, by errno.
std::string ppdev_failure_text(int error, const std::string& device);

// The kernel's port N (setup's PARPORTn) for one transfer, whatever its address: as
// open_ppdev_port, with the failure that says what is missing when it cannot be had.
PortOpening open_kernel_port(int index, std::uint16_t base_address,
                             const std::filesystem::path& dev_dir = "/dev",
                             const std::filesystem::path& sysctl_dir = kParportSysctlDir);

}  // namespace platform
