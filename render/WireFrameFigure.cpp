/*
 * Moves a wire frame into shared storage that the returned figure's draw routine keeps alive.
 */
#include "WireFrameFigure.h"

#include <memory>

namespace vexilo {

TFigure WireFrameFigure(std::string name, TWireFrame frame)
{
    const TFigure& cube = *FigureAt(0);
    auto model = std::make_shared<const TWireFrame>(std::move(frame));
    // Without a placement, the model's coordinates go straight to the viewing matrix.
    return {std::move(name), cube.Preset, cube.Window, std::nullopt,
            [model](TPantoGraph& p) { DrawWireFrame(p, *model, clRed); }};
}

} // namespace vexilo
