#pragma once

#include "Canvas.h"
#include "GraphicsMathLibrary.h"

#include <optional>

namespace vexilo {

// The picture is square; the export writes it at this size and the window shows it unscaled.
constexpr int PictureSize = 394;

// The five eye and screen values, as the spin edits hold them: degrees for the two angles.
struct TSceneValues {
    int Azimuth;
    int Elevation;
    int Distance;
    int ScreenWidthHeight;
    int ScreenToCamera;
};

// The items of the figure list; an item's position is the figure index.
inline constexpr const char* FigureNames[5] = {"Cube", "Sphere", "Sphere In Cube", "Surface",
                                               "Football Field"};
constexpr int FigureCount = 5;

// The values written into the spin edits when a figure is chosen; nullopt for no figure.
std::optional<TSceneValues> FigurePreset(int figureIndex);

// What the scene set up in the pantograph before the figure calls.
struct TSceneView {
    THMatrix Transform;
    double WindowXMin, WindowXMax, WindowYMin, WindowYMax;
};

// Clears the canvas to white and draws the figure with a pantograph of its own that lives only
// for this call. An index outside 0..4 draws nothing. Errors pass through unchanged; the lines
// drawn before an error stay on the canvas.
TSceneView RenderScene(TCanvas& canvas, int width, int height, int figureIndex,
                       const TSceneValues& values);

} // namespace vexilo
