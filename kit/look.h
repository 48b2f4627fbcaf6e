#pragma once

#include <cstdint>

#include "kit/library.h"

namespace kit {

// The attributes a form's items and a menu's entries are drawn in. A monochrome screen shows an
// attribute only as normal, bright, underlined or reversed, so the library's colours would draw
// the current field like every other text and the hot letters like the rest of their entries.
// On such a screen the kit draws fields and buttons underlined, the current item reversed, menu
// entries normal and their hot letters bright.
struct FormLook {
  std::uint8_t field;
  std::uint8_t button;
  std::uint8_t current;
};

struct MenuLook {
  std::uint8_t entry;
  std::uint8_t current;
  std::uint8_t hot;
};

FormLook form_look(const FormDef& form);
MenuLook menu_look(const MenuDef& menu);

}  // namespace kit
