#include "editing/channel_editor.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "editing/callbacks.h"
#include "editing/data_areas.h"
#include "editing/edit_session.h"
#include "kit/kit.h"
#include "kit/member_table.h"
#include "kit/program_handles.h"
#include "personality/personality.h"
#include "screen/toolkit.h"

namespace editing {
namespace {

constexpr int kHelpRow = 24;
constexpr std::uint8_t kHelpLineAttr = 30;  // yellow on blue

// The area of the form "discard_changes": its question, centred on the line.
struct DiscardQuestion {
  char question[49];
};

constexpr kit::Member kDiscardQuestionMembers[] = {
    KIT_MEMBER(DiscardQuestion, question, display),
};

// The editor's file has changes: the personality differs from the one loaded, or the current
// field holds typing not yet stored.
bool has_changes(const EditSession& session) {
  const personality::Personality& p = personality::the_personality();
  return std::memcmp(&p, &session.as_loaded, sizeof p) != 0 || kit::fm_edit_pending(session.form);
}

// "Discard the changes to NAME.vhx (Y/N)?": true on Y.
bool discard_confirmed(const char* path) {
  DiscardQuestion area{};
  const std::string question = std::string("Discard the changes to ") + path + " (Y/N)?";
  const std::size_t room = sizeof area.question - 1;
  const std::size_t indent = question.size() < room ? (room - question.size()) / 2 : 0;
  std::string centred = std::string(indent, ' ') + question;
  centred.resize(std::min(centred.size(), room));
  std::memcpy(area.question, centred.data(), centred.size());
  return kit::run_program_form("discard_changes", kit::DataArea{&area, &discard_question_type()},
                               nullptr) == kit::kAccepted;
}

}  // namespace

EditSession& edit_session() {
  static EditSession session;
  return session;
}

const char* edited_path() {
  const EditSession& session = edit_session();
  return session.path != nullptr ? session.path : "";
}

bool edit_has_changes() {
  const EditSession& session = edit_session();
  return session.form != nullptr && has_changes(session);
}

bool save_edit() {
  EditSession& session = edit_session();
  if (session.path == nullptr) return false;
  const personality::Personality& p = personality::the_personality();
  if (!personality::personality_save(p, session.path)) {
    screen::message_box("ERROR: Cannot write file", screen::kErrorAttr, true);
    return false;
  }
  session.as_loaded = p;  // the file holds it now: Exit has nothing to discard
  return true;
}

const kit::DataType& discard_question_type() {
  static const kit::DataType type = kit::data_type("discard_question", kDiscardQuestionMembers);
  return type;
}

void edit_personality(const char* path, const char* setup_band_split) {
  personality::Personality& p = personality::the_personality();
  // Every edit starts again from the defaults; a file read over them keeps the defaults for
  // whatever an older layout lacks, and brings its own band split for the frequency rules.
  personality::personality_load(p, path, personality::LoadPreparation::editor, setup_band_split);

  const kit::ProgramHandles& handles = kit::program_handles();
  kit::Form* form = kit::dl_fmget("scan_edit", kit::DataArea{&p.main, &kPersonalityData},
                                  handles.function_list, handles.text_file, handles.form_library);
  bool saved = false;
  if (form == nullptr) {
    screen::message_box("ERROR: Cannot open program window", screen::kErrorAttr, true);
  } else {
    EditSession& session = edit_session();
    session.form = form;
    session.path = path;
    session.as_loaded = p;
    screen::put_text(kEditorHelpLine, kHelpLineAttr, kHelpRow, 0);
    const int end_code = kit::fm_proc(0, form);
    kit::fm_free(form);
    session.form = nullptr;
    session.path = nullptr;
    // Only Done writes; any other end leaves the file on disk as it was.
    if (end_code == kit::kAccepted) {
      saved = personality::personality_save(p, path);
      if (!saved) screen::message_box("ERROR: Cannot write file", screen::kErrorAttr, true);
    }
  }
  screen::clear_rect(kHelpRow, 0, kHelpRow, 79, screen::kShadowAttr);
  if (saved) kit::show_notice((std::string(path) + " saved").c_str());
}

int save_data(kit::CallContext& call) {
  return kit::sfm_nextitem(kit::kAccepted, call.form);
}

// Exit (Esc): the editor's form with changes asks first; N goes back to the field. Every other
// form (the option screens) ends at once.
int cancel_data(kit::CallContext& call) {
  const EditSession& session = edit_session();
  const bool editor = call.form != nullptr && call.form == session.form;
  if (editor && has_changes(session) && !discard_confirmed(session.path)) return 0;
  return kit::sfm_nextitem(kit::kAbandoned, call.form);
}

}  // namespace editing
