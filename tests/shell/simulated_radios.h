#pragma once

// Lock-step simulated radios behind the port, for the commands that read or program one.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/port_io.h"
#include "sim/eeprom_chip.h"
#include "sim/simulated_port.h"

// Every transfer gets a lock-step radio of the model it asks for, holding `image`; the models
// asked for are noted.
class SimulatedRadios {
 public:
  explicit SimulatedRadios(std::vector<std::uint8_t> image) : image_(std::move(image)) {
    platform::set_port_provider([this](const platform::PortRequest& request) {
      models_ += request.model;
      std::unique_ptr<platform::PortIo> port;
      if (request.model == 'M') {
        port = std::make_unique<sim::EepromRadioPort>(sim::EepromChip(image_),
                                                      sim::Pacing::lock_step, request.base_address);
      } else {
        const auto frames =
            request.model == 'S' ? sim::FrameLength::long_frames : sim::FrameLength::short_frames;
        port = std::make_unique<sim::ClockedRadioPort>(sim::ClockedRadio(frames, image_),
                                                       request.base_address);
      }
      return platform::PortOpening{std::move(port), {}};
    });
  }
  ~SimulatedRadios() { platform::set_port_provider({}); }
  const std::string& models() const { return models_; }

 private:
  std::vector<std::uint8_t> image_;
  std::string models_;
};
