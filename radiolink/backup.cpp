#include "radiolink/backup.h"

#include <unistd.h>

#include <system_error>

#include "files/replace_file.h"
#include "personality/personality.h"
#include "personality/radio_model.h"
#include "personality/text_field.h"

namespace radiolink {
namespace {

using files::NewFile;

// Names tried for one backup before giving up: STEM, STEM-2, ... STEM-99.
constexpr int kMostNames = 99;

std::string without_extension(std::string_view file) {
  const std::size_t slash = file.find_last_of('/');
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  const std::size_t dot = file.rfind('.');
  return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

}  // namespace

std::string backup_stem(std::string_view file, personality::ImageModel model, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[20];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return without_extension(file) + "-" + personality::radio_model(model).name + "-" + stamp;
}

bool backup_dir_ready(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directory(dir, error);
  // A link planted in the directory's place would take the backups somewhere else.
  return !std::filesystem::is_symlink(dir, error) && std::filesystem::is_directory(dir, error) &&
         ::access(dir.c_str(), W_OK | X_OK) == 0;
}

std::optional<std::filesystem::path> keep_backup(
    const std::filesystem::path& dir, std::string_view file, personality::ImageModel model,
    std::span<const std::uint8_t> image, const personality::ToneTable& tones, std::time_t when) {
  personality::Personality held{};
  personality::decode_image(model, image, tones, held);
  personality::set_field(held.main.file_name, file);
  const std::vector<std::uint8_t> decoded = personality::personality_file_bytes(held);

  const std::string stem = backup_stem(file, model, when);
  for (int number = 1; number <= kMostNames; ++number) {
    const std::string name = number == 1 ? stem : stem + "-" + std::to_string(number);
    const std::filesystem::path image_file = dir / (name + ".img");
    const std::filesystem::path personality_file = dir / (name + ".vhx");
    const NewFile image_made = files::create_new_file(image_file.c_str(), image);
    if (image_made == NewFile::taken) continue;
    if (image_made == NewFile::failed) return std::nullopt;
    const NewFile decoded_made = files::create_new_file(personality_file.c_str(), decoded);
    if (decoded_made == NewFile::created) return image_file;
    std::error_code error;
    std::filesystem::remove(image_file, error);
    if (decoded_made == NewFile::failed) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace radiolink
