#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace editing {

// Runs the print spooler program `lp` (a full path) with the arguments, without a shell, and
// feeds it the bytes on its standard input; its own messages ("request id is ...") are dropped
// so that they do not land on the text screen. False when it cannot be started or refuses the
// job (a status other than 0).
bool run_spooler(const std::string& lp, const std::vector<std::string>& arguments,
                 std::string_view bytes);

}  // namespace editing
