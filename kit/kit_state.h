#pragma once

#include <cstddef>
#include <exception>
#include <string>

#include "kit/kit.h"

namespace kit {

// What the kit holds between calls, from vv_init to vv_exit: the help file that F1 shows, the
// pointer's wanted state and the last error. The kit's one instance.
struct KitState {
  MemoryFile* help_file = nullptr;
  bool pointer_shown = true;
  bool notice_shown = false;  // on the bottom row, until the menu's next key
  std::string last_error;
};

KitState& kit_state();

// Blanks the bottom row when a notice is on it.
void clear_notice();

// Records a load or fetch error; always returns nullptr so that a failing loader can
// `return fail(...)`.
std::nullptr_t fail(std::string message);

// Records that `call` failed on an exception (an allocation that failed, or a library's own)
// without throwing again; always returns nullptr.
std::nullptr_t fail_on_exception(const char* call, const std::exception* error) noexcept;

// Runs the body of a kit call that allocates, so that no exception leaves the kit: one that
// escapes the body ends the call with nullptr and last_error() saying why.
template <class Body>
auto without_exceptions(const char* call, Body body) noexcept -> decltype(body()) {
  try {
    return body();
  } catch (const std::exception& error) {
    return fail_on_exception(call, &error);
  } catch (...) {
    return fail_on_exception(call, nullptr);
  }
}

}  // namespace kit
