#include "shell/data_types.h"

#include "editing/callbacks.h"
#include "editing/channel_editor.h"
#include "editing/data_areas.h"
#include "radiolink/radio_commands.h"
#include "shell/compare_screen.h"
#include "shell/file_commands.h"
#include "shell/settings_form.h"
#include "shell/setup_members.h"

namespace shell {

const kit::DataType* const* program_data_types() {
  static const kit::DataType* const types[] = {
      &setup_record_type(),
      &settings_area_type(),
      &new_file_name_type(),
      &compare_with_type(),
      &radiolink::link_choice_type(),
      &radiolink::read_file_name_type(),
      &radiolink::overwrite_answer_type(),
      &editing::kPersonalityData,
      &editing::kScanOptionsData,
      &editing::kPowerOptionsData,
      &editing::kTonesData,
      &editing::discard_question_type(),
      &editing::import_from_type(),
      nullptr,
  };
  return types;
}

}  // namespace shell
