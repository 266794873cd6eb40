#pragma once

#include "CommandLine.h"

namespace vexilo {

// Loads the window module installed beside the program and runs its main with the request;
// tells the user and exits with 1 when it cannot be loaded.
int RunWindowModule(int argc, char** argv, const TWindowRequest& request);

} // namespace vexilo
