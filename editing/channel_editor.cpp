#include "editing/channel_editor.h"

#include "editing/callbacks.h"
#include "editing/data_areas.h"
#include "kit/kit.h"
#include "kit/program_handles.h"
#include "personality/personality.h"
#include "screen/toolkit.h"

namespace editing {
namespace {

constexpr int kHelpRow = 24;
constexpr std::uint8_t kHelpLineAttr = 30;  // yellow on blue

}  // namespace

void edit_personality(const char* path, const char* setup_band_split) {
  personality::Personality& p = personality::the_personality();
  // Every edit starts again from the defaults; a file read over them keeps the defaults for
  // whatever an older layout lacks, and brings its own band split for the frequency rules.
  personality::personality_load(p, path, personality::LoadPreparation::editor, setup_band_split);

  const kit::ProgramHandles& handles = kit::program_handles();
  kit::Form* form = kit::dl_fmget("scan_edit", kit::DataArea{&p.main, &kPersonalityData},
                                  handles.function_list, handles.text_file, handles.form_library);
  if (form == nullptr) {
    screen::message_box("ERROR: Cannot open program window", screen::kErrorAttr, true);
  } else {
    screen::put_text(kEditorHelpLine, kHelpLineAttr, kHelpRow, 0);
    const int end_code = kit::fm_proc(0, form);
    kit::fm_free(form);
    // Only Done writes; any other end leaves the file on disk as it was.
    if (end_code == kit::kAccepted && !personality::personality_save(p, path))
      screen::message_box("ERROR: Cannot write file", screen::kErrorAttr, true);
  }
  screen::clear_rect(kHelpRow, 0, kHelpRow, 79, screen::kShadowAttr);
}

int save_data(kit::CallContext& call) {
  return kit::sfm_nextitem(kit::kAccepted, call.form);
}

int cancel_data(kit::CallContext& call) {
  return kit::sfm_nextitem(kit::kAbandoned, call.form);
}

}  // namespace editing
