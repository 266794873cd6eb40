#pragma once

#include "FigureTable.h"
#include "FormulaSurface.h"
#include "WireFrameFigure.h"

#include <string>

namespace vexilo {

// A surface from a formula as a figure under a name, seen with the cube's presets and world
// window, for it is scaled into the cube's room, as a model is (WireFrameFigure). Copies of the
// figure share its heights.
TFigure FormulaFigure(std::string name, TFormulaSurface surface);

// How the list names a formula's surface: the formula, and the range and grid where they are
// not the usual ones.
std::string FormulaFigureName(const std::string& expression, double range, int gridSize);

} // namespace vexilo
