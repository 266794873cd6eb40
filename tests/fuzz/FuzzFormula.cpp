// Any text as the formula of a surface, over a range and a grid taken from the input. A formula
// must either be refused, with a place that lies within it or none, or give a grid of the size
// asked for whose every height is none or lies in -1 .. 1, with at least one height; such a
// surface must then be drawn at the cube's own view without an error.

#include "FormulaSurface.h"
#include "FuzzChecks.h"
#include "UserFigures.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using namespace vexilo;
using fuzzing::Fault;

double Range(FuzzedDataProvider& in)
{
    static constexpr double Special[] = {DefaultFormulaRange, 1, 0.5, 0, -0.0, -1, 1e-300,
                                         std::numeric_limits<double>::denorm_min(), 1e300,
                                         std::numeric_limits<double>::max(),
                                         std::numeric_limits<double>::infinity(),
                                         std::numeric_limits<double>::quiet_NaN()};
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
        return in.PickValueInArray(Special);
    case 1:
        return in.ConsumeFloatingPointInRange<double>(-10, 10);
    default:
        return in.ConsumeFloatingPoint<double>();
    }
}

// Mostly small, so that a run is quick; now and then any number at all.
int Grid(FuzzedDataProvider& in)
{
    if (in.ConsumeIntegralInRange<int>(0, 7) == 0)
        return in.ConsumeIntegral<int>();
    return in.ConsumeIntegralInRange<int>(MinFormulaGridSize - 2, 48);
}

void CheckSurface(const TFormulaSurface& surface, int grid)
{
    if (surface.GridSize != grid)
        Fault("a grid of " + std::to_string(surface.GridSize) + " for " + std::to_string(grid));
    if (surface.Heights.size() != static_cast<std::size_t>(grid) * static_cast<std::size_t>(grid))
        Fault("a grid of " + std::to_string(surface.Heights.size()) + " heights");
    bool any = false;
    for (const double z : surface.Heights) {
        if (std::isnan(z))
            continue;
        if (!(z >= -1 && z <= 1))
            Fault("a height outside -1 .. 1: " + std::to_string(z));
        any = true;
    }
    if (!any)
        Fault("a surface without a height");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const double range = Range(in);
    const int grid = Grid(in);
    const std::string expression = in.ConsumeRemainingBytesAsString();

    TFormulaSurface surface;
    try {
        surface = MakeFormulaSurface(expression, range, grid);
    } catch (const EFormulaError& error) {
        if (error.Position() < -1 || error.Position() > static_cast<int>(expression.size()))
            Fault("a refusal at " + std::to_string(error.Position()) + " of a formula of " +
                  std::to_string(expression.size()) + " bytes");
        const std::string caret = FormulaWithCaret(expression, error);
        if (error.Position() >= 0 && !caret.ends_with("^\n"))
            Fault("no caret under the formula");
        return 0;
    } catch (const EFormulaHasNoValue&) {
        return 0;
    }
    CheckSurface(surface, grid);

    fuzzing::ExpectDrawnAtItsPresets(
        UserFigure(FormulaFigureName(expression, range, grid), std::move(surface)));
    return 0;
}
