#pragma once

#include "FigureTable.h"
#include "FormulaSurface.h"
#include "WireFrame.h"

#include <string>

namespace vexilo {

// A surface from a formula and a model from a file as figures under a name, seen with the cube's
// presets and world window, for both are scaled into the cube's room. Copies of a figure share
// its heights or edges.
TFigure FormulaFigure(std::string name, TFormulaSurface surface);
TFigure WireFrameFigure(std::string name, TWireFrame frame);

// How the list names a formula's surface: the formula, and the range and grid where they are
// not the usual ones.
std::string FormulaFigureName(const std::string& expression, double range, int gridSize);

} // namespace vexilo
