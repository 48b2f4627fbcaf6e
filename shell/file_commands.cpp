#include "shell/file_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "editing/channel_editor.h"
#include "kit/member_table.h"
#include "kit/program_handles.h"
#include "screen/file_chooser.h"
#include "screen/toolkit.h"
#include "shell/setup_record.h"

namespace shell {
namespace {

constexpr char kPattern[] = "*.vhx";

// An 8.3 name and its NUL.
constexpr std::size_t kPathSize = 13;

constexpr kit::Member kNewFileNameMembers[] = {
    kit::first_bytes(KIT_MEMBER(NewFileName, name, text), 9),
};

}  // namespace

const kit::DataType& new_file_name_type() {
  static const kit::DataType type = kit::data_type("file_name", kNewFileNameMembers);
  return type;
}

int open_filename() {
  char path[kPathSize] = {};
  if (screen::choose_file(kPattern, path, sizeof path) == screen::kChooseChosen) {
    editing::edit_personality(path, the_setup().band_split);
  }
  return 0;
}

int delete_filename() {
  char path[kPathSize] = {};
  if (screen::choose_file(kPattern, path, sizeof path) == screen::kChooseChosen) {
    // The bottom line says what the delete did, until the next key.
    const DeleteOutcome outcome = move_to_deleted(path);
    const std::string notice = outcome.moved ? std::string(path) + " moved to deleted/"
                                             : std::string(path) + " kept: " + outcome.why_kept;
    kit::show_notice(notice.c_str());
  }
  return 0;
}

namespace {

DeleteOutcome kept(std::string why) {
  return DeleteOutcome{false, std::move(why)};
}

std::string in_folder(const char* what) {
  return std::string(kDeletedFolder) + "/" + what;
}

// Why a move into the folder failed, in the screen's words.
std::string move_failure(int error, int folder, const char* name) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      if (::faccessat(folder, ".", W_OK, AT_EACCESS) != 0) return in_folder(" cannot be written");
      return "the working folder cannot be written";
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST:
      return in_folder(name) + " is a folder";
    case EXDEV:
      return in_folder(" is on another disk");
    case ENOENT:
      return "the file is gone";
    default:
      return std::strerror(error);
  }
}

}  // namespace

DeleteOutcome move_to_deleted(const char* name) {
  if (name == nullptr || *name == '\0' || std::strchr(name, '/') != nullptr) {
    return kept("not a file of the working folder");
  }
  if (::mkdir(kDeletedFolder, 0777) != 0 && errno != EEXIST) {
    return kept(in_folder(" cannot be made (") + std::strerror(errno) + ")");
  }
  struct stat info {};
  if (::lstat(kDeletedFolder, &info) != 0) return kept(std::strerror(errno));
  if (S_ISLNK(info.st_mode)) return kept(in_folder(" is a link"));
  if (!S_ISDIR(info.st_mode)) return kept(in_folder(" is not a folder"));
  // The folder itself, never one that a link planted at its name since leads to.
  const int folder = ::open(kDeletedFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) {
    if (errno == ELOOP || errno == ENOTDIR) return kept(in_folder(" is not a folder"));
    return kept(in_folder(" cannot be written"));
  }
  DeleteOutcome outcome{true, {}};
  if (::renameat(AT_FDCWD, name, folder, name) != 0) {
    outcome = kept(move_failure(errno, folder, name));
  }
  ::close(folder);
  return outcome;
}

int new_filename() {
  NewFileName entry{};
  const int code = kit::run_program_form("filename", kit::DataArea{&entry, &new_file_name_type()},
                                         kit::program_handles().text_file);
  if (code == kit::kAbandoned || entry.name[0] == '\0') return 0;
  entry.name[8] = '\0';
  std::strcat(entry.name, ".vhx");
  editing::edit_personality(entry.name, the_setup().band_split);
  return 0;
}

const char* file_name_refusal(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    const char c = *p;
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!allowed) return "ERROR: Invalid characters in filename";
  }
  return nullptr;
}

int validate_file(const char* text) {
  const char* refusal = file_name_refusal(text);
  if (refusal == nullptr) return 1;
  screen::message_box(refusal, screen::kErrorAttr, true);
  return 0;
}

}  // namespace shell
