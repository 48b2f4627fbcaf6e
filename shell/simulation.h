#pragma once

#include <filesystem>

namespace shell {

// --simulate: every transfer talks to a simulated radio of the model chosen in "mob_port"
// instead of the parallel port. Each radio keeps its memory in SIMRADIO.M, SIMRADIO.P or
// SIMRADIO.S in the working directory (or in `memory_dir`), made from a sample personality
// when missing.
void use_simulated_radios(const std::filesystem::path& memory_dir = ".");
// Whether use_simulated_radios() was called in this run.
bool simulated_radios_in_use();

}  // namespace shell
