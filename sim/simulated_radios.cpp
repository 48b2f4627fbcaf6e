#include "sim/simulated_radios.h"

#include "files/read_file.h"
#include "sim/clocked_radio.h"
#include "sim/eeprom_chip.h"
#include "sim/mpsse_chip.h"
#include "sim/simulated_port.h"

namespace sim {
namespace {

// The simulated radios keep their own view of each model (image sizes, frame counts, the letters
// 'M', 'P', 'S') rather than reading the programmer's model record, on purpose: they stand in for
// the radio, so a fault in the record shows up as a transfer that does not match the radio.

// Clocks of a whole read: lead-in and frames.
constexpr double kLongReadClocks = 55 + 82 * 28;
constexpr double kShortReadClocks = 50 + 66 * 26;
constexpr double kReadSeconds = 2.0;

}  // namespace

std::size_t image_size_of(char model) {
  return model == 'S' ? 160 : 128;
}

std::filesystem::path memory_file_of(const std::filesystem::path& working_dir, char model) {
  return working_dir / (std::string("SIMRADIO.") + model);
}

std::vector<std::uint8_t> load_radio_memory(const std::filesystem::path& working_dir, char model,
                                            const SampleImage& sample) {
  const std::size_t size = image_size_of(model);
  // Only a regular file of the image's size is the radio's memory; a named pipe in its place
  // is not waited on.
  const auto file = files::read_file_start(memory_file_of(working_dir, model).c_str(), size,
                                           files::Links::refuse);
  if (file && file->length == size && file->bytes.size() == size) return file->bytes;
  std::vector<std::uint8_t> initial = sample ? sample(model) : std::vector<std::uint8_t>{};
  initial.resize(size);
  return initial;
}

double simulated_clock_hz(char model) {
  return (model == 'S' ? kLongReadClocks : kShortReadClocks) / kReadSeconds;
}

std::unique_ptr<platform::PortIo> open_simulated_radio(const std::filesystem::path& working_dir,
                                                       char model, std::uint16_t base_address,
                                                       const SampleImage& sample, Pacing pacing,
                                                       SimulatedLink link) {
  if (model != 'M' && model != 'P' && model != 'S') return nullptr;
  std::vector<std::uint8_t> memory = load_radio_memory(working_dir, model, sample);
  std::unique_ptr<SimulatedPort> port;
  if (model == 'M') {
    EepromSettings settings;
    settings.write_cycle_ns = kSimulatedWriteCycleNs;
    port = std::make_unique<EepromRadioPort>(EepromChip(memory, settings), pacing, base_address);
  } else {
    const FrameLength frames = model == 'S' ? FrameLength::long_frames : FrameLength::short_frames;
    ClockedRadio radio(frames, std::move(memory));
    if (pacing == Pacing::lock_step) {
      port = std::make_unique<ClockedRadioPort>(std::move(radio), base_address);
    } else {
      port = std::make_unique<RealTimeClockedRadioPort>(std::move(radio), simulated_clock_hz(model),
                                                        base_address, RadioPace::patient);
    }
  }
  port->keep_memory_in(memory_file_of(working_dir, model));
  if (link == SimulatedLink::ft232h) return behind_adapter(std::move(port));
  return port;
}

void install_simulated_radios(const std::filesystem::path& working_dir, SampleImage sample,
                              Pacing pacing, SimulatedLink link) {
  platform::set_port_provider(
      [working_dir, sample = std::move(sample), pacing, link](const platform::PortRequest& request) {
        platform::PortOpening opening;
        opening.port = open_simulated_radio(working_dir, request.model, request.base_address,
                                            sample, pacing, link);
        if (!opening.port) opening.failure = "ERROR: No simulated radio of that model";
        return opening;
      });
}

}  // namespace sim
