/*
 * Checks LineMeetsRect, the test of whether a line touches a picture, and TCoverageCanvas, which
 * forwards drawing calls to another canvas and remembers whether a line reached the picture. The
 * first is checked by a table of lines, the second with a recording canvas behind it that shows
 * what was passed on.
 */
#include "CoverageCanvas.h"

#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vexilo {
namespace {

struct LineRow {
    const char* Name;
    int X0, Y0, X1, Y1;
    bool Meets; // a 10 x 10 picture
};

void PrintTo(const LineRow& row, std::ostream* out) { *out << row.Name; }

class LineMeetsRectOf : public ::testing::TestWithParam<LineRow> {};

TEST_P(LineMeetsRectOf, aTenByTenPictureWhenItCrossesAnyOfItsPixels)
{
    const LineRow& row = GetParam();
    // Pixels run from 0 to 9 both ways; a point at x = 10 is already outside.
    const TRect picture{0, 0, 10, 10};
    EXPECT_EQ(LineMeetsRect(row.X0, row.Y0, row.X1, row.Y1, picture), row.Meets);
    // Swapping the ends must not change the answer.
    EXPECT_EQ(LineMeetsRect(row.X1, row.Y1, row.X0, row.Y0, picture), row.Meets);
}

// The two corner rows differ by little: from (8, -3) the diagonal reaches row 0 at x = 11 and
// misses, from (7, -2) at x = 9 and hits the last pixel.
INSTANTIATE_TEST_SUITE_P(
    TCoverageCanvas, LineMeetsRectOf,
    ::testing::Values(LineRow{"inside", 2, 3, 7, 8, true},
                      LineRow{"pointOnTheLastPixel", 9, 9, 9, 9, true},
                      LineRow{"pointJustOutside", 10, 4, 10, 4, false},
                      LineRow{"acrossFromFarOutside", -100000, 5, 100000, 5, true},
                      LineRow{"alongTheTopEdgeOutside", -5, -1, 15, -1, false},
                      LineRow{"pastTheCornerDiagonally", 8, -3, 13, 2, false},
                      LineRow{"clippingTheCorner", 7, -2, 12, 3, true},
                      LineRow{"endingOnTheFirstPixel", -8, -8, 0, 0, true}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(CoverageCanvas, passesEveryCallOnAndNotesALineOnlyWhereOneReachesThePicture)
{
    testing_support::RecordingCanvas inner(10, 10);
    TCoverageCanvas canvas(inner);
    canvas.FillRect({0, 0, 10, 10});
    canvas.SetPenColor(clRed);
    // Left of the picture over its full height, and the next line runs below it. Neither may
    // count, though both span the picture in one direction.
    canvas.DrawLine(-20, -20, -20, 30);
    EXPECT_FALSE(canvas.AnyLineInPicture());
    canvas.DrawLine(-20, 30, 30, 30);
    EXPECT_FALSE(canvas.AnyLineInPicture());
    canvas.DrawLine(30, 30, 5, 5);
    EXPECT_TRUE(canvas.AnyLineInPicture());

    EXPECT_EQ(inner.Fills.size(), 1u);
    const std::vector<testing_support::RecordedLine> expected{
        {clRed, -20, -20, -20, 30}, {clRed, -20, 30, 30, 30}, {clRed, 30, 30, 5, 5}};
    // Lines outside the picture are passed on too, unclipped, in order and with the pen's colour.
    EXPECT_EQ(inner.Lines, expected);
    EXPECT_EQ(canvas.PenColor(), clRed);
}

} // namespace
} // namespace vexilo
