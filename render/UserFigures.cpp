#include "UserFigures.h"

#include <sstream>

namespace vexilo {

std::string FormulaFigureName(const std::string& expression, double range, int gridSize)
{
    if (range == DefaultFormulaRange && gridSize == DefaultFormulaGridSize)
        return expression;
    std::ostringstream name;
    name << expression << " (range " << range << ", grid " << gridSize << ")";
    return name.str();
}

} // namespace vexilo
