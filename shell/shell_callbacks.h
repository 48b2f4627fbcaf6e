#pragma once

#include "kit/kit.h"

namespace shell {

// The small callbacks of the function list that belong to no other command.
int ACCEPT(kit::CallContext& context);
int CANCEL(kit::CallContext& context);
int affirmative(kit::CallContext& context);
int negative(kit::CallContext& context);
int display_version(kit::CallContext& context);
int exit_program(kit::CallContext& context);
int save_setup(kit::CallContext& context);
int exit_setup(kit::CallContext& context);

}  // namespace shell
