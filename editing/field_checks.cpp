// The validators as the forms kit calls them: the field's text comes with the call.

#include "editing/callbacks.h"

namespace editing {
namespace {

const char* text_of(const kit::CallContext& call) {
  return call.text ? call.text : "";
}

}  // namespace

int name_validate(kit::CallContext& call) {
  return name_validate(text_of(call));
}
int scan_wait_val(kit::CallContext& call) {
  return scan_wait_val(text_of(call));
}
int scan_delay_val(kit::CallContext& call) {
  return scan_delay_val(text_of(call));
}
int look_back_val(kit::CallContext& call) {
  return look_back_val(text_of(call));
}
int ps_delay_val(kit::CallContext& call) {
  return ps_delay_val(text_of(call));
}
int ps_on_val(kit::CallContext& call) {
  return ps_on_val(text_of(call));
}
int ps_off_val(kit::CallContext& call) {
  return ps_off_val(text_of(call));
}
int tone_val(kit::CallContext& call) {
  return tone_val(text_of(call));
}
int tx_validate(kit::CallContext& call) {
  return tx_validate(text_of(call));
}
int rx_validate(kit::CallContext& call) {
  return rx_validate(text_of(call));
}

}  // namespace editing
