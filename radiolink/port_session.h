#pragma once

#include <memory>
#include <string>

#include "platform/port_io.h"

namespace radiolink {

// The port of one transfer: opened through the program's port provider for the PortChoice and
// the radio model, attached to the link port (port_open) while it lives, released at close()
// or destruction.
class PortSession {
 public:
  PortSession(int choice, char model);
  ~PortSession() { close(); }
  PortSession(const PortSession&) = delete;
  PortSession& operator=(const PortSession&) = delete;

  bool opened() const { return port_ != nullptr; }
  // Why there is no port, as a message for the user.
  const std::string& failure() const { return failure_; }
  platform::PortIo& io() { return *port_; }
  // Releases the port; afterwards fault() tells whether it failed on the way.
  void close();
  const std::string& fault() const { return fault_; }

 private:
  std::unique_ptr<platform::PortIo> port_;
  std::string failure_;
  std::string fault_;
};

}  // namespace radiolink
