#include "radiolink/radio_commands.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstring>
#include <iterator>

#include "kit/member_table.h"
#include "kit/program_handles.h"
#include "personality/personality.h"
#include "personality/radio_image.h"
#include "personality/text_field.h"
#include "radiolink/backup.h"
#include "radiolink/clocked_transfer.h"
#include "radiolink/eeprom_transfer.h"
#include "radiolink/fleet_programming.h"
#include "radiolink/link_port.h"
#include "radiolink/programming_log.h"
#include "radiolink/programming_steps.h"
#include "radiolink/transfer_capture.h"
#include "radiolink/transfer_signal.h"
#include "radiolink/transfer_steps.h"
#include "screen/file_chooser.h"
#include "screen/toolkit.h"

namespace radiolink {
namespace {

using personality::RadioModel;

// What write_pers gives the channel editor back, after a transfer or none.
constexpr int kFormRedraw = 32013;
constexpr std::uint8_t kHelpLineAttr = 0x1E;

bool file_exists(const char* path) {
  struct stat info {};
  return ::stat(path, &info) == 0;
}

// One form of the program's library on one of the commands' data areas.
int run_form(const char* name, void* data, const kit::DataType& type,
             kit::MemoryFile* memory_file) {
  return kit::run_program_form(name, kit::DataArea{data, &type}, memory_file);
}

// Runs "mob_port" on the link choice. The model chosen, or nothing when the user abandoned the
// form or its letter names no model.
const RadioModel* ask_model(const RadioSetup& setup) {
  LinkChoice& choice = link_choice();
  if (choice.model[0] == '\0') personality::set_field(choice.model, "P");
  personality::set_field(choice.port_name,
                         setup.port_shown != nullptr ? setup.port_shown : setup.port_name);
  if (run_form("mob_port", &choice, link_choice_type(), kit::program_handles().text_file) ==
      kit::kAbandoned) {
    return nullptr;
  }
  return personality::radio_model_of(choice.model[0], choice.model[1]);
}

void mouse_off() {
  kit::mouse_hide();
  kit::mouse_shutdown();
}

void mouse_on() {
  kit::mouse_restart();
  kit::mouse_show();
}

// Loads the file to program into the program's personality. False, after a message, when the
// file has vanished since it was chosen (it would program the radio from an empty personality).
bool load_for_programming(const char* name) {
  personality::Personality& p = personality::the_personality();
  p.main = personality::PersonalityMain{};
  if (!file_exists(name)) {
    show_error("ERROR: Cannot open file");
    return false;
  }
  // A file of an old layout lacks the options; they come from the defaults of a new
  // personality, never from whatever personality memory held before.
  personality::personality_load(p, name, personality::LoadPreparation::editor, "");
  return true;
}

enum class Radios { one, fleet };

// The steps of programming `p` (the file `file` on disk, or the editor's unsaved edits of it)
// into the radio of the model chosen, or into radio after radio with the check made once.
void program_steps(const personality::Personality& p, const std::string& file,
                   const RadioModel& model, const RadioSetup& setup, Radios radios = Radios::one,
                   bool unsaved_edits = false) {
  ProgrammingJob job{
      &p, file, &model, port_choice_of(setup.port_name), setup.tones, setup.programming, 0};
  job.unsaved_edits = unsaved_edits;
  if (setup.programming.check &&
      !check_before_programming(model.image_model, p, *setup.tones, spoken_name(job))) {
    return;
  }
  if (radios == Radios::fleet) {
    program_fleet(job);
  } else {
    program_radio(job);
  }
}

// Programs the file `name` into the radio of the model the user chooses.
void program_chosen_file(const char* name, const RadioSetup& setup, Radios radios) {
  if (!load_for_programming(name)) return;
  const RadioModel* model = ask_model(setup);
  if (!model) return;
  program_steps(personality::the_personality(), name, *model, setup, radios);
}

// The file chooser's "*.vhx", then the programming of the file chosen.
void choose_and_program(const RadioSetup& setup, Radios radios) {
  if (!tone_table_usable(setup)) return;
  char name[96] = {};
  if (screen::choose_file("*.vhx", name, sizeof name) == screen::kChooseChosen) {
    program_chosen_file(name, setup, radios);
  }
}

constexpr kit::Member kLinkChoiceMembers[] = {
    KIT_MEMBER(LinkChoice, model, text),
    KIT_MEMBER(LinkChoice, port_name, display),
};
constexpr kit::Member kReadFileNameMembers[] = {
    // Only the first 9 bytes are the name the user types; ".vhx" goes behind it.
    kit::first_bytes(KIT_MEMBER(ReadFileName, name, text), 9),
};
constexpr kit::Member kOverwriteAnswerMembers[] = {
    KIT_MEMBER(OverwriteAnswer, answer, text),
};

}  // namespace

bool tone_table_usable(const RadioSetup& setup) {
  if (setup.tones == nullptr || !setup.tones->too_large()) return true;
  show_error("ERROR: VARNHOLT.COD is too large");
  return false;
}

int port_choice_of(const char* port_name) {
  for (const PortAddresses& row : kPortAddresses) {
    if (std::strcmp(port_name, row.name) == 0) return row.choice;
  }
  return 1;
}

LinkChoice& link_choice() {
  static LinkChoice choice{};
  return choice;
}

std::uint8_t& yes_no_answer() {
  static std::uint8_t answer = 0;
  return answer;
}

const kit::DataType& link_choice_type() {
  static const kit::DataType type = kit::data_type("link_choice", kLinkChoiceMembers);
  return type;
}

const kit::DataType& read_file_name_type() {
  static const kit::DataType type = kit::data_type("read_file_name", kReadFileNameMembers);
  return type;
}

const kit::DataType& overwrite_answer_type() {
  static const kit::DataType type = kit::data_type("overwrite_answer", kOverwriteAnswerMembers);
  return type;
}

const RadioModel* choose_model(const char* port_name, const char* port_shown) {
  const personality::ToneTable* no_tones = nullptr;
  RadioSetup setup{port_name, no_tones};
  setup.port_shown = port_shown;
  return ask_model(setup);
}

int read_file(const RadioSetup& setup) {
  if (!tone_table_usable(setup)) return -1;
  personality::Personality& p = personality::the_personality();
  p = personality::Personality{};
  ReadFileName entry{};
  OverwriteAnswer answer{};

  if (run_form("get_read_file", &entry, read_file_name_type(), nullptr) == kit::kAbandoned) {
    return -1;
  }
  // An empty name would read the radio into a file called ".vhx": nothing is started.
  if (entry.name[0] == '\0') return -1;
  std::strncat(entry.name, ".vhx", sizeof entry.name - std::strlen(entry.name) - 1);

  if (file_exists(entry.name)) {
    yes_no_answer() = 0;
    if (run_form("yes_or_no", &answer, overwrite_answer_type(), nullptr) == kit::kAbandoned ||
        yes_no_answer() == 0) {
      return -1;
    }
  }

  const RadioModel* model = ask_model(setup);
  if (!model) return -1;

  mouse_off();
  TransferCapture lines(setup.programming.capture, *model, entry.name, "read");
  TransferOptions options;
  options.title = entry.name;
  options.recorder = lines.recorder();
  const TransferReport report = read_radio_image(*model, port_choice_of(setup.port_name), options);
  const std::string capture = lines.write_for_record();
  const char* result = result_word(report.end);
  if (report.end == TransferEnd::done &&
      personality::decode_read_image(model->image_model, entry.name, *setup.tones, p) == 0) {
    show_error("ERROR: Cannot write file");
    result = "failed";  // the radio was read, but no file holds it
  }
  programming_log().add(
      LogEntry{"read", model->name, entry.name, report.image, "", result, 0, false, capture});
  end_if_signalled();
  mouse_on();
  return -1;
}

int write_radio(const RadioSetup& setup) {
  choose_and_program(setup, Radios::one);
  return 0;
}

void program_file(const char* name, const RadioSetup& setup) {
  program_chosen_file(name, setup, Radios::one);
}

int fleet_programming(const RadioSetup& setup) {
  choose_and_program(setup, Radios::fleet);
  return 0;
}

int write_pers(const RadioSetup& setup, const EditedFile& edited) {
  if (!tone_table_usable(setup)) return kFormRedraw;
  bool unsaved = edited.unsaved;
  if (unsaved) {
    // What the radio gets should be what the file holds; the technician may still say no.
    switch (ask_yes_no("Save " + edited.path + " first? (Y/N)", "save_first")) {
      case Answer::yes:
        if (!edited.save || !edited.save()) return kFormRedraw;  // said; nothing is sent
        unsaved = false;
        break;
      case Answer::no:
        break;
      case Answer::stop:
        return kFormRedraw;
    }
  }
  const RadioModel* model = ask_model(setup);
  if (!model) return kFormRedraw;

  mouse_off();
  // The file's name on disk, never the name stored in it: a copied file keeps the old one.
  program_steps(personality::the_personality(), edited.path, *model, setup, Radios::one, unsaved);
  mouse_on();
  if (radio_clocked(*model)) screen::put_text(kEditorHelpLine, kHelpLineAttr, 24, 0);
  return kFormRedraw;
}

}  // namespace radiolink
