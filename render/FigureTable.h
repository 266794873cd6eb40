#pragma once

#include "GraphicsMathLibrary.h"
#include "GraphicsPrimitivesLibrary.h"
#include "SceneValues.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vexilo {

// The part of the projection plane that the picture shows: xMin, xMax, yMin, yMax.
struct TWorldWindow {
    double XMin, XMax, YMin, YMax;
};

// Everything the scene knows of one figure. A figure whose Placement is set is moved by it
// before the viewing matrix: the eye turns about the world origin, not about the figure's own.
struct TFigure {
    std::string Name;
    TSceneValues Preset;
    TWorldWindow Window;
    std::optional<THVector> Placement;
    std::function<void(TPantoGraph&)> Draw; // the figure calls, in their order
};

// The figures of the list, in the list's order: a figure's index is its place here.
std::span<const TFigure> Figures();
constexpr int FigureCount = 5;

// The figure at an index of the list; nullptr for -1 (nothing chosen) or any other index.
// Figures of the user's own are not in it: whoever offers them keeps them.
const TFigure* FigureAt(int figureIndex);
// The values written into the spin edits when a figure is chosen; nullopt for no figure.
std::optional<TSceneValues> FigurePreset(int figureIndex);

// A figure is named in any case, on the command line and in the window's list alike: whether
// two names are the same but for the case of their ASCII letters.
bool SameInAnyCase(std::string_view a, std::string_view b);

} // namespace vexilo
