#include "ncurses_cells.h"

namespace {

long cells_sent = 0;

}  // namespace

// The linker sends the console's calls of ncurses' run writer here (-Wl,--wrap) and the real one
// by its __real_ name. The window and cells are only passed on, so they stay opaque here.
extern "C" int __real_wadd_wchnstr(void* window, const void* cells, int count);
extern "C" int __wrap_wadd_wchnstr(void* window, const void* cells, int count) {
  if (count > 0) cells_sent += count;
  return __real_wadd_wchnstr(window, cells, count);
}

namespace platform {

long cells_sent_to_ncurses() {
  return cells_sent;
}

}  // namespace platform
