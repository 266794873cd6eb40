#pragma once

namespace vexilo {

// True when the command line is the export's (any option with two dashes), not the window's.
bool IsExportCommandLine(int argc, char** argv);

// vexilo --export FILE [--figure NAME] [--azimuth N] [--elevation N] [--distance N]
//        [--screen N] [--to-camera N]  |  vexilo --help
// Returns the exit status: 0 done, 1 the picture could not be made or written, 2 a bad command
// line (nothing is written).
int RunExportCommand(int argc, char** argv);

} // namespace vexilo
