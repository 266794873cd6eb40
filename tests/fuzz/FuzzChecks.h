#pragma once

// What the drivers share: a fault found ends the run with its reason, and a figure of the user's
// own must be drawn at its presets, which are the cube's, without an error.

#include "ErrorDialog.h"
#include "FigureTable.h"
#include "SceneRendering.h"
#include "SilentCanvas.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace vexilo::fuzzing {

[[noreturn]] inline void Fault(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// A fault of the figure's file or formula must never reach the view: not as an error, not as a
// message box of a bad window.
inline void ExpectDrawnAtItsPresets(const TFigure& figure)
{
    static const bool dialogsAreFaults = [] {
        SetErrorDialogHook([](const std::string& message) {
            Fault("the view at a figure's presets raises a dialog: " + message);
        });
        return true;
    }();
    (void)dialogsAreFaults;
    TSilentCanvas canvas(64, 64);
    try {
        RenderScene(canvas, 64, 64, &figure, figure.Preset);
    } catch (const std::exception& error) {
        Fault(std::string("the view at a figure's presets fails: ") + error.what());
    }
}

} // namespace vexilo::fuzzing
