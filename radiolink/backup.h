#pragma once

// What a radio held before it was programmed, kept in backups/ in the working directory:
// NAME-MODEL-YYYYMMDD-HHMMSS.img (the raw image read) and .vhx (its decoded personality), the
// time local; a name taken gets -2, -3, ... and nothing is ever overwritten.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "personality/radio_image.h"
#include "personality/tone_table.h"

namespace radiolink {

inline constexpr char kBackupDir[] = "backups";

// NAME-MODEL-YYYYMMDD-HHMMSS, NAME being the file's name without its ".vhx".
std::string backup_stem(std::string_view file, personality::ImageModel model, std::time_t when);

// Makes the directory when it is missing. False when it cannot be made, or is not a directory
// that files can be made in (a symbolic link to one is not).
bool backup_dir_ready(const std::filesystem::path& dir);

// Writes both backup files of `image` (read from a radio of `model` before `file` was
// programmed into it). The decoded personality keeps `file` in its stored file-name field (an
// 8.3 name: the field holds no more). The image file's path, or nothing when either file could
// not be written (then neither is left).
std::optional<std::filesystem::path> keep_backup(
    const std::filesystem::path& dir, std::string_view file, personality::ImageModel model,
    std::span<const std::uint8_t> image, const personality::ToneTable& tones, std::time_t when);

}  // namespace radiolink
