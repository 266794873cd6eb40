#pragma once

#include "CommandLine.h"

#include <string>

namespace vexilo {

// What one run of the export says: the exit status (0 done, 1 the picture could not be drawn or
// written, 2 a bad command line, with nothing written), standard output (the help, the version,
// or the picture for --export -) and standard error (problems and notes, a line each).
struct TCommandOutcome {
    int ExitStatus = 0;
    std::string Out;
    std::string Err;
};

// vexilo --export FILE [--format png|svg] [--size N] [--figure NAME] [--azimuth N] ...
// Writes FILE but prints nothing: what it would print is in the outcome.
TCommandOutcome ExportCommand(const TArguments& arguments);

// Runs ExportCommand and prints its outcome; returns the exit status.
int RunExportCommand(const TArguments& arguments);

} // namespace vexilo
