#include "shell/simulation.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "personality/radio_image.h"
#include "personality/tone_table.h"
#include "shell/resources.h"
#include "shell/sample_personalities.h"
#include "sim/simulated_radios.h"

namespace shell {
namespace {

// A new simulated radio holds the first sample personality, encoded for its model.
std::vector<std::uint8_t> sample_image(char model) {
  const personality::ImageModel image_model =
      personality::image_model_of(model, 0).value_or(personality::ImageModel::P);
  const personality::ToneTable tones(resource_path("VARNHOLT.COD"));
  return personality::encode_image(image_model, sample_personalities().front().personality, tones);
}

bool simulating = false;
bool behind_adapter = false;

}  // namespace

sim::Pacing simulated_pacing(const char* setting) {
  if (setting != nullptr && std::string_view(setting) == "lock-step") return sim::Pacing::lock_step;
  return sim::Pacing::real_time;
}

void use_simulated_radios(const std::filesystem::path& memory_dir, sim::SimulatedLink link) {
  sim::install_simulated_radios(memory_dir, sample_image,
                                simulated_pacing(std::getenv(kSimulatedClockSetting)), link);
  simulating = true;
  behind_adapter = link == sim::SimulatedLink::ft232h;
}

const char* simulated_port_shown() {
  return behind_adapter ? kSimulatedAdapterPort : kSimulatedPort;
}

bool simulated_radios_in_use() {
  return simulating;
}

}  // namespace shell
