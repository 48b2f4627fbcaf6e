#include "shell/shell_callbacks.h"

#include "kit/program_handles.h"
#include "radiolink/radio_commands.h"
#include "screen/toolkit.h"
#include "shell/setup_record.h"

namespace shell {

int ACCEPT(kit::CallContext&) {
  return 1;
}

int CANCEL(kit::CallContext&) {
  return 1;
}

int affirmative(kit::CallContext&) {
  radiolink::yes_no_answer() = 1;
  return kit::kAccepted;
}

int negative(kit::CallContext&) {
  radiolink::yes_no_answer() = 0;
  return kit::kAbandoned;
}

int display_version(kit::CallContext&) {
  kit::ProgramHandles& handles = kit::program_handles();
  kit::mouse_hide();
  if (kit::Window* window = kit::dl_wnget("version", handles.function_list, handles.form_library)) {
    kit::wn_proc(window);
    kit::wn_free(window);
  }
  kit::mouse_show();
  return 0;
}

int exit_program(kit::CallContext&) {
  kit::mouse_hide();
  return kit::kEndMenu;
}

// Done writes the setup at once (and the end of the run writes it again), so that no way of
// ending the program loses what was chosen.
int save_setup(kit::CallContext& context) {
  if (!setup_write(the_setup()))
    screen::message_box("ERROR: Cannot write file", screen::kErrorAttr, true);
  return kit::sfm_nextitem(kit::kAccepted, context.form);
}

int exit_setup(kit::CallContext& context) {
  return kit::sfm_nextitem(kit::kAbandoned, context.form);
}

}  // namespace shell
