#pragma once

// How many cells the terminal console has handed to ncurses so far. The test program is linked
// with its ncurses cell writes wrapped, so that a test sees what the console sends ncurses, not
// only what ncurses passes on to the terminal (ncurses drops what the terminal already shows).

namespace platform {

long cells_sent_to_ncurses();

}  // namespace platform
