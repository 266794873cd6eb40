#pragma once

#include <string>

namespace vexilo {

// Says why the window cannot open and how to get the picture without it, then exits with 1.
[[noreturn]] void NoDisplay(const std::string& why);

} // namespace vexilo
