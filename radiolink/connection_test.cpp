#include "radiolink/connection_test.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "personality/radio_model.h"
#include "platform/ftdi_adapter.h"
#include "platform/port_io.h"
#include "radiolink/adapter_clocked_transfer.h"
#include "radiolink/clocked_transfer.h"
#include "radiolink/eeprom_transfer.h"
#include "radiolink/link_port.h"
#include "radiolink/port_session.h"

namespace radiolink {
namespace {

constexpr char kNoPortSeen[] = "see portfind / choose PARPORTn";

std::string hex_word(std::uint16_t word) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", word);
  return text;
}

// A message of the port ("ERROR: No access to ...") as a note: without its "ERROR: ".
std::string as_note(const std::string& message) {
  constexpr std::string_view kPrefix = "ERROR: ";
  if (message.starts_with(kPrefix)) return message.substr(kPrefix.size());
  return message;
}

// The steps in the order they run; each is told once, when it ends.
class StepList {
 public:
  explicit StepList(const ConnectionHooks& hooks) : hooks_(hooks) {}

  bool pass(std::string what, std::string note) {
    add({std::move(what), StepMark::passed, std::move(note)});
    return true;
  }
  bool fail(std::string what, std::string fix) {
    add({std::move(what), StepMark::failed, std::move(fix)});
    return false;
  }
  void not_tried(std::string what, std::string why) {
    add({std::move(what), StepMark::not_tried, std::move(why)});
  }
  std::vector<ConnectionStep> take() { return std::move(steps_); }

 private:
  void add(ConnectionStep step) {
    if (hooks_.step_done) hooks_.step_done(step);
    steps_.push_back(std::move(step));
  }
  const ConnectionHooks& hooks_;
  std::vector<ConnectionStep> steps_;
};

// The kernel's port: its number N of /dev/parportN and its base address.
struct KernelPort {
  int index;
  std::uint16_t base;
};

// The kernel's port that the setup's port name stands for, with its device: the step that
// says so passes, or fails with the fix, and there is no port.
std::optional<KernelPort> device_step(const PortAddresses& row, const PortSystem& system,
                                      StepList& steps) {
  const std::string what = std::string("Device for ") + row.name;
  KernelPort port{-1, row.data_port};
  std::string where;
  if (row.kernel_port >= 0) {
    const std::optional<std::uint16_t> base =
        platform::ppdev_port_base(row.kernel_port, system.sysctl_dir);
    if (!base) {
      steps.fail(what, "no parallel port " + platform::ppdev_device_name(row.kernel_port) + ": " +
                           kNoPortSeen);
      return std::nullopt;
    }
    port = {row.kernel_port, *base};
    where = " at " + platform::port_address_text(*base);
  } else {
    const std::optional<int> index = platform::find_ppdev_port(row.data_port, system.sysctl_dir);
    if (!index) {
      steps.fail(what, "no parallel port at " + platform::port_address_text(row.data_port) + ": " +
                           kNoPortSeen);
      return std::nullopt;
    }
    port.index = *index;
  }
  const std::string device = platform::ppdev_device_name(port.index, system.dev_dir);
  std::error_code error;
  if (!std::filesystem::exists(device, error)) {
    steps.fail(what, "no " + device + ": sudo modprobe ppdev");
    return std::nullopt;
  }
  steps.pass(what, device + where);
  return port;
}

// Opens and claims the device as a transfer does, and gives it back at once.
bool access_and_claim_steps(int index, std::uint16_t base, const PortSystem& system,
                            StepList& steps) {
  const std::string device = platform::ppdev_device_name(index, system.dev_dir);
  const std::string open_what = "Right to open " + device;
  const std::string claim_what = "Claim " + device;
  platform::PpdevOpening opening =
      platform::open_ppdev_port(index, base, system.dev_dir, system.ioctl_call);
  if (opening.device_missing) {
    steps.fail(open_what, "no " + device + ": sudo modprobe ppdev");
    steps.not_tried(claim_what, "");
    return false;
  }
  if (opening.open_error != 0) {
    if (opening.open_error == EACCES || opening.open_error == EPERM) {
      steps.fail(open_what, "join group lp (sudo usermod -aG lp $USER), then log in again");
    } else {
      steps.fail(open_what, std::strerror(opening.open_error));
    }
    steps.not_tried(claim_what, "");
    return false;
  }
  steps.pass(open_what, "yes");
  if (opening.opening.port == nullptr) {
    if (opening.claim_error == EBUSY) {
      return steps.fail(claim_what,
                        "another program or driver holds it: end it (or sudo rmmod lp)");
    }
    return steps.fail(claim_what, as_note(opening.opening.failure));
  }
  opening.opening.port->release();
  const std::string fault = opening.opening.port->fault();
  if (!fault.empty()) return steps.fail(claim_what, as_note(fault));
  return steps.pass(claim_what, "claimed and given back");
}

// The note of a failure, cut to its line.
std::string short_note(const std::string& message) {
  std::string note = as_note(message);
  std::replace(note.begin(), note.end(), '@', ' ');
  if (note.size() > kLongestNote) note.resize(kLongestNote);
  return note;
}

// The USB adapter, opened as a transfer opens it and let go at once: each step of the opening
// passes up to the one that failed.
bool adapter_steps(const PortSystem& system, char model, StepList& steps) {
  std::unique_ptr<platform::FtdiCalls> calls =
      system.ftdi_calls ? system.ftdi_calls() : platform::make_libftdi_calls();
  const platform::AdapterChoice& choice = platform::adapter_choice();
  platform::AdapterOpening opening = platform::open_adapter(std::move(calls), choice);
  using platform::AdapterStep;
  const AdapterStep failed = opening.failed_at;
  const std::string chip = opening.chip_name.empty() ? "FT232H" : opening.chip_name;

  struct Row {
    AdapterStep step;
    std::string what;
    std::string passed_note;
    std::string fix;
  };
  const std::string serial = opening.serial.empty() ? "" : " serial " + opening.serial;
  // The FT2232D serves the 'M' radio only: the frames of a radio that clocks the link do not
  // fit its buffers (its transfers refuse it by name).
  const personality::RadioModel* radio = personality::radio_model_of(model, 0);
  const bool too_small = opening.device != nullptr &&
                         opening.device->chip().kind == platform::MpsseChipKind::ft2232d &&
                         radio != nullptr &&
                         radio->transfer.kind == personality::TransferKind::radio_clocked;
  const AdapterStep failed_step = too_small ? AdapterStep::find : failed;
  const std::string find_fix =
      too_small ? chip + serial + ": buffers too small for a '" + model + "' radio ('M' only)"
                : short_note(opening.failure);
  const Row rows[] = {
      {AdapterStep::find, "USB adapter found", chip + serial + ", interface " + choice.interface,
       find_fix},
      {AdapterStep::access, "Right to open the adapter", "yes",
       std::string("see ") + platform::kAdapterUdevRule + ", group plugdev"},
      {AdapterStep::detach, "Kernel serial driver detached", "yes",
       "ftdi_sio still holds it: sudo rmmod ftdi_sio"},
      {AdapterStep::echo, "MPSSE engine answers", "bad command 0xAA answered 0xFA 0xAA",
       short_note(opening.failure)},
  };
  bool passed = true;
  for (const Row& row : rows) {
    // The set-up's failures belong to the engine's step.
    const bool fails_here = failed_step == row.step ||
                            (row.step == AdapterStep::echo && failed_step == AdapterStep::setup);
    if (!passed) {
      steps.not_tried(row.what, "");
    } else if (fails_here) {
      passed = steps.fail(row.what, row.fix);
    } else {
      steps.pass(row.what, row.passed_note);
    }
  }
  return passed;
}

void realtime_step(const PortSystem& system, StepList& steps) {
  const bool allowed =
      system.realtime_allowed ? system.realtime_allowed() : platform::realtime_priority_allowed();
  if (allowed) {
    steps.pass("Real-time priority", "allowed");
  } else {
    steps.fail("Real-time priority",
               "not allowed: set rtprio in /etc/security/limits.conf, log in again");
  }
}

// Whether the PC clocks the radio's EEPROM (else the radio clocks the link), as the model's row
// says; a letter of no model is taken as a radio that clocks.
bool pc_clocks_eeprom(char model) {
  const personality::RadioModel* row = personality::radio_model_of(model, 0);
  return row != nullptr && row->transfer.kind == personality::TransferKind::eeprom;
}

std::string radio_step_name(char model) {
  if (pc_clocks_eeprom(model)) return std::string("EEPROM of the '") + model + "' radio";
  return std::string("Clock of the '") + model + "' radio";
}

std::vector<std::string> instructions_for(char model) {
  if (pc_clocks_eeprom(model)) return {"Connect the radio and switch it on."};
  return {"Power up the radio with the monitor button pressed in.",
          "When the busy light goes out, release the button.",
          "Go on, then at once press and release the monitor button."};
}

// The radio on the port: its clock, or its EEPROM's answer.
bool radio_step(int port_choice, char model, LineRecorder* recorder, StepList& steps) {
  const bool eeprom = pc_clocks_eeprom(model);
  const std::string what = radio_step_name(model);
  const LinesRecorded recorded(recorder);
  PortSession session(port_choice, model);
  if (!session.opened()) return steps.fail(what, as_note(session.failure()));

  bool answered = false;
  std::string note;
  if (eeprom) {
    port_write_latch();
    const EepromAnswer first = eeprom_probe_word(0);
    const EepromAnswer second = eeprom_probe_word(0);
    if (!first.answered || !second.answered) {
      note = "no answer: check the cable, and that the radio is on";
    } else if (first.word != second.word) {
      note = "word 0 read " + hex_word(first.word) + " then " + hex_word(second.word) +
             ": check the cable";
    } else {
      answered = true;
      note = "word 0 read twice: " + hex_word(first.word);
    }
  } else {
    clocked_lines_to_rest();  // as before a read: the radio sends, takes nothing
    if (platform::MpsseDevice* const adapter = session.io().mpsse()) {
      // The chip follows the clock itself, not one USB round trip per look at it.
      answered = adapter_clock_seen(*adapter) && adapter_clock_seen(*adapter);
    } else {
      platform::TimedStretch stretch(session.io());
      answered = wait_clock_edge() && wait_clock_edge();
    }
    note = answered ? "clock seen"
                    : "no clock within 3 s: check the cable and the radio's programming mode";
  }
  session.close();
  if (!session.fault().empty()) return steps.fail(what, as_note(session.fault()));
  return answered ? steps.pass(what, note) : steps.fail(what, note);
}

}  // namespace

std::vector<ConnectionStep> test_connection(int port_choice, char model, bool simulated_radio,
                                            const ConnectionHooks& hooks,
                                            const PortSystem& system) {
  StepList steps(hooks);
  bool port_usable = true;
  if (simulated_radio) {
    steps.pass("Port", "a simulated radio (--simulate)");
  } else if (port_addresses(port_choice).adapter) {
    port_usable = adapter_steps(system, model, steps);
  } else {
    const PortAddresses& row = port_addresses(port_choice);
    if (platform::ppdev_driver_loaded(system.sys_module_dir)) {
      steps.pass("ppdev driver", "loaded");
    } else {
      steps.fail("ppdev driver", "not loaded: sudo modprobe ppdev");
    }
    const std::optional<KernelPort> port = device_step(row, system, steps);
    if (port) {
      port_usable = access_and_claim_steps(port->index, port->base, system, steps);
    } else {
      port_usable = false;
      steps.not_tried("Right to open the device", "");
      steps.not_tried("Claim the device", "");
    }
    realtime_step(system, steps);
  }

  const std::string radio = radio_step_name(model);
  if (!port_usable) {
    steps.not_tried(radio, "the port is not usable");
  } else if (hooks.ready_radio && !hooks.ready_radio(instructions_for(model))) {
    steps.not_tried(radio, "stopped");
  } else {
    radio_step(port_choice, model, hooks.radio_recorder ? hooks.radio_recorder() : nullptr, steps);
  }
  return steps.take();
}

bool all_passed(const std::vector<ConnectionStep>& steps) {
  for (const ConnectionStep& step : steps) {
    if (step.mark != StepMark::passed) return false;
  }
  return !steps.empty();
}

}  // namespace radiolink
