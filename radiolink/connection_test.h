#pragma once

// The connection test: step by step from the kernel's port driver to the radio itself, each
// step passed or failed, and a failed one with the fix in one line.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ftdi_calls.h"
#include "platform/ppdev_port.h"
#include "radiolink/line_recorder.h"

namespace radiolink {

enum class StepMark { passed, failed, not_tried };

// A note is one line under its step in the screen's window: never longer than this.
inline constexpr std::size_t kLongestNote = 69;

struct ConnectionStep {
  std::string what;  // "ppdev driver", "Device for STANDARD LPT1"
  StepMark mark = StepMark::not_tried;
  std::string note;  // what was found; for a failed step the fix (kLongestNote at most)
};

// Where the test looks on this machine; tests point it at a scratch tree and stand-ins.
struct PortSystem {
  std::filesystem::path sys_module_dir = "/sys/module";
  std::filesystem::path sysctl_dir = platform::kParportSysctlDir;
  std::filesystem::path dev_dir = "/dev";
  platform::PpdevIoctl ioctl_call;         // empty: the kernel's
  std::function<bool()> realtime_allowed;  // empty: tried on this process
  // The USB adapter's libftdi calls, fresh for each opening; empty: libftdi1's.
  std::function<std::unique_ptr<platform::FtdiCalls>()> ftdi_calls;
};

struct ConnectionHooks {
  // Each step as it ends, so that it can be shown at once.
  std::function<void(const ConnectionStep&)> step_done;
  // Before the radio is tried: what the technician does first. False stops the test there.
  std::function<bool(const std::vector<std::string>& instructions)> ready_radio;
  // As the radio step begins: the recorder that takes its lines, or null to record nothing.
  std::function<LineRecorder*()> radio_recorder;
};

// Tests the setup's port (a port choice) and the radio of the model ('M', 'P' or 'S'): the
// ppdev driver, the device for the port, the right to open it, claiming it, real-time
// priority (for the USB adapter instead: libftdi finds it, the right to open it, the kernel's
// serial driver detached, the MPSSE engine's answer to a bad command), and the radio: a clock from 'P' and 'S' within 3 s, the same answer from the 'M'
// radio's EEPROM to two reads of word 0. The radio is reached the way transfers reach it
// (through the program's port provider). With simulated_radio the machine's port is not
// looked at: one step says so, and the simulated radio is tried.
std::vector<ConnectionStep> test_connection(int port_choice, char model, bool simulated_radio,
                                            const ConnectionHooks& hooks = {},
                                            const PortSystem& system = {});

bool all_passed(const std::vector<ConnectionStep>& steps);

}  // namespace radiolink
