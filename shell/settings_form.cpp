#include "shell/settings_form.h"

#include <cstddef>
#include <string>

#include "kit/member_table.h"
#include "kit/program_handles.h"
#include "personality/text_field.h"
#include "screen/toolkit.h"

namespace shell {
namespace {

constexpr kit::Member kSettingsMembers[] = {
    KIT_MEMBER(SettingsArea, check, flag),
    KIT_MEMBER(SettingsArea, backup, text),
    KIT_MEMBER(SettingsArea, verify, text),
    KIT_MEMBER(SettingsArea, queue, text),
};

}  // namespace

SettingsArea settings_area_of(const Settings& settings) {
  SettingsArea area{};
  area.check = settings.check ? 1 : 0;
  personality::set_field(area.backup, word_of(settings.backup));
  personality::set_field(area.verify, word_of(settings.verify));
  personality::set_field(area.queue, settings.queue);
  return area;
}

Settings settings_of(const SettingsArea& area) {
  Settings settings;
  settings.check = area.check != 0;
  settings.backup = policy_of(personality::field_text(area.backup)).value_or(StepPolicy::ask);
  settings.verify = policy_of(personality::field_text(area.verify)).value_or(StepPolicy::ask);
  settings.queue = personality::field_text(area.queue);
  // Trailing blanks of the queue field are not part of the name.
  while (!settings.queue.empty() && settings.queue.back() == ' ') settings.queue.pop_back();
  return settings;
}

const kit::DataType& settings_area_type() {
  static const kit::DataType type = kit::data_type("settings", kSettingsMembers);
  return type;
}

int settings_done(kit::CallContext& context) {
  return kit::sfm_nextitem(kit::kAccepted, context.form);
}

int programming_settings(kit::CallContext&) {
  SettingsArea area = settings_area_of(the_settings());
  if (kit::run_program_form("settings", kit::DataArea{&area, &settings_area_type()},
                            kit::program_handles().text_file) != kit::kAccepted) {
    return 1;
  }
  // [diagnostics] capture has no field in the form: it stays as varnholt.toml has it.
  const bool capture = the_settings().capture;
  the_settings() = settings_of(area);
  the_settings().capture = capture;
  if (!settings_write(the_settings())) {
    screen::message_box("ERROR: Cannot write varnholt.toml", screen::kErrorAttr, true);
  }
  return 1;
}

}  // namespace shell
