#include "radiolink/transfer_steps.h"

#include "radiolink/temp_files.h"
#include "radiolink/transfer_window.h"
#include "screen/toolkit.h"

namespace radiolink {

void show_error(const std::string& text) {
  screen::message_box(text.c_str(), screen::kErrorAttr, true);
}

void show_complete() {
  screen::message_box(" Routine complete", screen::kNoticeAttr, true);
}

bool open_transfer_window(const std::string& title,
                          std::initializer_list<const char*> instructions) {
  if (!transfer_window_open()) {
    show_error("ERROR: Cannot open program window");
    return false;
  }
  if (!title.empty()) transfer_window_title(title);
  draw_instructions(instructions);
  draw_progress_bar();
  return true;
}

bool port_ready(const PortSession& session) {
  if (session.opened()) return true;
  transfer_window_close();
  show_error(session.failure());
  return false;
}

bool take_image_to_write(TransferReport& report, const TransferOptions& options, std::size_t size) {
  std::optional<std::vector<std::uint8_t>> image = take_write_image(options.write_image, size);
  if (!image) {
    show_error(kNoTempFile);
    return false;
  }
  report.image = std::move(*image);
  return true;
}

PortSession* start_transfer(std::optional<PortSession>& session, TransferReport& report,
                            int port_choice, char model, const TransferOptions& options,
                            std::initializer_list<const char*> instructions, PortClaim claim) {
  if (!open_transfer_window(options.title, instructions)) return nullptr;
  const auto claim_port = [&] {
    session.emplace(port_choice, model);
    if (port_ready(*session)) return true;
    session.reset();
    return false;
  };
  if (claim == PortClaim::before_start_key && !claim_port()) return nullptr;
  if (!start_key_wait()) {
    transfer_window_close();
    session.reset();
    report.end = TransferEnd::abandoned;
    return nullptr;
  }
  if (claim == PortClaim::after_start_key && !claim_port()) return nullptr;
  return &*session;
}

bool close_transfer(PortSession& session) {
  transfer_window_close();
  session.close();
  if (session.fault().empty()) return true;
  show_error(session.fault());
  return false;
}

}  // namespace radiolink
