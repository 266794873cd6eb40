#include "UserFigures.h"

#include <memory>
#include <sstream>

namespace vexilo {

TFigure FormulaFigure(std::string name, TFormulaSurface surface)
{
    const TFigure& cube = *FigureAt(0);
    // Shared, so that copies of the figure's routine do not copy a grid of heights.
    auto heights = std::make_shared<const TFormulaSurface>(std::move(surface));
    return {std::move(name), cube.Preset, cube.Window, std::nullopt,
            [heights](TPantoGraph& p) { DrawFormulaSurface(p, *heights, clBlue); }};
}

std::string FormulaFigureName(const std::string& expression, double range, int gridSize)
{
    if (range == DefaultFormulaRange && gridSize == DefaultFormulaGridSize)
        return expression;
    std::ostringstream name;
    name << expression << " (range " << range << ", grid " << gridSize << ")";
    return name.str();
}

} // namespace vexilo
