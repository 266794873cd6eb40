// A formula's surface made in the page as the window's formula dialog makes it.

#include "DoubleFromChars.h"
#include "FormulaSurface.h"
#include "PageState.h"
#include "UserFigures.h"

#include <emscripten/emscripten.h>

#include <optional>
#include <string>

using namespace vexilo;
using namespace vexilo::page;

namespace {

std::string FormulaFailure, FormulaCaret;

// The surface as the export makes it from --formula, --range and --grid, the range's text read
// as the command line reads it; none where it cannot be made, and then the failure says why, as
// the window's formula dialog does, and the caret shows the place the parser names.
std::optional<TFormulaSurface> FormulaSurfaceOf(const std::string& expression,
                                                const std::string& rangeText, int gridSize,
                                                double& range)
{
    FormulaFailure.clear();
    FormulaCaret.clear();
    range = 0; // a text that is no number is no positive number either
    if (const auto [end, error] =
            DoubleFromChars(rangeText.data(), rangeText.data() + rangeText.size(), range);
        error != std::errc() || end != rangeText.data() + rangeText.size())
        range = 0;
    try {
        return MakeFormulaSurface(expression, range, gridSize);
    } catch (const EFormulaError& error) {
        FormulaFailure = error.what();
        FormulaCaret = FormulaWithCaret(expression, error);
    } catch (const EFormulaHasNoValue& error) {
        FormulaFailure = error.what();
    }
    return std::nullopt;
}

} // namespace

extern "C" {

// The preset range and grid, and the grid's least and greatest (value 0, 1, 2).
EMSCRIPTEN_KEEPALIVE double vexilo_formula_range() { return DefaultFormulaRange; }
EMSCRIPTEN_KEEPALIVE int vexilo_formula_grid(int value)
{
    return value == 0 ? DefaultFormulaGridSize : value == 1 ? MinFormulaGridSize : MaxFormulaGridSize;
}

// Whether the formula's surface can be made; where not, vexilo_formula_failure() says why and
// vexilo_formula_caret() is the formula over a caret at the place the parser names, if any.
EMSCRIPTEN_KEEPALIVE int vexilo_formula_check(const char* expression, const char* range,
                                              int gridSize)
{
    double read = 0;
    return FormulaSurfaceOf(expression, range, gridSize, read) ? 1 : 0;
}

// The formula's surface as a figure of the user's own, named and listed as the window does.
// Returns the figure's index, or -1 as vexilo_formula_check() fails.
EMSCRIPTEN_KEEPALIVE int vexilo_formula_figure(const char* expression, const char* range,
                                               int gridSize)
{
    double read = 0;
    std::optional<TFormulaSurface> surface = FormulaSurfaceOf(expression, range, gridSize, read);
    if (!surface)
        return -1;
    return Listed(UserFigure(FormulaFigureName(expression, read, gridSize), std::move(*surface)),
                  TViewLink::TFormula{expression, read, gridSize});
}

EMSCRIPTEN_KEEPALIVE const char* vexilo_formula_failure() { return FormulaFailure.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* vexilo_formula_caret() { return FormulaCaret.c_str(); }

} // extern "C"
