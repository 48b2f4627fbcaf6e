#pragma once

// The kit started as the program starts it: the help file, the text file and the form library
// loaded into the program handles with a function list, for calling the editor, a command or a
// form without the main menu. Everything is given back when the object goes.

#include <string>

#include "kit/kit.h"
#include "kit/program_handles.h"

namespace test_support {

// Where the start-up reads varnholt.hlp, varnholt.txt and varnholt.vvd, the function list the
// forms call, and what the library is checked against beside the text and help files when it is
// loaded (null: checked when an object is fetched).
struct KitResources {
  std::string (*path_of)(const char* name);
  const kit::FunctionEntry* functions;
  const kit::FunctionEntry* checked_functions;
  const kit::DataType* const* checked_types;
};

class ProgramKit {
 public:
  explicit ProgramKit(const KitResources& resources) {
    kit::vv_init();
    kit::ProgramHandles& handles = kit::program_handles();
    handles.function_list = resources.functions;
    int lines = 0;
    int width = 0;
    const std::string help = resources.path_of("varnholt.hlp");
    if (kit::mf_size(help.c_str(), &lines, &width))
      handles.help_file = kit::help_mf(help.c_str(), lines);
    const std::string text = resources.path_of("varnholt.txt");
    if (kit::mf_size(text.c_str(), &lines, &width)) {
      handles.text_file = kit::mf_def(lines, width);
      if (handles.text_file != nullptr) kit::mf_rd(text.c_str(), handles.text_file);
    }
    const kit::LoadCheck check{resources.checked_functions, resources.checked_types,
                               handles.text_file, handles.help_file};
    handles.form_library = kit::dl_open(resources.path_of("varnholt.vvd").c_str(), &check);
  }
  ~ProgramKit() {
    kit::ProgramHandles& handles = kit::program_handles();
    kit::dl_close(handles.form_library);
    if (handles.text_file != nullptr) kit::mf_free(handles.text_file);
    kit::vv_exit();  // frees the help file
    handles = kit::ProgramHandles{};
  }
  ProgramKit(const ProgramKit&) = delete;
  ProgramKit& operator=(const ProgramKit&) = delete;

  bool ready() const {
    const kit::ProgramHandles& handles = kit::program_handles();
    return handles.help_file != nullptr && handles.text_file != nullptr &&
           handles.form_library != nullptr;
  }
  kit::Library* library() const { return kit::program_handles().form_library; }
};

}  // namespace test_support
