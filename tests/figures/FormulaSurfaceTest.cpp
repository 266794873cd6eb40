/*
 * Turns formula texts into height grids with MakeFormulaSurface and checks them in two ways: by
 * asking the grid itself through HasHeight and Height, and by drawing it with DrawFormulaSurface
 * on a recorder and examining the strokes. Tables of cases fix the scaled heights, the gaps around
 * points without a value and the messages for formulas that do not parse. Separate tests cover a
 * whole drawing, the default grid, the limits on range and grid size, and which sine, cosine and
 * tangent a formula uses.
 */
#include "FormulaSurface.h"
#include "FigureRecorder.h"
#include "ShortestDouble.h"
#include "Sine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace vexilo {
namespace {

using testing_support::FigureRecording;
using testing_support::Point3;
using testing_support::RecordFigure;
using testing_support::Segment;
using testing_support::SortedSegments;

// The blue passed here is the single pen colour that the whole-drawing test expects back.
FigureRecording RecordSurface(const TFormulaSurface& surface)
{
    return RecordFigure([&](TPantoGraph& p) { DrawFormulaSurface(p, surface, clBlue); });
}

// A row puts GridSize points on each axis from -Range to Range, so x = -Range + 2 * Range * I /
// (GridSize - 1), and y likewise from J. SaddleOffTheAxis has I = 4 and J = 3 on a grid of 5 over
// -2..2: x = 2, y = 1, f = 3, and as f runs from -4 to 4 there, the height is 3 / 4 = 0.75.
struct HeightCase {
    const char* Name;
    const char* Expression;
    double Range;
    int GridSize;
    int I, J;
    // A constant formula has no span to divide by and is expected at 0. For 1e308 * x the span
    // itself, 2e308, is more than a double holds, yet the ends must still land on -1 and 1.
    double Expected;
};

// Expected heights worked out by hand: the grid point's x and y, f there, and f's place between
// its least and greatest value on the grid, mapped onto -1 .. 1.
const HeightCase HeightCases[] = {
    {"SaddleCornerOfXIsTheTop", "x^2 - y^2", 2, 5, 4, 2, 1},
    {"SaddleCornerOfYIsTheBottom", "x^2 - y^2", 2, 5, 2, 4, -1},
    {"SaddleDiagonalIsLevel", "x^2 - y^2", 2, 5, 3, 1, 0},
    {"SaddleOffTheAxis", "x^2 - y^2", 2, 5, 4, 3, 0.75},
    {"PlaneByItsRange", "x + 2*y", 1, 3, 2, 1, 1.0 / 3},
    {"PlaneOtherSide", "x + 2*y", 1, 3, 0, 2, 1.0 / 3},
    {"RangeDoesNotChangeTheScaledX", "x", 10, 3, 0, 1, -1},
    {"ConstantsAndFunctions", "sin(_pi*x/2)", 1, 3, 2, 0, 1},
    {"BellTopAtTheOrigin", "exp(-(x*x + y*y))", 2, 5, 2, 2, 1},
    {"BellCornerAtTheBottom", "exp(-(x*x + y*y))", 2, 5, 0, 4, -1},
    {"BellEdgeMiddle", "exp(-(x*x + y*y))", 2, 5, 2, 4,
     2 * (std::exp(-4.0) - std::exp(-8.0)) / (1 - std::exp(-8.0)) - 1},
    {"FlatSitsAtZero", "7", 2, 4, 1, 3, 0},
    {"InfinitiesAreLeftOutOfTheRange", "1/x", 1, 3, 2, 0, 1},
    {"HugeValuesDoNotOverflow", "1e308 * x", 1, 3, 0, 0, -1},
};

class FormulaSurfaceHeights : public ::testing::TestWithParam<HeightCase> {};

TEST_P(FormulaSurfaceHeights, ScalesTheHeightAtAGridPointOntoTheUnitRange)
{
    const HeightCase& c = GetParam();
    const TFormulaSurface surface = MakeFormulaSurface(c.Expression, c.Range, c.GridSize);
    // Fatal checks come first, because a height means something only if the grid has the size
    // asked for and the point has a value.
    ASSERT_EQ(surface.GridSize, c.GridSize);
    ASSERT_TRUE(surface.HasHeight(c.I, c.J));
    // The tolerance is for rows such as 1/3 and the exponentials, whose expected values are
    // themselves rounded.
    EXPECT_NEAR(surface.Height(c.I, c.J), c.Expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Table, FormulaSurfaceHeights, ::testing::ValuesIn(HeightCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(FormulaSurface, DrawsEveryGridSegmentOnceAtItsHeight)
{
    // Quarters and halves come back from the recorder exactly.
    const TFormulaSurface surface = MakeFormulaSurface("x^2 - y^2", 2, 5);
    const FigureRecording recording = RecordSurface(surface);

    std::vector<Segment> expected;
    // The grid steps by 1 over -2..2, so x is i - 2. Positions are divided by the range, 2, and
    // heights by 4, the greatest size of f: point(4, 3) is (1, 0.5, 0.75).
    const auto point = [](int i, int j) {
        const double x = i - 2.0, y = j - 2.0;
        return Point3{x / 2, y / 2, (x * x - y * y) / 4};
    };
    // Each point adds the segment to its next neighbour along y and along x, never one backwards,
    // so a neighbouring pair is listed once: 5 * 4 segments each way, 40 in all.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            if (j + 1 < 5)
                expected.emplace_back(point(i, j), point(i, j + 1));
            if (i + 1 < 5)
                expected.emplace_back(point(i, j), point(i + 1, j));
        }
    EXPECT_EQ(SortedSegments(recording.Strokes), testing_support::Sorted(expected));
    // A single entry means the pen is coloured once for the whole surface, not again for each
    // line.
    EXPECT_EQ(recording.PenColors, std::vector<TColor>{clBlue});
    EXPECT_EQ(recording.CoordKind, coordCartesian);
}

TEST(FormulaSurface, TheDefaultGridIsFortyLinesEachWayOverMinusTwoToTwo)
{
    const TFormulaSurface surface = MakeFormulaSurface("x");
    EXPECT_EQ(surface.GridSize, DefaultFormulaGridSize);
    // 40 lines each way of 39 segments make 3120 strokes. The formula x is finite at every grid
    // point, so no gap lowers the count, and the written-out 40 also pins the value of
    // DefaultFormulaGridSize.
    EXPECT_EQ(RecordSurface(surface).Strokes.size(), std::size_t{2 * 40 * 39});
}

// StrokesDrawn is the full count less the segments that touch a gap. For 1/x on a grid of 3 the
// gaps are the three points with x = 0: they touch two segments along y and six along x, so 12 - 8
// = 4 remain. A grid of 4 has x at -1, -1/3, 1/3 and 1, misses the pole and keeps all 2 * 4 * 3 =
// 24.
struct GapCase {
    const char* Name;
    const char* Expression;
    int GridSize;
    std::size_t StrokesDrawn;
    std::vector<std::pair<int, int>> Gaps;
};

class FormulaSurfaceGaps : public ::testing::TestWithParam<GapCase> {};

TEST_P(FormulaSurfaceGaps, LeavesOutTheSegmentsThatTouchAPointWithoutAValue)
{
    const GapCase& c = GetParam();
    const TFormulaSurface surface = MakeFormulaSurface(c.Expression, 1, c.GridSize);
    for (const auto& [i, j] : c.Gaps)
        EXPECT_FALSE(surface.HasHeight(i, j)) << i << ", " << j;
    const FigureRecording recording = RecordSurface(surface);
    // The count also guards the points not listed in Gaps: one of them losing its value would take
    // strokes away with it.
    EXPECT_EQ(recording.Strokes.size(), c.StrokesDrawn);
    // A NaN fails the comparison below just as an infinity does, so one test rules out both.
    for (const auto& stroke : recording.Strokes)
        for (const double z : {stroke.From.Z, stroke.To.Z})
            EXPECT_TRUE(std::abs(z) <= 1) << "every drawn height is finite and scaled";
}

// A full 3 x 3 grid has 12 segments; the middle point has four of them.
INSTANTIATE_TEST_SUITE_P(
    Table, FormulaSurfaceGaps,
    ::testing::Values(GapCase{"OneOverXAtZero", "1/x", 3, 4, {{1, 0}, {1, 1}, {1, 2}}},
                      GapCase{"PoleInTheMiddle", "1/(x*x + y*y)", 3, 8, {{1, 1}}},
                      GapCase{"SquareRootOfNegatives", "sqrt(x)", 3, 7, {{0, 0}, {0, 1}, {0, 2}}},
                      GapCase{"EvenGridMissesTheZero", "1/x", 4, 24, {}}),
    [](const auto& row) { return std::string(row.param.Name); });

// Position counts bytes from 0, while the column in Message counts characters from 1. They part in
// AfterAWideCharacter: the accented letter takes two bytes, so the parenthesis is at byte 6 and
// also in column 6, not 7. An error that belongs to no single place has Position -1 and an empty
// Caret.
struct ParseErrorCase {
    const char* Name;
    const char* Expression;
    const char* Message;
    int Position;      // a byte offset from 0, the formula's length at its end
    const char* Caret; // the formula over the caret line
};

class FormulaSurfaceParseErrors : public ::testing::TestWithParam<ParseErrorCase> {};

TEST_P(FormulaSurfaceParseErrors, NameTheColumnAPersonCountsAndPutACaretUnderIt)
{
    const ParseErrorCase& c = GetParam();
    try {
        MakeFormulaSurface(c.Expression);
        // Reached when nothing was thrown; without it a formula that is wrongly accepted would
        // pass the test unnoticed.
        ADD_FAILURE() << "no error for " << c.Expression;
    } catch (const EFormulaError& error) {
        EXPECT_EQ(std::string(error.what()), c.Message);
        EXPECT_EQ(error.Position(), c.Position);
        EXPECT_EQ(FormulaWithCaret(c.Expression, error), c.Caret);
    }
}

// The parser counts positions from 0 but runs one past the end of the formula, and quotes a
// token at the end with a space the user never typed; the columns here are counted by hand.
INSTANTIATE_TEST_SUITE_P(
    Table, FormulaSurfaceParseErrors,
    ::testing::Values(
        ParseErrorCase{"UnknownVariable", "z + 1", "Unexpected token \"z\" found at column 1", 0,
                       "z + 1\n^\n"},
        ParseErrorCase{"UnknownFunction", "2 * foo(x)",
                       "Unexpected token \"foo\" found at column 5", 4, "2 * foo(x)\n    ^\n"},
        ParseErrorCase{"UnclosedParenthesis", "sin(x", "Missing parenthesis at column 6", 5,
                       "sin(x\n     ^\n"},
        ParseErrorCase{"OpenFunction", "sin(", "Unexpected end of expression at column 5", 4,
                       "sin(\n    ^\n"},
        ParseErrorCase{"TwoOperators", "x +* y", "Unexpected operator \"*\" found at column 4", 3,
                       "x +* y\n   ^\n"},
        ParseErrorCase{"DanglingOperator", "x+", "Unexpected end of expression at column 3", 2,
                       "x+\n  ^\n"},
        ParseErrorCase{"TokenAtTheEnd", "x;y", "Unexpected token \";y\" found at column 2", 1,
                       "x;y\n ^\n"},
        ParseErrorCase{"TooManyArguments", "sin(x,y)",
                       "Too many parameters for function \"sin\" at column 8", 7,
                       "sin(x,y)\n       ^\n"},
        ParseErrorCase{"AfterAWideCharacter", "x+\"\xC3\xA9\")",
                       "Unexpected parenthesis \")\" at column 6", 6, "x+\"\xC3\xA9\")\n     ^\n"},
        ParseErrorCase{"Empty", "", "Expression is empty.", -1, ""},
        ParseErrorCase{"ListOfValues", "x, y",
                       "The formula gives 2 values separated by commas; it must give one", -1, ""}),
    [](const auto& row) { return std::string(row.param.Name); });

TEST(FormulaSurface, WithNoFiniteValueAnywhereIsAnErrorNamingTheRange)
{
    struct Case {
        const char* Expression;
        double Range;
        const char* Message;
    };
    // The last row depends on the even grid of 10, which has no point at 0. The smallest x is
    // about 1.1e299, its square overflows, and infinity less infinity is NaN at every point; an
    // odd grid would have a finite 0 in the middle.
    for (const Case& c : {Case{"1/0", 2, "the formula has no finite value on -2..2"},
                          Case{"sqrt(-1)", 2, "the formula has no finite value on -2..2"},
                          Case{"log(0)", 0.5, "the formula has no finite value on -0.5..0.5"},
                          Case{"x^2-y^2", 1e300, "the formula has no finite value on -1e+300..1e+300"}}) {
        try {
            MakeFormulaSurface(c.Expression, c.Range, 10);
            ADD_FAILURE() << "no error for " << c.Expression;
        } catch (const EFormulaHasNoValue& error) {
            EXPECT_EQ(std::string(error.what()), c.Message);
        }
    }
    // One finite value is enough to draw a point's neighbours with: no error.
    EXPECT_NO_THROW(MakeFormulaSurface("1/(x*x+y*y)", 2, 3));
}

TEST(FormulaSurface, RefusesARangeOrGridOutOfBounds)
{
    // NaN needs a row of its own, since it compares false with every bound and so slips past a
    // check such as range <= 0.
    for (const double range : {0.0, -1.0, std::nan(""), HUGE_VAL})
        EXPECT_THROW(MakeFormulaSurface("x", range, 10), EFormulaError) << range;
    // One step outside either bound is refused and, below, the bounds themselves are accepted, so
    // both are inclusive.
    for (const int grid : {MinFormulaGridSize - 1, MaxFormulaGridSize + 1})
        EXPECT_THROW(MakeFormulaSurface("x", 2, grid), EFormulaError) << grid;
    for (const int grid : {MinFormulaGridSize, MaxFormulaGridSize})
        EXPECT_EQ(MakeFormulaSurface("x", 2, grid).GridSize, grid);
}

// The formula's sin, cos and tan are the program's own, which the page shares, not the C
// library's: each is compared with ours, written out in full, at an angle where the C library's
// last bit is another, so that only the last x of the grid of 3 (-a, 0, a) holds it.
TEST(FormulaSurface, TakesItsSineCosineAndTangentFromTheProgramsOwn)
{
    struct Case {
        const char* Name;
        double (*Function)(double);
        double Angle;
    };
    for (const Case& c : {Case{"sin", Sine, 0x1.4bc08f251d867p+2},   // 297 degrees
                          Case{"cos", Cosine, 0x1.7c57972e6e21ep+3}, // 681 degrees
                          Case{"tan", Tangent, 0x1.6ac5b262ca1ffp+849}}) {
        // The comparison gives 1 where the two sides are equal and 0 elsewhere, which scales to
        // heights 1 and -1. A difference in the last bit would make it 0 at all grid points, a
        // flat surface at height 0, and the first expectation would fail. The text must therefore
        // read back as exactly the same double.
        const std::string formula =
            std::string(c.Name) + "(x) == " + ShortestDoubleText(c.Function(c.Angle));
        const TFormulaSurface surface = MakeFormulaSurface(formula, c.Angle, 3);
        EXPECT_EQ(surface.Height(2, 0), 1.0) << formula;
        EXPECT_EQ(surface.Height(1, 0), -1.0) << formula;
    }
}

} // namespace
} // namespace vexilo
