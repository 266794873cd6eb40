#pragma once

#include "FigureTable.h"
#include "FormulaSurface.h"
#include "WireFrame.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace vexilo {

// How a figure of the user's own is drawn: a surface from a formula in blue, a model's edges in
// red.
inline void DrawUserShape(TPantoGraph& pantograph, const TFormulaSurface& surface)
{
    DrawFormulaSurface(pantograph, surface, clBlue);
}
inline void DrawUserShape(TPantoGraph& pantograph, const TWireFrame& frame)
{
    DrawWireFrame(pantograph, frame, clRed);
}

// A figure of the user's own under a name: a surface from a formula or a model from a file. Its
// shape is scaled into the cube's room, so it is seen with the cube's presets and world window.
// Copies of the figure share the shape, so that a copy of its routine copies no grid of heights
// and no edges.
template <typename Shape>
TFigure UserFigure(std::string name, Shape shape)
{
    const TFigure& cube = *FigureAt(0);
    auto shared = std::make_shared<const Shape>(std::move(shape));
    return {std::move(name), cube.Preset, cube.Window, std::nullopt,
            [shared](TPantoGraph& pantograph) { DrawUserShape(pantograph, *shared); }};
}

// How the list names a formula's surface: the formula, and the range and grid where they are
// not the usual ones.
std::string FormulaFigureName(const std::string& expression, double range, int gridSize);

} // namespace vexilo
