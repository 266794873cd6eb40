#include "FigureOutline.h"

#include "FigureTable.h"
#include "ObserverScene.h"
#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vexilo {
namespace {

// A square drawn round twice, in two colours, with a jump between; it can be told to fail
// after a number of lines. Counts how often it is drawn.
struct TSquare {
    std::shared_ptr<int> Drawn = std::make_shared<int>(0);
    int FailAfter = -1;

    TFigure Figure() const
    {
        TFigure figure = *FigureAt(0);
        figure.Draw = [drawn = Drawn, failAfter = FailAfter](TPantoGraph& p) {
            ++*drawn;
            const THVector corners[] = {MakeVector3D(1, 1, 0), MakeVector3D(-1, 1, 0),
                                        MakeVector3D(-1, -1, 0), MakeVector3D(1, -1, 0)};
            int lines = 0;
            for (TColor color : {clRed, clBlue}) {
                p.SetPenColor(color);
                p.JumpTo(corners[3]);
                for (const THVector& corner : corners) {
                    if (lines++ == failAfter)
                        throw std::runtime_error("the square gives up");
                    p.DrawTo(corner);
                }
            }
        };
        return figure;
    }
};

TEST(FigureOutline, numbersEachPointOnceAndKeepsEverySegmentWithItsColour)
{
    const TFigureOutline outline = TraceOutline(TSquare{}.Figure());
    ASSERT_EQ(outline.Points.size(), 4u);
    EXPECT_EQ(outline.Points[0].Elements[0], 1); // the corner jumped to first
    EXPECT_EQ(outline.Points[0].Elements[1], -1);
    ASSERT_EQ(outline.Segments.size(), 8u);
    for (std::size_t k = 0; k < 8; ++k) {
        const TOutlineSegment& s = outline.Segments[k];
        EXPECT_EQ(s.From, k % 4 == 0 ? 0 : static_cast<std::int32_t>(k % 4));
        EXPECT_EQ(s.To, static_cast<std::int32_t>((k + 1) % 4));
        EXPECT_EQ(s.Color, k < 4 ? clRed : clBlue);
    }
    EXPECT_FALSE(outline.Error);
}

// The box and the colours are those of what the outline kept, so a figure cut short by its error
// shows only the colours it reached.
TEST(FigureOutline, keepsTheBoxRoundItsPointsAndEachColourOnceInTheOrderFirstDrawn)
{
    struct TCase {
        const char* Name;
        int FailAfter;
        std::vector<TColor> Colors;
    };
    const TCase cases[] = {
        {"whole", -1, {clRed, clBlue}},
        {"cut short in the first colour", 3, {clRed}},
        {"cut short in the second colour", 5, {clRed, clBlue}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSquare square;
        square.FailAfter = c.FailAfter;
        const TFigureOutline outline = TraceOutline(square.Figure());
        EXPECT_EQ(outline.Colors, c.Colors);
        const THVector middle = outline.Bounds.Middle();
        EXPECT_EQ(middle.Elements[0], 0);
        EXPECT_EQ(middle.Elements[1], 0);
        EXPECT_EQ(middle.Elements[2], 0);
        EXPECT_DOUBLE_EQ(outline.Bounds.HalfDiagonal(), std::sqrt(2.0)); // (1, 1, 0) from the middle
    }
}

TEST(FigureOutline, isTracedOnceForAFigureButAgainForAnotherAfterAForgetAndAfterAnError)
{
    const TSquare square;
    const TFigure figure = square.Figure();
    const TFigure copy = figure;
    TOutlineMemo outlines;
    EXPECT_EQ(outlines.Of(figure), outlines.Of(figure));
    EXPECT_EQ(*square.Drawn, 1);
    outlines.Of(copy);
    EXPECT_EQ(*square.Drawn, 2);
    outlines.Of(figure); // the memo keeps only the figure asked for last
    EXPECT_EQ(*square.Drawn, 3);
    outlines.Forget();
    outlines.Of(figure);
    EXPECT_EQ(*square.Drawn, 4);

    const TSquare failing{std::make_shared<int>(0), 5};
    const TFigure cutShort = failing.Figure();
    const auto outline = outlines.Of(cutShort);
    EXPECT_EQ(outline->Segments.size(), 5u);
    EXPECT_TRUE(outline->Error);
    outlines.Of(cutShort);
    EXPECT_EQ(*failing.Drawn, 2);
}

// As when the observer followed the figure line by line: what came before the error is drawn.
TEST(FigureOutline, letsTheObserverDrawWhatCameBeforeTheFiguresErrorAndThenRaiseIt)
{
    const TFigure figure = TSquare{std::make_shared<int>(0), 5}.Figure();
    const TSceneValues values = figure.Preset;
    const TObserverEye eye = ObserverStart(0, values, viewPerspective);
    testing_support::RecordingCanvas canvas(200, 200);
    TOutlineMemo outlines;
    EXPECT_THROW(RenderObserverScene(canvas, 200, 200, &figure, outlines, values, viewPerspective,
                                     eye),
                 std::runtime_error);
    EXPECT_EQ(canvas.Lines.size(), 2u * 5u); // each line in the view and on the screen
}

} // namespace
} // namespace vexilo
