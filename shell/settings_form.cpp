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
    KIT_MEMBER(SettingsArea, adapter_serial, text),
    KIT_MEMBER(SettingsArea, adapter_interface, text),
};

std::string without_trailing_blanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

SettingsArea settings_area_of(const Settings& settings) {
  SettingsArea area{};
  area.check = settings.check ? 1 : 0;
  personality::set_field(area.backup, word_of(settings.backup));
  personality::set_field(area.verify, word_of(settings.verify));
  personality::set_field(area.queue, settings.queue);
  personality::set_field(area.adapter_serial, settings.adapter_serial);
  personality::set_field(area.adapter_interface, std::string(1, settings.adapter_interface));
  return area;
}

Settings settings_of(const SettingsArea& area) {
  Settings settings;
  settings.check = area.check != 0;
  settings.backup = policy_of(personality::field_text(area.backup)).value_or(StepPolicy::ask);
  settings.verify = policy_of(personality::field_text(area.verify)).value_or(StepPolicy::ask);
  // Trailing blanks of the queue and serial fields are not part of the names.
  settings.queue = without_trailing_blanks(personality::field_text(area.queue));
  settings.adapter_serial = without_trailing_blanks(personality::field_text(area.adapter_serial));
  const char letter = area.adapter_interface[0];
  settings.adapter_interface = letter >= 'A' && letter <= 'D' ? letter : 'A';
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
  use_port_settings(the_settings());
  if (!settings_write(the_settings())) {
    screen::message_box("ERROR: Cannot write varnholt.toml", screen::kErrorAttr, true);
  }
  return 1;
}

}  // namespace shell
