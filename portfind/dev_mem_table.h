#pragma once

#include <filesystem>
#include <optional>

#include "portfind/bios_data_area.h"

namespace portfind {

// The port table read straight from physical memory at 0x400 through `dev_mem` (normally
// /dev/mem). Nothing when the device cannot be opened or read, or when the table is all zero
// (as it is on machines booted without a PC BIOS, where the area holds no port table).
std::optional<PortTable> read_dev_mem_table(const std::filesystem::path& dev_mem);

}  // namespace portfind
