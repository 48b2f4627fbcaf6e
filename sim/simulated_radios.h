#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/port_io.h"
#include "sim/simulated_port.h"

namespace sim {

// The memory a simulated radio starts with when it has no memory file yet: the image for the
// model letter ('M', 'P' or 'S'), of the model's image size.
using SampleImage = std::function<std::vector<std::uint8_t>(char model)>;

// Image sizes: 160 bytes for 'S', 128 for 'P' and 'M'.
std::size_t image_size_of(char model);

// SIMRADIO.M, SIMRADIO.P or SIMRADIO.S ('S' and 'S'+'W' share one) in the directory.
std::filesystem::path memory_file_of(const std::filesystem::path& working_dir, char model);

// The radio's memory from its file; from the sample (all zero bytes without one) when the file
// is missing, not a regular file (a link at the name is not followed) or not of the image's size.
std::vector<std::uint8_t> load_radio_memory(const std::filesystem::path& working_dir, char model,
                                            const SampleImage& sample);

// The clock rate of the real-time radios of --simulate: a read takes about two seconds.
double simulated_clock_hz(char model);
// The write cycle of the simulated 'M' radio's EEPROM.
constexpr std::uint64_t kSimulatedWriteCycleNs = 5'000'000;

// How the simulated radios are reached: on the parallel port, or behind a simulated FT232H
// adapter with a 1 ms USB latency (--simulate=ft232h).
enum class SimulatedLink { parallel_port, ft232h };

// A simulated radio of the model on a port at the base address, with its memory loaded from the
// working directory and written back there when the port is destroyed. In real time (what a
// technician meets under --simulate) a 'P' or 'S' radio clocks at simulated_clock_hz and waits
// for the PC's looks; in lock-step it clocks as fast as the PC looks, so that a transfer takes
// no time at all. Nothing for a model letter other than 'M', 'P' and 'S'.
std::unique_ptr<platform::PortIo> open_simulated_radio(const std::filesystem::path& working_dir,
                                                       char model, std::uint16_t base_address,
                                                       const SampleImage& sample,
                                                       Pacing pacing = Pacing::real_time,
                                                       SimulatedLink link = SimulatedLink::parallel_port);

// --simulate: every transfer from now on talks to a simulated radio of the model it transfers
// instead of the parallel port.
void install_simulated_radios(const std::filesystem::path& working_dir = ".",
                              SampleImage sample = {}, Pacing pacing = Pacing::real_time,
                              SimulatedLink link = SimulatedLink::parallel_port);

}  // namespace sim
