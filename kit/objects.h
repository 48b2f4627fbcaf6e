#pragma once

#include <vector>

#include "kit/kit.h"
#include "kit/library.h"
#include "kit/members.h"
#include "kit/text_edit.h"

namespace kit {

// A key binding joined to its callback.
struct BoundKey {
  KeyBinding binding;
  Callback callback = nullptr;
};

// A form fetched from the library: its description (copied, so the form stands alone), its
// fields joined to the data area, and the state of a run.
struct Form {
  FormDef def;  // its items moved to `items`
  std::vector<BoundItem> items;
  std::vector<BoundKey> keys;
  unsigned char* base = nullptr;  // the data area
  Extent extent;                  // every cell the form draws, shadow included

  // While fm_proc runs.
  int current = -1;
  TextEdit edit;
  int end_code = 0;  // set by sfm_nextitem
};

struct MenuEntry {
  MenuEntryDef def;
  Callback callback = nullptr;
  FormBinding form{};  // the entry's form, when it opens one
};

struct Menu {
  MenuDef def;
  std::vector<MenuEntry> entries;
  Library* library = nullptr;
};

struct Window {
  WindowDef def;
};

}  // namespace kit
