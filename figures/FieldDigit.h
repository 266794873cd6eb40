#pragma once

#include "GraphicsPrimitivesLibrary.h"

namespace vexilo::football_field {

// One yard-number digit from 0 to 5 in the ground-plane cell with corners (CellX, CellY) and
// (CellX + CellSize, CellY + CellSize): foot at x = CellX, head at x = CellX + CellSize. A negative
// CellSize turns the digit through 180 degrees. Any other digit draws nothing and leaves the pen.
// A routine of the football field, declared here so that it can be driven on its own.
void DrawDigit(TPantoGraph& pantograph, int Digit, double CellX, double CellY, double CellSize);

} // namespace vexilo::football_field
