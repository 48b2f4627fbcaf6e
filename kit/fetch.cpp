// Fetching objects from an open library: each description is copied and joined to what the
// program hands over (data area, function list, choice lists, form bindings).

#include <memory>
#include <new>

#include "kit/kit_state.h"
#include "kit/objects.h"
#include "platform/video_cells.h"

namespace kit {

namespace {

std::string where(const Library& library, int line, const std::string& object) {
  return library.file + ":" + std::to_string(line) + ": " + object + ": ";
}

Form* fetch_form(const char* name, DataArea data, const FunctionEntry* functions,
                 MemoryFile* memory_file, Library* library) {
  if (library == nullptr || name == nullptr) return fail("dl_fmget: no library");
  auto found = library->forms.find(std::string_view(name));
  if (found == library->forms.end()) return fail(library->file + ": no form \"" + name + "\"");
  const FormDef& def = found->second;
  const std::string object = "form \"" + def.panel.name + "\"";
  if (data.base == nullptr || data.type == nullptr || data.type->name == nullptr) {
    return fail(where(*library, def.panel.line, object) + "no data area given");
  }
  if (def.data_type != data.type->name) {
    return fail(where(*library, def.panel.line, object) + "edits \"" + def.data_type +
                "\", not \"" + data.type->name + "\"");
  }

  std::unique_ptr<Form> form(new (std::nothrow) Form);
  if (form == nullptr) return fail("dl_fmget: out of memory");
  form->def = def;
  form->base = static_cast<unsigned char*>(data.base);
  form->extent = def.panel.extent;
  // The items are the form's own from here on; its copy of the description keeps none.
  form->items = std::move(form->def.items);
  for (BoundItem& item : form->items) {
    const std::string item_object =
        object + ", " +
        (item.def.kind == ItemKind::button ? "button \"" + item.def.label
                                           : "field \"" + item.def.member) +
        "\"";
    const std::string item_where = where(*library, item.def.line, item_object);
    if (!item.def.list.empty() && memory_file == nullptr) {
      return fail(item_where + "list \"" + item.def.list +
                  "\" needs the text file, and none was given");
    }
    if (functions == nullptr && !(item.def.check.empty() && item.def.call.empty())) {
      return fail(item_where + "no function list given for its callback");
    }
    // What the load could not join (it was not given the data types, the text file or the
    // function list) is joined now.
    if (!bind_item(item, data.type, memory_file, functions, item_where)) return nullptr;
    form->extent.include(item.def.at.row, item.def.at.col);
    form->extent.include(item.def.at.row,
                         item.def.at.col + item.def.width - 1 + (def.panel.shadow ? 1 : 0));
  }
  for (const KeyBinding& binding : def.keys) {
    Callback callback = nullptr;
    if (functions != nullptr) {
      callback =
          binding.callback != nullptr ? binding.callback : find_callback(functions, binding.call);
    }
    if (callback == nullptr) {
      return fail(where(*library, binding.line, object) + "unknown callback \"" + binding.call +
                  "\"");
    }
    form->keys.push_back(BoundKey{binding, callback});
  }
  kit_state().last_error.clear();
  return form.release();
}

Menu* fetch_menu(const char* name, const FunctionEntry* functions, const FormBinding* forms,
                 Library* library) {
  if (library == nullptr || name == nullptr) return fail("dl_mnget: no library");
  auto found = library->menus.find(std::string_view(name));
  if (found == library->menus.end()) return fail(library->file + ": no menu \"" + name + "\"");
  const MenuDef& def = found->second;
  std::unique_ptr<Menu> menu(new (std::nothrow) Menu);
  if (menu == nullptr) return fail("dl_mnget: out of memory");
  menu->def = def;
  menu->library = library;
  for (const MenuEntryDef& entry_def : def.entries) {
    MenuEntry entry;
    entry.def = entry_def;
    const std::string object = "menu \"" + def.name + "\", entry \"" + entry_def.text + "\"";
    if (!entry_def.call.empty()) {
      entry.callback = find_callback(functions, entry_def.call);
      if (entry.callback == nullptr) {
        return fail(where(*library, entry_def.line, object) + "unknown callback \"" +
                    entry_def.call + "\"");
      }
    } else {
      const FormBinding* binding = forms;
      while (binding != nullptr && binding->form_name != nullptr &&
             entry_def.form != binding->form_name) {
        ++binding;
      }
      if (binding == nullptr || binding->form_name == nullptr) {
        return fail(where(*library, entry_def.line, object) + "form \"" + entry_def.form +
                    "\" has no entry in the form table");
      }
      entry.form = *binding;
    }
    menu->entries.push_back(std::move(entry));
  }
  kit_state().last_error.clear();
  return menu.release();
}

Window* fetch_window(const char* name, Library* library) {
  if (library == nullptr || name == nullptr) return fail("dl_wnget: no library");
  auto found = library->windows.find(std::string_view(name));
  if (found == library->windows.end()) return fail(library->file + ": no window \"" + name + "\"");
  Window* window = new (std::nothrow) Window;
  if (window == nullptr) return fail("dl_wnget: out of memory");
  window->def = found->second;
  kit_state().last_error.clear();
  return window;
}

}  // namespace

// Copying a description allocates; no exception may leave the kit.
Form* dl_fmget(const char* name, DataArea data, const FunctionEntry* functions,
               MemoryFile* memory_file, Library* library) noexcept {
  return without_exceptions(
      "dl_fmget", [&] { return fetch_form(name, data, functions, memory_file, library); });
}

Menu* dl_mnget(const char* name, int, const FunctionEntry* functions, const FormBinding* forms,
               Library* library) noexcept {
  return without_exceptions("dl_mnget",
                            [&] { return fetch_menu(name, functions, forms, library); });
}

Window* dl_wnget(const char* name, const FunctionEntry*, Library* library) noexcept {
  return without_exceptions("dl_wnget", [&] { return fetch_window(name, library); });
}

void fm_free(Form* form) {
  delete form;
}

void fm_free(Menu* menu) {
  delete menu;
}

void wn_free(Window* window) {
  delete window;
}

int sfm_nextitem(int code, Form* form) {
  if (form != nullptr) form->end_code = code;
  return code;
}

}  // namespace kit
