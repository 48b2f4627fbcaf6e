#pragma once

namespace shell {

// --simulate: every transfer talks to a simulated radio of the model chosen in "mob_port"
// instead of the parallel port. Each radio keeps its memory in SIMRADIO.M, SIMRADIO.P or
// SIMRADIO.S in the working directory, made from a sample personality when missing.
void use_simulated_radios();
// Whether use_simulated_radios() was called in this run.
bool simulated_radios_in_use();

// What the screens show as the port while simulated radios answer.
inline constexpr char kSimulatedPort[] = "simulated radio (--simulate)";

}  // namespace shell
