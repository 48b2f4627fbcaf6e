#include "platform/port_io.h"

#include <sys/mman.h>

#include <cstdio>
#include <optional>
#include <utility>

#include "platform/adapter_port.h"
#include "platform/direct_port.h"
#include "platform/ftdi_adapter.h"
#include "platform/ppdev_port.h"

namespace platform {
namespace {

PortProvider& installed_provider() {
  static PortProvider provider;
  return provider;
}

}  // namespace

void RealTimeStretch::enter() {
  if (entered_) return;
  entered_ = true;

  memory_locked_ = mlockall(MCL_CURRENT | MCL_FUTURE) == 0;

  // For the calling thread (pid 0 is the thread itself on Linux).
  old_policy_ = sched_getscheduler(0);
  sched_param old_param{};
  if (old_policy_ >= 0 && sched_getparam(0, &old_param) == 0) {
    old_priority_ = old_param.sched_priority;
    sched_param fifo{};
    fifo.sched_priority =
        (sched_get_priority_min(SCHED_FIFO) + sched_get_priority_max(SCHED_FIFO)) / 2;
    priority_raised_ = sched_setscheduler(0, SCHED_FIFO, &fifo) == 0;
  }

  CPU_ZERO(&old_cpus_);
  const int cpu = sched_getcpu();
  if (cpu >= 0 && sched_getaffinity(0, sizeof old_cpus_, &old_cpus_) == 0) {
    cpu_set_t one{};
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    cpu_pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
  }
  achieved_memory_locked_ = memory_locked_;
  achieved_priority_raised_ = priority_raised_;
  achieved_cpu_pinned_ = cpu_pinned_;
}

void RealTimeStretch::leave() {
  if (!entered_) return;
  entered_ = false;
  if (cpu_pinned_) sched_setaffinity(0, sizeof old_cpus_, &old_cpus_);
  if (priority_raised_) {
    sched_param old_param{};
    old_param.sched_priority = old_priority_;
    sched_setscheduler(0, old_policy_, &old_param);
  }
  if (memory_locked_) munlockall();
  cpu_pinned_ = priority_raised_ = memory_locked_ = false;
}

void set_port_provider(PortProvider provider) {
  installed_provider() = std::move(provider);
}

PortOpening open_port(const PortRequest& request) {
  if (installed_provider()) return installed_provider()(request);
  return open_real_port(request);
}

PortOpening open_real_port(const PortRequest& request) {
  if (request.adapter) {
    AdapterOpening adapter = open_adapter(make_libftdi_calls(), adapter_choice());
    if (adapter.device == nullptr) return {nullptr, std::move(adapter.failure)};
    return {make_adapter_port(std::move(adapter.device)), {}};
  }
  if (request.kernel_port >= 0) return open_kernel_port(request.kernel_port, request.base_address);
  return open_real_port(request.base_address);
}

bool realtime_priority_allowed() {
  RealTimeStretch stretch;
  stretch.enter();
  const bool raised = stretch.priority_raised();
  stretch.leave();
  return raised;
}

PortOpening open_real_port(std::uint16_t base_address) {
  const std::optional<int> index = find_ppdev_port(base_address);
  if (index) {
    PpdevOpening ppdev = open_ppdev_port(*index, base_address);
    if (!ppdev.device_missing) return std::move(ppdev.opening);
  }
  // The kernel has the port but not the ppdev driver for it, or knows no port there.
  if (auto direct = open_direct_port(base_address)) return {std::move(direct), {}};
  if (index) return {nullptr, "ERROR: No " + ppdev_device_name(*index) + " (load module ppdev)"};
  return {nullptr, "ERROR: No parallel port at " + port_address_text(base_address)};
}

std::string port_address_text(std::uint16_t address) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", address);
  return text;
}

}  // namespace platform
