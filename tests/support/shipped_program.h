#pragma once

// The kit started with the shipped resources, the program's own function list and its data
// types, as the program starts it.

#include "shell/data_types.h"
#include "shell/function_list.h"
#include "shell/resources.h"
#include "tests/support/program_kit.h"

namespace test_support {

class ShippedProgramKit : public ProgramKit {
 public:
  ShippedProgramKit()
      : ProgramKit(KitResources{shell::resource_path, shell::function_list.data(),
                                shell::function_list.data(), shell::program_data_types()}) {}
};

}  // namespace test_support
