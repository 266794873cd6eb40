#pragma once

namespace vexilo {

// Loads the window module installed beside the program and runs its main; tells the user and
// exits with 1 when it cannot be loaded.
int RunWindowModule(int argc, char** argv);

} // namespace vexilo
