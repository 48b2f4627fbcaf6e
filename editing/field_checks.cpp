#include "editing/field_checks.h"

#include <string_view>

namespace editing {
namespace {

using personality::FieldCheck;

struct CheckBinding {
  FieldCheck check;
  const char* form_check;  // the validator's name in the function list: "scan_wait_val"
};

// The power save form's rules follow the fields' widths and defaults: the on time (3
// characters, default 50) takes the 50 to 200 msec rule, the off time the 100 to 3200 msec one.
// A rule the forms call under two names (the transmit and the receive frequency) has a row for
// each.
// clang-format off
constexpr CheckBinding kBindings[] = {
    {FieldCheck::label,       "name_validate"},
    {FieldCheck::frequency,   "tx_validate"},
    {FieldCheck::frequency,   "rx_validate"},
    {FieldCheck::tone,        "tone_val"},
    {FieldCheck::scan_wait,   "scan_wait_val"},
    {FieldCheck::look_back,   "look_back_val"},
    {FieldCheck::scan_speed,  "scan_delay_val"},
    {FieldCheck::rx_on_time,  "ps_off_val"},
    {FieldCheck::rx_off_time, "ps_on_val"},
    {FieldCheck::ps_delay,    "ps_delay_val"},
};
// clang-format on
}  // namespace

bool carries(FieldCheck check, const char* form_check) {
  const std::string_view name(form_check);
  if (check == FieldCheck::none) return name.empty();
  for (const CheckBinding& binding : kBindings) {
    if (binding.check == check && name == binding.form_check) return true;
  }
  return false;
}

}  // namespace editing
