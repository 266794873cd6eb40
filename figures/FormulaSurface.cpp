#include "FormulaSurface.h"

#include "ShortestDouble.h"
#include "Sine.h"

#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace vexilo {

EFormulaError::EFormulaError(std::string message, int position)
    : Exception(std::move(message)), FaultPosition(position)
{
}

namespace {

constexpr double NoHeight = std::numeric_limits<double>::quiet_NaN();

// The characters of a UTF-8 text before a byte offset: the column a person counts, less one.
int CharactersBefore(const std::string& text, std::size_t offset)
{
    int characters = 0;
    for (std::size_t k = 0; k < offset && k < text.size(); ++k)
        characters += (static_cast<unsigned char>(text[k]) & 0xC0) != 0x80 ? 1 : 0;
    return characters;
}

// The message without the position that the parser names at its end, " at position N" or
// " at expression position N", a full stop after it or not.
std::string WithoutNamedPosition(std::string message)
{
    std::string_view rest = message;
    if (rest.ends_with('.'))
        rest.remove_suffix(1);
    const std::size_t digits = rest.find_last_not_of("0123456789");
    if (digits == std::string_view::npos || digits + 1 == rest.size())
        return message;
    rest = rest.substr(0, digits + 1);
    if (rest.ends_with('-'))
        rest.remove_suffix(1);
    for (const std::string_view named : {" at position ", " at expression position "})
        if (rest.ends_with(named)) {
            message.resize(rest.size() - named.size());
            break;
        }
    return message;
}

// The parser reads the formula with a space added at its end, so that its positions run one
// past the formula's end and a token at the end carries that space. Its messages name the
// position in three ways, or not at all; each becomes "at column C", counted from 1.
EFormulaError FormulaErrorOf(const std::string& expression, const mu::Parser::exception_type& error)
{
    std::string message = WithoutNamedPosition(error.GetMsg());
    const int parserPosition = error.GetPos();

    // A token at the end carries the parser's space: the message quotes it as it was typed.
    const std::string token = error.GetToken();
    if (const std::size_t quoted = message.find('"' + token + '"');
        parserPosition >= 0 && quoted != std::string::npos &&
        static_cast<std::size_t>(parserPosition) + token.size() > expression.size()) {
        const std::size_t typed = token.find_last_not_of(' ') + 1; // 0 where all are spaces
        message.erase(quoted + 1 + typed, token.size() - typed);
    }
    if (parserPosition < 0)
        return EFormulaError(message, -1);
    const std::size_t position =
        std::min(static_cast<std::size_t>(parserPosition), expression.size());
    message += " at column " + std::to_string(CharactersBefore(expression, position) + 1);
    return EFormulaError(message, static_cast<int>(position));
}

// A parser bound to x and y. The parser compiles on its first evaluation, so that is where a
// syntax error or an unknown name shows. Its own sin, cos and tan are the C library's, whose
// last bits differ between the desktop's and the page's: ours take their names.
class TFormulaEvaluator {
public:
    explicit TFormulaEvaluator(const std::string& expression)
    {
        try {
            Parser.DefineFun("sin", Sine);
            Parser.DefineFun("cos", Cosine);
            Parser.DefineFun("tan", Tangent);
            Parser.DefineVar("x", &X);
            Parser.DefineVar("y", &Y);
            Parser.SetExpr(expression);
            int valueCount = 0;
            Parser.Eval(valueCount);
            if (valueCount != 1)
                throw EFormulaError("The formula gives " + std::to_string(valueCount) +
                                        " values separated by commas; it must give one",
                                    -1);
        } catch (const mu::Parser::exception_type& error) {
            throw FormulaErrorOf(expression, error);
        }
    }

    double operator()(double x, double y)
    {
        X = x;
        Y = y;
        try {
            return Parser.Eval();
        } catch (const mu::Parser::exception_type&) {
            return NoHeight; // an evaluation the parser refuses at this point: a gap
        }
    }

private:
    mu::Parser Parser;
    double X = 0;
    double Y = 0;
};

} // namespace

std::size_t TFormulaSurface::Index(int i, int j) const
{
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(GridSize) +
           static_cast<std::size_t>(j);
}

bool TFormulaSurface::HasHeight(int i, int j) const
{
    return !std::isnan(Heights[Index(i, j)]);
}

std::string FormulaWithCaret(const std::string& expression, const EFormulaError& error)
{
    if (error.Position() < 0)
        return {};
    const int column = CharactersBefore(expression, static_cast<std::size_t>(error.Position()));
    return expression + "\n" + std::string(static_cast<std::size_t>(column), ' ') + "^\n";
}

double FormulaGridCoordinate(int index, int gridSize)
{
    const int last = gridSize - 1;
    return static_cast<double>(2 * index - last) / last;
}

TFormulaSurface MakeFormulaSurface(const std::string& expression, double range, int gridSize)
{
    if (!(std::isfinite(range) && range > 0))
        throw EFormulaError("The range must be a positive number", -1);
    if (gridSize < MinFormulaGridSize || gridSize > MaxFormulaGridSize)
        throw EFormulaError("The grid must have from " + std::to_string(MinFormulaGridSize) +
                                " to " + std::to_string(MaxFormulaGridSize) + " points a side",
                            -1);

    TFormulaEvaluator f(expression);
    TFormulaSurface surface;
    surface.GridSize = gridSize;
    surface.Heights.resize(static_cast<std::size_t>(gridSize) * static_cast<std::size_t>(gridSize));

    double lowest = std::numeric_limits<double>::infinity();
    double highest = -lowest;
    for (int i = 0; i < gridSize; ++i) {
        const double x = range * FormulaGridCoordinate(i, gridSize);
        for (int j = 0; j < gridSize; ++j) {
            const double z = f(x, range * FormulaGridCoordinate(j, gridSize));
            if (std::isfinite(z)) {
                lowest = std::min(lowest, z);
                highest = std::max(highest, z);
                surface.Heights[static_cast<std::size_t>(i * gridSize + j)] = z;
            } else {
                surface.Heights[static_cast<std::size_t>(i * gridSize + j)] = NoHeight;
            }
        }
    }

    if (lowest > highest)
        throw EFormulaHasNoValue("the formula has no finite value on -" +
                                 ShortestDoubleText(range) + ".." + ShortestDoubleText(range));

    // Halved before they are combined, so that heights near the largest double do not overflow.
    const double middle = lowest / 2 + highest / 2;
    const double halfSpan = highest / 2 - lowest / 2;
    for (double& z : surface.Heights) {
        if (std::isnan(z))
            continue;
        z = halfSpan > 0 ? std::clamp((z - middle) / halfSpan, -1.0, 1.0) : 0.0;
    }
    return surface;
}

void DrawFormulaSurface(TPantoGraph& pantograph, const TFormulaSurface& surface, TColor color)
{
    pantograph.SetPenColor(color);
    pantograph.SelectCoordKind(coordCartesian);
    const int n = surface.GridSize;

    // One grid line: the pen is lifted at every point without a height, so that no segment
    // touches one.
    const auto drawLine = [&](auto pointIndices) {
        bool penDown = false;
        for (int k = 0; k < n; ++k) {
            const auto [i, j] = pointIndices(k);
            if (!surface.HasHeight(i, j)) {
                penDown = false;
                continue;
            }
            const THVector P = MakeVector3D(FormulaGridCoordinate(i, n), FormulaGridCoordinate(j, n),
                                            surface.Height(i, j));
            if (penDown)
                pantograph.DrawTo(P);
            else
                pantograph.JumpTo(P);
            penDown = true;
        }
    };

    for (int i = 0; i < n; ++i)
        drawLine([i](int k) { return std::pair{i, k}; });
    for (int j = 0; j < n; ++j)
        drawLine([j](int k) { return std::pair{k, j}; });
}

} // namespace vexilo
