// The three option screens of the channel editor. Each edits one block of the personality in
// place; nothing is saved here: the block goes to the file with the rest of the personality when
// the editor ends with Done, and is dropped with it on Exit.

#include "editing/callbacks.h"
#include "editing/data_areas.h"
#include "kit/kit.h"
#include "kit/program_handles.h"
#include "personality/personality.h"

namespace editing {
namespace {

// Fetches the form with its block and no text file, runs it and frees it. The end code does not
// matter: whatever the form stored in the block stays there.
int run_option_form(const char* form_name, void* block, const kit::DataType& type) {
  kit::run_program_form(form_name, kit::DataArea{block, &type}, nullptr);
  return 1;
}

}  // namespace

int scan_option_scr(kit::CallContext&) {
  return run_option_form("scan_opt", &personality::the_personality().scan, kScanOptionsData);
}

int power_opt_scr(kit::CallContext&) {
  return run_option_form("power_opt", &personality::the_personality().power, kPowerOptionsData);
}

int veil_tone_scr(kit::CallContext&) {
  return run_option_form("vt_opt", &personality::the_personality().tones, kTonesData);
}

}  // namespace editing
