#include "UserFigures.h"

#include <memory>
#include <sstream>

namespace vexilo {

namespace {

const TFigure& Cube()
{
    return *FigureAt(0);
}

} // namespace

TFigure FormulaFigure(std::string name, TFormulaSurface surface)
{
    // Shared, so that copies of the figure's routine do not copy a grid of heights.
    auto heights = std::make_shared<const TFormulaSurface>(std::move(surface));
    return {std::move(name), Cube().Preset, Cube().Window, std::nullopt,
            [heights](TPantoGraph& p) { DrawFormulaSurface(p, *heights, clBlue); }};
}

TFigure WireFrameFigure(std::string name, TWireFrame frame)
{
    auto model = std::make_shared<const TWireFrame>(std::move(frame));
    return {std::move(name), Cube().Preset, Cube().Window, std::nullopt,
            [model](TPantoGraph& p) { DrawWireFrame(p, *model, clRed); }};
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
