#include "kit/look.h"

#include "platform/console.h"

namespace kit {
namespace {

// Monochrome attributes: grey on black, bright, underlined (blue on a colour screen) and
// black on grey.
constexpr std::uint8_t kMonoNormal = 0x07;
constexpr std::uint8_t kMonoBright = 0x0F;
constexpr std::uint8_t kMonoUnderline = 0x01;
constexpr std::uint8_t kMonoReverse = 0x70;

bool monochrome() {
  return platform::console().video_mode() == platform::kMonochromeTextMode;
}

}  // namespace

FormLook form_look(const FormDef& form) {
  if (monochrome()) return FormLook{kMonoUnderline, kMonoUnderline, kMonoReverse};
  return FormLook{form.field_attribute, form.button_attribute, form.current_attribute};
}

MenuLook menu_look(const MenuDef& menu) {
  if (monochrome()) return MenuLook{kMonoNormal, kMonoReverse, kMonoBright};
  return MenuLook{menu.attribute, menu.current_attribute, menu.hot_attribute};
}

}  // namespace kit
