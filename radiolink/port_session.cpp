#include "radiolink/port_session.h"

#include "platform/ppdev_port.h"
#include "radiolink/link_port.h"

namespace radiolink {

PortSession::PortSession(int choice, char model) {
  port_open(choice);
  platform::PortOpening opening = platform::open_port(platform::PortRequest{
      link_port().data_port, model, link_port().kernel_port, link_port().adapter});
  port_ = std::move(opening.port);
  failure_ = std::move(opening.failure);
  if (port_ == nullptr && failure_.empty()) {
    failure_ =
        link_port().adapter            ? std::string("ERROR: No FT232H adapter found")
        : link_port().kernel_port >= 0
            ? "ERROR: No parallel port " + platform::ppdev_device_name(link_port().kernel_port)
            : "ERROR: No parallel port at " + platform::port_address_text(link_port().data_port);
  }
  link_port().io = port_.get();
}

void PortSession::close() {
  if (port_ == nullptr) return;
  port_->release();
  if (fault_.empty()) fault_ = port_->fault();
  if (link_port().io == port_.get()) link_port().io = nullptr;
  port_.reset();
}

}  // namespace radiolink
