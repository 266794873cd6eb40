#pragma once

#include "Colors.h"
#include "Exceptions.h"
#include "GraphicsPrimitivesLibrary.h"

#include <string>
#include <vector>

namespace vexilo {

// A formula that does not parse or names something unknown, or a range or grid out of bounds.
// The message is the parser's own, ending "at column C" where it points at a place in the
// formula: C counts the formula's characters from 1, and one past its last where the formula
// ends too soon. Position() is the same place as a byte offset from 0 (the formula's length for
// its end), or -1 where there is none.
class EFormulaError : public Exception {
public:
    EFormulaError(std::string message, int position);
    int Position() const { return FaultPosition; }

private:
    int FaultPosition;
};

// A formula that parses but has no finite value at any point of the grid, so that nothing of it
// could be drawn: "1/0", "log(0)".
class EFormulaHasNoValue : public Exception {
    using Exception::Exception;
};

// The formula over a line with a caret under the place the error points at, each line ending in
// a newline; empty where the error points at no place.
std::string FormulaWithCaret(const std::string& expression, const EFormulaError& error);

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

// Throws EFormulaError for a formula that does not parse, a range that is not a positive finite
// number, or a grid size outside MinFormulaGridSize .. MaxFormulaGridSize, and
// EFormulaHasNoValue where the formula has a finite value nowhere on the grid.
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
