#pragma once

namespace shell {

// The programmer from start-up to exit: setup, kit, help and text files, form library, the
// version window, the main menu until Exit, then everything released and the setup written.
// Returns the exit status.
int run_program();

}  // namespace shell
