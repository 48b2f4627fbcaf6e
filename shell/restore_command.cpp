#include "shell/restore_command.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "kit/list_view.h"
#include "personality/differences.h"
#include "personality/model_names.h"
#include "personality/personality.h"
#include "personality/radio_model.h"
#include "personality/text_field.h"
#include "platform/shown_text.h"
#include "radiolink/backup.h"
#include "radiolink/backup_files.h"
#include "radiolink/programming_log.h"
#include "radiolink/programming_steps.h"
#include "radiolink/transfer_steps.h"
#include "screen/toolkit.h"
#include "shell/comparison.h"
#include "shell/setup_record.h"

namespace shell {
namespace {

using personality::Personality;
using personality::RadioModel;
using radiolink::BackupImage;
using radiolink::BackupState;
using radiolink::FolderState;

constexpr int kWindowWidth = 74;            // the list window's text columns

std::string image_path(std::string_view entry) {
  return std::string(radiolink::kBackupDir) + "/" + std::string(entry);
}

// Why the folder cannot be listed; "" when it can.
std::string folder_problem(FolderState folder) {
  switch (folder) {
    case FolderState::ok:
      return "";
    case FolderState::missing:
      return "ERROR: No backups: there is no folder backups/";
    case FolderState::link:
      return "ERROR: backups is a link: no backup is read through it";
    case FolderState::not_a_folder:
      return "ERROR: backups is not a folder";
    case FolderState::unreadable:
      return "ERROR: Cannot read the folder backups/";
  }
  return "ERROR: Cannot read the folder backups/";
}

// Why the image cannot be restored, as the list says it; "" when it can.
std::string image_problem(const BackupImage& image) {
  switch (image.state) {
    case BackupState::ok:
      return "";
    case BackupState::not_named:
      return "not a backup's name";
    case BackupState::link:
      return "a link: not read";
    case BackupState::not_a_file:
      return "not a file";
    case BackupState::unreadable:
      return "cannot be read";
    case BackupState::wrong_size: {
      const RadioModel& model = personality::radio_model(image.name->model);
      return std::to_string(image.length) + " bytes, an image of " + model.name + " has " +
             std::to_string(model.image_size);
    }
  }
  return "cannot be read";
}

void record(const BackupImage& image, std::string_view model, const std::string& backup,
            const char* result) {
  const std::string file = image_path(image.entry);
  radiolink::programming_log().add(
      radiolink::LogEntry{"restore", model, file, image.bytes, backup, result, 0});
}

std::string_view model_name_of(const BackupImage& image) {
  return image.name ? personality::radio_model(image.name->model).name : "";
}

// The image refused before anything was asked: said, and recorded.
void refuse(const BackupImage& image) {
  const std::string name = platform::shown_cells(image_path(image.entry));
  if (image.state == BackupState::wrong_size) {
    const RadioModel& model = personality::radio_model(image.name->model);
    radiolink::show_error("ERROR: " + name + "@holds " + std::to_string(image.length) +
                          " bytes; the image of a " + model.name + " radio is " +
                          std::to_string(model.image_size) + " bytes");
  } else {
    radiolink::show_error("ERROR: " + name + ": " + image_problem(image));
  }
  record(image, model_name_of(image), "", "failed");
}

// The working directory's personality file of that name, matched without regard to case, as the
// chooser matches "*.vhx".
std::optional<std::filesystem::path> personality_file_named(const std::string& name) {
  std::error_code error;
  std::filesystem::directory_iterator entries(".", error);
  if (error) return std::nullopt;
  const auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const std::string wanted = lower(name);
  for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    if (error) break;
    std::error_code type_error;
    if (!entries->is_regular_file(type_error)) continue;
    if (lower(entries->path().filename().string()) == wanted) return entries->path().filename();
  }
  return std::nullopt;
}

// What will come back, against the personality file of the backup's name, and Y/N.
bool restore_wanted(const BackupImage& image, const Personality& held, const RadioModel& model,
                    const personality::ToneTable& tones) {
  kit::ListView view;
  view.title = " Restore backup ";
  view.attribute = screen::kWindowAttr;
  view.help_topic = "restore_backup";
  view.answers = "YN";
  view.hint = "Y = Restore   N = Stop";
  view.most_width = kWindowWidth;
  const std::string& file = image.name->personality_file;
  view.lines.push_back("Into the " + std::string(model.name) +
                       " radio: " + platform::shown_cells(image_path(image.entry)));
  view.lines.push_back("what the radio held on " + radiolink::local_time_of(*image.name) +
                       " before " + platform::shown_cells(file) + " went in");
  view.lines.emplace_back();
  const std::optional<std::filesystem::path> on_disk = personality_file_named(file);
  if (!on_disk) {
    view.lines.push_back("There is no " + platform::shown_cells(file) + " in the working directory.");
  } else {
    Personality p{};
    personality::personality_load(p, on_disk->c_str(), personality::LoadPreparation::editor,
                                  the_setup().band_split);
    view.lines.push_back(platform::shown_cells(on_disk->string()) + " -> this backup:");
    // What the model does not store would show as a difference on every field; it is left out.
    const personality::ModelView radio = personality::model_view(model.image_model, p, tones);
    for (const std::string& line : compare_personalities(p, held, radio.not_stored).lines) {
      add_wrapped(view.lines, line, kWindowWidth);
    }
  }
  return kit::show_list(view) == 'Y';
}

void restore_image(const BackupImage& image, const radiolink::RadioSetup& setup) {
  if (image.state != BackupState::ok) {
    refuse(image);
    return;
  }
  const RadioModel& model = personality::radio_model(image.name->model);
  // The model question comes preset to the backup's model.
  personality::set_field(radiolink::link_choice().model, model.name);
  const RadioModel* chosen = radiolink::choose_model(setup.port_name, setup.port_shown);
  if (chosen == nullptr) {
    record(image, model.name, "", "abandoned");
    return;
  }
  // 'S' and 'S'+'W' images are of one size: only the model's own radio takes its image.
  if (chosen->image_model != model.image_model) {
    radiolink::show_error("ERROR: This backup is of " + personality::model_with_article(model) +
                          " radio, not of " + personality::model_with_article(*chosen) +
                          " radio");
    record(image, model.name, "", "failed");
    return;
  }
  Personality held{};
  personality::decode_image(model.image_model, image.bytes, *setup.tones, held);
  if (!restore_wanted(image, held, model, *setup.tones)) {
    record(image, model.name, "", "abandoned");
    return;
  }
  const radiolink::RestoreImage restore{image.bytes, image.name->personality_file,
                                        "Restore " + image.name->personality_file};
  radiolink::ProgrammingJob job{
      &held,       image_path(image.entry), &model, radiolink::port_choice_of(setup.port_name),
      setup.tones, setup.programming,       0};
  job.restore = &restore;
  radiolink::program_radio(job);
}

}  // namespace

int restore_backup(const radiolink::RadioSetup& setup) {
  if (!radiolink::tone_table_usable(setup)) return 0;
  const radiolink::BackupListing listing = radiolink::list_backups(radiolink::kBackupDir);
  if (listing.folder != FolderState::ok) {
    radiolink::show_error(folder_problem(listing.folder));
    return 0;
  }
  if (listing.images.empty()) {
    radiolink::show_error("ERROR: No backups in backups/");
    return 0;
  }
  std::size_t widest = 0;
  for (const BackupImage& image : listing.images) {
    widest = std::max(widest, platform::shown_cells(image.entry).size());
  }
  kit::ListView view;
  view.title = " Restore backup ";
  view.attribute = screen::kWindowAttr;
  view.help_topic = "restore_backup";
  view.hint = "\x18\x19 = Choose   ENTER = Restore   ESC = Exit";
  view.most_width = kWindowWidth;
  for (const BackupImage& image : listing.images) {
    std::string line = platform::shown_cells(image.entry);
    line.resize(widest + 2, ' ');
    if (image.state == BackupState::ok) {
      std::string model = personality::radio_model(image.name->model).name;
      model.resize(4, ' ');
      line += model + radiolink::local_time_of(*image.name);
    } else {
      line += image_problem(image);
    }
    view.lines.push_back(line);
  }
  std::size_t chosen = 0;
  view.cursor = &chosen;
  for (;;) {
    if (kit::show_list(view) != kit::kChosen) return 0;
    const BackupImage& image = listing.images[chosen];
    restore_image(image, setup);
    // One that cannot be restored has said why; the others are still offered.
    if (image.state == BackupState::ok) return 0;
  }
}

void restore_backup_file(std::string_view entry, const radiolink::RadioSetup& setup) {
  if (!radiolink::tone_table_usable(setup)) return;
  FolderState folder = FolderState::ok;
  const BackupImage image = radiolink::read_backup(radiolink::kBackupDir, entry, &folder);
  if (folder != FolderState::ok) {
    radiolink::show_error(folder_problem(folder));
    return;
  }
  restore_image(image, setup);
}

}  // namespace shell
