#pragma once

// The backups in backups/ read back for a restore: their names told apart (the personality, the
// model and the local time that keep_backup put into them) and their images read as regular
// files only, never through a link, never waiting on a named pipe, never more than an image.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "personality/radio_image.h"

namespace radiolink {

// What a backup's name NAME-MODEL-YYYYMMDD-HHMMSS.img (or ...-HHMMSS-2.img) tells.
struct BackupName {
  std::string personality_file;  // "COUNTY.vhx": the file that was being programmed
  personality::ImageModel model;
  std::string stamp;  // "20261231-091502", the local time
  int number = 1;     // 2, 3, ... for a name that was taken at that second
};

// Nothing for a name that keep_backup does not make.
std::optional<BackupName> backup_name_of(std::string_view entry);

// "2026-12-31 09:15:02"
std::string local_time_of(const BackupName& name);

enum class BackupState {
  ok,          // a regular file of its model's image size
  not_named,   // not a name of NAME-MODEL-YYYYMMDD-HHMMSS.img
  link,        // a symbolic link: never read
  not_a_file,  // a named pipe, a device, a directory
  unreadable,  // it cannot be opened or read
  wrong_size   // not its model's image size (short, or longer)
};

struct BackupImage {
  std::string entry;  // the name in backups/
  std::optional<BackupName> name;
  BackupState state = BackupState::unreadable;
  std::uint64_t length = 0;         // the file's length, where it could be told
  std::vector<std::uint8_t> bytes;  // the image, when ok
};

enum class FolderState {
  ok,
  missing,
  link,  // a symbolic link in the folder's place: nothing is read through it
  not_a_folder,
  unreadable
};

struct BackupListing {
  FolderState folder = FolderState::missing;
  std::vector<BackupImage> images;  // every *.img: newest first, then the names that tell no time
};

// Every *.img of the folder `dir`, each read and judged.
BackupListing list_backups(const std::filesystem::path& dir);

// One backup of the folder `dir` by its name there; a name holding '/' is unreadable. The
// folder's own state comes back in `folder` (nothing is read unless it is ok).
BackupImage read_backup(const std::filesystem::path& dir, std::string_view entry,
                        FolderState* folder = nullptr);

}  // namespace radiolink
