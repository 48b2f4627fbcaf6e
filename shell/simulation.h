#pragma once

#include <filesystem>

#include "radiolink/radio_commands.h"
#include "sim/simulated_port.h"
#include "sim/simulated_radios.h"

namespace shell {

// The environment setting by which a test asks for simulated radios that take no time: with
// VARNHOLT_SIMULATED_CLOCK=lock-step the radios of --simulate clock in lock-step with the
// program's looks at the cable instead of at a radio's pace, so that a transfer ends at once.
// A test aid only: it changes nothing without --simulate, and any other value (or none) leaves
// the radios at their real pace.
constexpr const char* kSimulatedClockSetting = "VARNHOLT_SIMULATED_CLOCK";
sim::Pacing simulated_pacing(const char* setting);

// --simulate: every transfer talks to a simulated radio of the model chosen in "mob_port"
// instead of the parallel port. Each radio keeps its memory in SIMRADIO.M, SIMRADIO.P or
// SIMRADIO.S in the working directory (or in `memory_dir`), made from a sample personality
// when missing.
// With sim::SimulatedLink::ft232h (--simulate=ft232h) the radios sit behind a simulated FT232H
// adapter, 1 ms USB latency, as the adapter's transfers meet a real one.
void use_simulated_radios(const std::filesystem::path& memory_dir = ".",
                          sim::SimulatedLink link = sim::SimulatedLink::parallel_port);
// Whether use_simulated_radios() was called in this run.
bool simulated_radios_in_use();

// What the screens show as the port while simulated radios answer.
inline constexpr char kSimulatedPort[] = "simulated radio (--simulate)";
inline constexpr char kSimulatedAdapterPort[] = "simulated FT232H adapter";
// Both are shown whole in the model question's Port field.
static_assert(sizeof kSimulatedPort <= sizeof radiolink::LinkChoice::port_name &&
              sizeof kSimulatedAdapterPort <= sizeof radiolink::LinkChoice::port_name);
// The one of the two for this run.
const char* simulated_port_shown();

}  // namespace shell
