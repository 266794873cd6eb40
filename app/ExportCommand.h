#pragma once

#include "SceneRendering.h"

#include <QString>

namespace vexilo {

// Renders the picture and writes it to fileName: a PNG of the picture itself, or an SVG of its
// lines, chosen by the extension without regard to case. The file is written whole or not at
// all; an existing file is replaced only by a complete one. Raises Exception for an unknown
// extension or a folder that is missing or not writable, and passes a rendering error on
// unchanged, leaving the file untouched.
void WritePicture(const QString& fileName, int figureIndex, const TSceneValues& values);

// True when the command line is the export's (any option with two dashes), not the window's.
bool IsExportCommandLine(int argc, char** argv);

// vexilo --export FILE [--figure NAME] [--azimuth N] [--elevation N] [--distance N]
//        [--screen N] [--to-camera N]  |  vexilo --help
// Returns the exit status: 0 done, 1 the picture could not be made or written, 2 a bad command
// line (nothing is written).
int RunExportCommand(int argc, char** argv);

} // namespace vexilo
