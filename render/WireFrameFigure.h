#pragma once

#include "FigureTable.h"
#include "WireFrame.h"

#include <string>

namespace vexilo {

// A model from a file as a figure under a name, seen with the cube's presets and world window,
// for it is scaled into the cube's room. Copies of the figure share its edges.
TFigure WireFrameFigure(std::string name, TWireFrame frame);

} // namespace vexilo
