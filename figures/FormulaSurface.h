#pragma once

#include "Colors.h"
#include "Exceptions.h"
#include "GraphicsPrimitivesLibrary.h"

#include <string>
#include <vector>

namespace vexilo {

// A formula that does not parse or names something unknown, or a range or grid out of bounds.
// The message is the parser's own, with the position it found the fault at; Position() is that
// position counted from 0, or -1 where there is none.
class EFormulaError : public Exception {
public:
    EFormulaError(std::string message, int position);
    int Position() const { return FaultPosition; }

private:
    int FaultPosition;
};

constexpr double DefaultFormulaRange = 2;
constexpr int DefaultFormulaGridSize = 40;
constexpr int MinFormulaGridSize = 2;
constexpr int MaxFormulaGridSize = 400;

// z = f(x, y) sampled on a GridSize x GridSize grid over x, y in -A .. A, each of x, y and z
// scaled onto -1 .. 1 as a plotting program autoscales: z by the range of its finite values, a
// flat f at 0. Heights are kept scaled; a point where f has no finite value has none.
struct TFormulaSurface {
    int GridSize = 0;
    std::vector<double> Heights; // [i * GridSize + j] at the i-th x and the j-th y; NaN: none

    bool HasHeight(int i, int j) const;
    double Height(int i, int j) const { return Heights[Index(i, j)]; }

private:
    std::size_t Index(int i, int j) const;
};

// Throws EFormulaError unless the expression parses as one value of x and y.
void CheckFormula(const std::string& expression);

// Throws EFormulaError for a formula that does not parse, a range that is not a positive finite
// number, or a grid size outside MinFormulaGridSize .. MaxFormulaGridSize.
TFormulaSurface MakeFormulaSurface(const std::string& expression,
                                   double range = DefaultFormulaRange,
                                   int gridSize = DefaultFormulaGridSize);

// Where the index-th of gridSize grid lines lies on -1 .. 1; symmetric, so that an odd grid has
// its middle line exactly at 0.
double FormulaGridCoordinate(int index, int gridSize);

// The grid's lines along y and then along x, in one colour; a segment with an end that has no
// height is left out.
void DrawFormulaSurface(TPantoGraph& pantograph, const TFormulaSurface& surface, TColor color);

} // namespace vexilo
