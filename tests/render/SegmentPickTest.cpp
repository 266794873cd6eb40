/*
 * Checks the search for the drawn line nearest to a pixel. PixelDistance is first tested by itself
 * against distances known from geometry. The grid test then uses it to search a full trace of the
 * redraw, and PickSegment must give the same segment number at every grid point. The last test has
 * a figure that throws while drawing, and what it drew before that must still be found.
 */
#include "SegmentPick.h"

#include "FigureTable.h"
#include "RedrawTrace.h"
#include "SilentCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vexilo {
namespace {

constexpr int Size = 394;

TEST(PixelDistance, isTheDistanceToThePieceBetweenTheEndPixels)
{
    struct Row {
        const char* Name;
        TDrawnLine Line;
        double X, Y;
        double Expected;
    };
    // The last four numbers of a line are its end pixels, and the distances follow from these
    // alone. From (13, 4) the nearest point of the piece is its end (10, 0), 3 across and 4 down,
    // so the distance is 5; the endless line would give 4.
    const Row rows[] = {
        {"on the line", {0, 0, 0, 0, 0, 0, 10, 0}, 4, 0, 0},
        {"square to the middle", {0, 0, 0, 0, 0, 0, 10, 0}, 4, 3, 3},
        {"beyond an end, to that end", {0, 0, 0, 0, 0, 0, 10, 0}, 13, 4, 5},
        {"before the start, to the start", {0, 0, 0, 0, 2, 2, 10, 2}, -1, -2, 5},
        // The corner (0, 10) lies 10 / sqrt(2) from the line y = x.
        {"beside a diagonal", {0, 0, 0, 0, 0, 0, 10, 10}, 0, 10, 10 / std::sqrt(2.0)},
        {"a line of one pixel is that pixel", {0, 0, 0, 0, 5, 5, 5, 5}, 8, 9, 5},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(PixelDistance(row.X, row.Y, row.Line), row.Expected, 1e-12) << row.Name;
}

// DropsSegments says whether clipping must remove at least one segment in this view, which is
// where numbering by drawn lines and by all segments would come apart.
struct ViewCase {
    const char* Name;
    int Figure;
    TSceneValues Values;
    bool DropsSegments;
};

// Every point of a grid over the picture picks what a search through the whole trace finds: the
// nearest drawn segment within the limit, the first of equals, numbered as the trace numbers
// segments, with those that clipping drops counted.
TEST(PickSegment, findsTheNearestDrawnSegmentAsNumberedByTheTraceOfTheWholeRedraw)
{
    const ViewCase views[] = {
        {"the cube's presets", 0, {30, 45, 11, 10, 30}, false},
        {"an eye inside the cube", 0, {30, 45, 1, 10, 30}, true},
        {"the football field close up", 4, {90, 30, 40, 5, 2}, true},
    };
    // In pixels, and inclusive: a line exactly 4 away still counts.
    constexpr double Limit = 4;
    for (const ViewCase& view : views) {
        const TFigure* figure = FigureAt(view.Figure);
        TSilentCanvas canvas(Size, Size);
        const TRedrawTrace all = TraceRedraw(canvas, Size, Size, figure, view.Values,
                                             viewPerspective, TSegmentRecorder::EverySegment);
        int dropped = 0;
        int found = 0;
        // Steps of 7 keep the slow search bearable: 57 rows of 56 points, each compared with the
        // whole trace.
        for (int y = 1; y < Size; y += 7)
            for (int x = 2; x < Size; x += 7) {
                // Stays 0 where no line is near enough, which is also what PickSegment must return
                // then; segments are numbered from 1.
                int expected = 0;
                double best = std::numeric_limits<double>::infinity();
                for (const TSegmentTrace& segment : all.Segments) {
                    if (!segment.Drawn())
                        continue;
                    const double d = PixelDistance(x, y, *segment.Line);
                    // The strict comparison with the best so far keeps the earlier segment when
                    // two are equally near, as where edges share a corner pixel.
                    if (d <= Limit && d < best) {
                        best = d;
                        expected = segment.Segment;
                    }
                }
                found += expected != 0 ? 1 : 0;
                const TSegmentPick pick = PickSegment(Size, Size, figure, view.Values,
                                                      viewPerspective, x, y, Limit);
                ASSERT_EQ(pick.Segment, expected) << view.Name << " at " << x << ", " << y;
            }
        for (const TSegmentTrace& segment : all.Segments)
            dropped += segment.Drawn() ? 0 : 1;
        // Guards against a grid that meets hardly any lines, where agreeing on 0 would prove
        // little.
        EXPECT_GT(found, 10) << view.Name << ": the grid should meet lines";
        // Makes sure that the view really tests what it was chosen for, with or without dropped
        // segments.
        EXPECT_EQ(dropped > 0, view.DropsSegments) << view.Name;
    }
}

TEST(PickSegment, ofAFailingRedrawFindsWhatWasDrawnBeforeTheError)
{
    // Borrows the preset and window of figure 0, so that its one segment is seen as the cube would
    // be, and then throws.
    const TFigure failing{"failing", FigureAt(0)->Preset, FigureAt(0)->Window, {},
                          [](TPantoGraph& p) {
                              p.JumpTo(MakeVector3D(0, 0, 0));
                              p.DrawTo(MakeVector3D(1, 0, 0));
                              throw Exception("the figure fails");
                          }};
    TSilentCanvas canvas(Size, Size);
    const TRedrawTrace traced = TraceRedraw(canvas, Size, Size, &failing, failing.Preset,
                                            viewPerspective, 1);
    // Both ASSERTs come before the line is used: the trace must hold the segment, and the segment
    // must have a line.
    ASSERT_EQ(traced.Segments.size(), 1u);
    ASSERT_TRUE(traced.Segments[0].Drawn());
    const TDrawnLine& line = *traced.Segments[0].Line;
    // Aims at the line's own end pixel, at distance 0, so the limit of 1 is met if the segment
    // outlived the error.
    const TSegmentPick pick = PickSegment(Size, Size, &failing, failing.Preset, viewPerspective,
                                          line.X1, line.Y1, 1);
    EXPECT_EQ(pick.Segment, 1);
}

} // namespace
} // namespace vexilo
