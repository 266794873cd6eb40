#pragma once

#include "FormulaSurface.h"
#include "WireFrame.h"

#include <string>

namespace vexilo {

// A surface from a formula and a model from a file, added to the figure list under a name and
// drawn with the cube's presets and world window, for both are scaled into the cube's room. Each
// returns the new figure's index.
int AddFormulaFigure(std::string name, TFormulaSurface surface);
int AddWireFrameFigure(std::string name, TWireFrame frame);

// How the list names a formula's surface: the formula, and the range and grid where they are
// not the usual ones.
std::string FormulaFigureName(const std::string& expression, double range, int gridSize);

} // namespace vexilo
