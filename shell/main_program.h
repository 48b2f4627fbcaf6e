#pragma once

namespace platform {
class Console;
}

namespace shell {

// The programmer from start-up to exit: setup, kit, help and text files, form library, the
// version window, the main menu until Exit, then everything released and the setup written.
// Returns the exit status.
int run_program();

// The same on a console that the caller made (the tests' headless console).
int run_program(platform::Console& console);

}  // namespace shell
