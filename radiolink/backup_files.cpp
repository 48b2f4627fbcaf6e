#include "radiolink/backup_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "files/read_file.h"
#include "personality/radio_model.h"

namespace radiolink {
namespace {

using personality::ImageModel;

constexpr std::string_view kImageEnd = ".img";

bool all_digits(std::string_view text, std::size_t count) {
  return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) != 0;
         });
}

// Cuts the last "-PART" off `text`: PART, or nothing when there is no '-'.
std::optional<std::string_view> cut_last_part(std::string_view& text) {
  const std::size_t dash = text.rfind('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view part = text.substr(dash + 1);
  text = text.substr(0, dash);
  return part;
}

// The descriptor of the folder, opened without following a link; the state when it is not one.
int open_folder(const std::filesystem::path& dir, FolderState& state) {
  struct stat info {};
  if (::lstat(dir.c_str(), &info) != 0) {
    state = errno == ENOENT ? FolderState::missing : FolderState::unreadable;
    return -1;
  }
  if (S_ISLNK(info.st_mode)) {
    state = FolderState::link;
    return -1;
  }
  // A named pipe in its place is never opened.
  if (!S_ISDIR(info.st_mode)) {
    state = FolderState::not_a_folder;
    return -1;
  }
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  state = fd < 0 ? FolderState::unreadable : FolderState::ok;
  return fd;
}

// Reads the entry of the open folder as a regular file of at most one image (and a byte more,
// to tell a longer file).
BackupImage read_entry(int folder, std::string_view entry) {
  BackupImage image;
  image.entry = std::string(entry);
  image.name = backup_name_of(entry);
  if (entry.find('/') != std::string_view::npos || entry == "." || entry == "..") {
    return image;  // unreadable
  }
  struct stat info {};
  if (::fstatat(folder, image.entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return image;
  if (S_ISLNK(info.st_mode)) {
    image.state = BackupState::link;
    return image;
  }
  if (!S_ISREG(info.st_mode)) {
    image.state = BackupState::not_a_file;
    return image;
  }
  const files::ReadableFile file(image.entry.c_str(), files::Links::refuse, folder);
  // What was checked above may have been swapped since: the open file itself decides.
  if (file.not_regular()) {
    image.state = BackupState::not_a_file;
    return image;
  }
  if (!file.is_open()) return image;  // unreadable
  image.length = file.length();
  const std::optional<std::string> read = file.read(personality::kMaxImageSize + 1);
  if (!read) return image;  // unreadable
  std::vector<std::uint8_t> bytes(read->begin(), read->end());
  if (!image.name) {
    image.state = BackupState::not_named;
    return image;
  }
  if (bytes.size() != personality::radio_model(image.name->model).image_size ||
      image.length != bytes.size()) {
    image.state = BackupState::wrong_size;
    return image;
  }
  image.state = BackupState::ok;
  image.bytes = std::move(bytes);
  return image;
}

// Newest first; two of the same second by their number, the later one first; names that tell
// no time last, in byte order.
bool newer(const BackupImage& a, const BackupImage& b) {
  if (a.name.has_value() != b.name.has_value()) return a.name.has_value();
  if (a.name && b.name) {
    if (a.name->stamp != b.name->stamp) return a.name->stamp > b.name->stamp;
    if (a.name->number != b.name->number) return a.name->number > b.name->number;
  }
  return a.entry < b.entry;
}

}  // namespace

std::optional<BackupName> backup_name_of(std::string_view entry) {
  if (entry.size() <= kImageEnd.size() || !entry.ends_with(kImageEnd)) return std::nullopt;
  std::string_view rest = entry.substr(0, entry.size() - kImageEnd.size());
  BackupName name;
  std::optional<std::string_view> part = cut_last_part(rest);
  // A taken name's -2 ... -99 stands after the time.
  if (part && !part->empty() && part->size() <= 2 && all_digits(*part, part->size())) {
    name.number = std::stoi(std::string(*part));
    if (name.number < 2) return std::nullopt;
    part = cut_last_part(rest);
  }
  if (!part || !all_digits(*part, 6)) return std::nullopt;
  const std::string_view time = *part;
  const std::optional<std::string_view> date = cut_last_part(rest);
  if (!date || !all_digits(*date, 8)) return std::nullopt;
  const std::optional<std::string_view> model = cut_last_part(rest);
  if (!model || rest.empty()) return std::nullopt;
  const personality::RadioModel* row = nullptr;
  for (const personality::RadioModel& candidate : personality::kRadioModels) {
    if (*model == candidate.name) row = &candidate;
  }
  if (row == nullptr) return std::nullopt;
  name.model = row->image_model;
  name.stamp = std::string(*date) + "-" + std::string(time);
  name.personality_file = std::string(rest) + ".vhx";
  return name;
}

std::string local_time_of(const BackupName& name) {
  const std::string& s = name.stamp;  // YYYYMMDD-HHMMSS
  return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) + " " + s.substr(9, 2) + ":" +
         s.substr(11, 2) + ":" + s.substr(13, 2);
}

BackupListing list_backups(const std::filesystem::path& dir) {
  BackupListing listing;
  const int folder = open_folder(dir, listing.folder);
  if (folder < 0) return listing;
  const int listed = ::dup(folder);
  DIR* entries = listed < 0 ? nullptr : ::fdopendir(listed);
  if (entries == nullptr) {
    if (listed >= 0) ::close(listed);
    ::close(folder);
    listing.folder = FolderState::unreadable;
    return listing;
  }
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (name.size() > kImageEnd.size() && name.ends_with(kImageEnd)) {
      listing.images.push_back(read_entry(folder, name));
    }
  }
  ::closedir(entries);
  ::close(folder);
  std::sort(listing.images.begin(), listing.images.end(), newer);
  return listing;
}

BackupImage read_backup(const std::filesystem::path& dir, std::string_view entry,
                        FolderState* folder_state) {
  FolderState state = FolderState::ok;
  const int folder = open_folder(dir, state);
  if (folder_state != nullptr) *folder_state = state;
  if (folder < 0) {
    BackupImage image;
    image.entry = std::string(entry);
    image.name = backup_name_of(entry);
    return image;
  }
  BackupImage image = read_entry(folder, entry);
  ::close(folder);
  return image;
}

}  // namespace radiolink
