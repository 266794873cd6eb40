#include "UserFigures.h"

#include "FloatFormat.h"

namespace vexilo {

std::string FormulaFigureName(const std::string& expression, double range, int gridSize)
{
    if (range == DefaultFormulaRange && gridSize == DefaultFormulaGridSize)
        return expression;
    constexpr int NameDigits = 6; // a name, not a number to read back: a stream's default
    return expression + " (range " + FormatSignificant(range, NameDigits) + ", grid " +
           std::to_string(gridSize) + ")";
}

} // namespace vexilo
