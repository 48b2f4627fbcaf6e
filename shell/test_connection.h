#pragma once

#include "kit/kit.h"

namespace shell {

// The main menu's "Test connection": asks for the model ("mob_port"), then runs the connection
// test for the setup's port in a window, each step marked as it ends, with the fix under each
// step that failed, and waits for a key. Returns 0.
int test_connection(kit::CallContext& context);

}  // namespace shell
