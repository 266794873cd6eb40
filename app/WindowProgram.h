#pragma once

// The window program lives in a module of its own that only opening the window loads, so that
// the export starts without loading and relocating Qt Widgets. Its main, found by this name,
// opening the model file named (in the system's bytes) unless it is null:
extern "C" int VexiloWindowMain(int argc, char** argv, const char* modelFile);

namespace vexilo {

constexpr const char* WindowMainName = "VexiloWindowMain";

} // namespace vexilo
