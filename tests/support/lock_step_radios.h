#pragma once

// Every transfer gets a lock-step simulated radio of the model it asks for ('M' the EEPROM
// radio, 'P' and 'S' the clocked ones): one holding `memory` cut or padded to the model's image
// size, or the very radio of --simulate, kept in the working directory; the models asked for
// are noted. Each radio is on the parallel port or, with sim::SimulatedLink::ft232h, behind a
// simulated FT232H adapter.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/port_io.h"
#include "sim/clocked_radio.h"
#include "sim/eeprom_chip.h"
#include "sim/mpsse_chip.h"
#include "sim/simulated_port.h"
#include "sim/simulated_radios.h"

namespace test_support {

class LockStepRadios {
 public:
  explicit LockStepRadios(std::vector<std::uint8_t> memory,
                          sim::SimulatedLink link = sim::SimulatedLink::parallel_port)
      : memory_(std::move(memory)) {
    platform::set_port_provider([this, link](const platform::PortRequest& request) {
      models_ += request.model;
      std::vector<std::uint8_t> memory = memory_;
      memory.resize(sim::image_size_of(request.model));
      std::unique_ptr<sim::SimulatedPort> port;
      if (request.model == 'M') {
        port = std::make_unique<sim::EepromRadioPort>(sim::EepromChip(memory),
                                                      sim::Pacing::lock_step, request.base_address);
      } else {
        const auto frames =
            request.model == 'S' ? sim::FrameLength::long_frames : sim::FrameLength::short_frames;
        port = std::make_unique<sim::ClockedRadioPort>(sim::ClockedRadio(frames, memory),
                                                       request.base_address);
      }
      if (link == sim::SimulatedLink::ft232h) {
        return platform::PortOpening{sim::behind_adapter(std::move(port)), {}};
      }
      return platform::PortOpening{std::move(port), {}};
    });
  }
  // The radios of --simulate themselves (sim::open_simulated_radio) in lock-step: their memory
  // lasts from one transfer to the next in SIMRADIO.M, SIMRADIO.P or SIMRADIO.S of the working
  // directory (each transfer's radio starts from its file, all zero bytes without one, and
  // writes it back), and a model letter they do not serve opens no port.
  struct KeptInWorkingDirectory {};
  explicit LockStepRadios(KeptInWorkingDirectory,
                          sim::SimulatedLink link = sim::SimulatedLink::parallel_port) {
    platform::set_port_provider([this, link](const platform::PortRequest& request) {
      models_ += request.model;
      platform::PortOpening opening;
      opening.port = sim::open_simulated_radio(".", request.model, request.base_address, {},
                                               sim::Pacing::lock_step, link);
      if (!opening.port) opening.failure = "no simulated radio of that model";
      return opening;
    });
  }
  ~LockStepRadios() { platform::set_port_provider({}); }
  LockStepRadios(const LockStepRadios&) = delete;
  LockStepRadios& operator=(const LockStepRadios&) = delete;
  const std::string& models() const { return models_; }

 private:
  std::vector<std::uint8_t> memory_;
  std::string models_;
};

}  // namespace test_support
