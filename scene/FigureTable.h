#pragma once

#include "GraphicsMathLibrary.h"
#include "GraphicsPrimitivesLibrary.h"
#include "SceneValues.h"

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace vexilo {

// The part of the projection plane that the picture shows: xMin, xMax, yMin, yMax.
struct TWorldWindow {
    double XMin, XMax, YMin, YMax;
};

// Everything the scene knows of one figure. A figure whose Placement is set is moved by it
// before the viewing matrix: the eye turns about the world origin, not about the figure's own.
struct TFigure {
    const char* Name;
    TSceneValues Preset;
    TWorldWindow Window;
    std::optional<THVector> Placement;
    std::function<void(TPantoGraph&)> Draw; // the figure calls, in their order
};

// The figures of the list, in the list's order: a figure's index is its place here.
std::span<const TFigure> Figures();
constexpr int FigureCount = 5;

// Figures of the user's own follow the five for the rest of the program's run, each at the
// index that AddFigure returns, in the order they were added. The five keep their places.
int AddFigure(std::string name, const TSceneValues& preset, const TWorldWindow& window,
              std::function<void(TPantoGraph&)> draw);
// The five and those added since.
int FigureListSize();

// The figure at an index of the list; nullptr for -1 (nothing chosen) or any other index.
const TFigure* FigureAt(int figureIndex);
// The values written into the spin edits when a figure is chosen; nullopt for no figure.
std::optional<TSceneValues> FigurePreset(int figureIndex);

} // namespace vexilo
