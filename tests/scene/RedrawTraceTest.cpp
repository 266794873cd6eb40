/*
 * Checks that the trace of a redraw tells the same story as the redraw itself. TraceEverySegment
 * records a whole redraw, and the view tests walk its segments in step with the lines a
 * RecordingCanvas received. Two further tests ask for one segment at a time and compare it,
 * written as JSON, with its counterpart in the whole trace. The last one lets a figure throw
 * halfway and looks at what the trace still holds.
 */
#include "RedrawTrace.h"

#include "FigureTable.h"
#include "RecordingCanvas.h"
#include "SilentCanvas.h"
#include "TraceFormats.h"
#include "UserFigures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vexilo {
namespace {

using testing_support::RecordedLine;
using testing_support::RecordingCanvas;

// A surface with a hole in the middle: the grid's lines have gaps there.
const TFigure& Holed()
{
    // Within x * x + y * y < 0.5 the root is of a negative number, -0.5 at the origin, so there is
    // no height; at x = 1, y = 0 the height is about -1.59. The figure is static because the view
    // cases keep its address.
    static const TFigure figure =
        UserFigure("holed", MakeFormulaSurface("1 / (x * x + y * y - 0.5) ^ 0.5 - 3"));
    return figure;
}

// EverySegment stands where a single segment's number, counted from 1, would otherwise go.
TRedrawTrace TraceEverySegment(TCanvas& canvas, const TFigure* figure, const TSceneValues& values,
                               TViewProjection projection = viewPerspective)
{
    return TraceRedraw(canvas, PictureSize, PictureSize, figure, values, projection,
                       TSegmentRecorder::EverySegment);
}

struct ViewCase {
    const char* Name;
    // Not owned: the figure must live until the tests have run.
    const TFigure* Figure;
    std::optional<TSceneValues> Values; // none for the figure's preset
    TViewProjection Projection = viewPerspective;
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.Name; }

class RedrawTraceViews : public ::testing::TestWithParam<ViewCase> {};

// The index line moves on only for segments that were drawn, so both lists must agree in order as
// well as in content, and at the end no canvas line may be left over.
TEST_P(RedrawTraceViews, everyTracedLineIsTheLineTheCanvasReceivedAndNoneIsLeftOut)
{
    const ViewCase& c = GetParam();
    const TSceneValues values = c.Values.value_or(c.Figure->Preset);
    RecordingCanvas canvas(PictureSize, PictureSize);
    const TRedrawTrace trace = TraceEverySegment(canvas, c.Figure, values, c.Projection);

    ASSERT_EQ(trace.Error, nullptr);
    EXPECT_EQ(trace.SegmentCount, SegmentCountOf(*c.Figure));
    ASSERT_EQ(trace.Segments.size(), static_cast<std::size_t>(trace.SegmentCount));
    std::size_t line = 0;
    for (const TSegmentTrace& segment : trace.Segments) {
        SCOPED_TRACE(segment.Segment);
        // The position in the vector, found from the element's address, gives the expected number:
        // the first element must be segment 1. This needs the loop to go by reference, not by
        // copy.
        EXPECT_EQ(segment.Segment, static_cast<int>(&segment - trace.Segments.data()) + 1);
        const bool drawn = segment.Outcome == TClipOutcome::Inside ||
                           segment.Outcome == TClipOutcome::Clipped;
        // Asserted because the code below dereferences Line for a drawn segment.
        ASSERT_EQ(segment.Drawn(), drawn);
        // A segment wholly inside needs no clipping: it has no rounds, and the codes of both ends
        // are 0.
        if (segment.Outcome == TClipOutcome::Inside) {
            EXPECT_TRUE(segment.Rounds.empty());
            EXPECT_EQ(segment.CodeFrom | segment.CodeTo, 0);
        }
        if (segment.Outcome == TClipOutcome::Clipped) {
            EXPECT_FALSE(segment.Rounds.empty());
        }
        // A segment that was not drawn sent nothing to the canvas, so it must not use up a
        // recorded line.
        if (!drawn)
            continue;
        ASSERT_LT(line, canvas.Lines.size());
        const RecordedLine& received = canvas.Lines[line++];
        EXPECT_EQ((RecordedLine{received.Color, segment.Line->X0, segment.Line->Y0,
                                segment.Line->X1, segment.Line->Y1}),
                  received);
    }
    EXPECT_EQ(line, canvas.Lines.size());
}

const TFigure* Figure(int index) { return FigureAt(index); }

// Empty braces leave Values unset, and the test then takes the figure's own preset.
INSTANTIATE_TEST_SUITE_P(
    Views, RedrawTraceViews,
    ::testing::Values(
        ViewCase{"CubePreset", Figure(0), {}},
        ViewCase{"SpherePreset", Figure(1), {}},
        ViewCase{"SphereInCubePreset", Figure(2), {}},
        ViewCase{"SurfacePreset", Figure(3), {}},
        ViewCase{"FootballFieldPreset", Figure(4), {}},
        ViewCase{"EyeInsideTheCube", Figure(0), TSceneValues{30, 45, 1, 10, 30}},
        ViewCase{"FootballFieldCloseUp", Figure(4), TSceneValues{90, 30, 40, 5, 2}},
        ViewCase{"CubeParallel", Figure(0), {}, viewParallel},
        ViewCase{"SphereInCubeParallelFromInside", Figure(2), TSceneValues{20, 10, 1, 10, 30},
                 viewParallel},
        ViewCase{"SurfaceWithGaps", &Holed(), {}}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(RedrawTrace, oneSegmentAskedForIsTheSameAsThatSegmentOfTheWholeTrace)
{
    const TSceneValues inside{30, 45, 1, 10, 30};
    RecordingCanvas canvas(PictureSize, PictureSize);
    const TRedrawTrace all = TraceEverySegment(canvas, FigureAt(0), inside);
    // With no segments the loop would check nothing and the test would pass.
    ASSERT_GT(all.SegmentCount, 0);
    for (const TSegmentTrace& wanted : all.Segments) {
        // The canvas is used again for each redraw and its lines pile up, which does no harm as
        // they are not read here.
        const TRedrawTrace one = TraceRedraw(canvas, PictureSize, PictureSize, FigureAt(0),
                                             inside, viewPerspective, wanted.Segment);
        ASSERT_EQ(one.Segments.size(), 1u);
        // The count covers the whole redraw even though a single segment is kept.
        EXPECT_EQ(one.SegmentCount, all.SegmentCount);
        // Each segment's numbers are worked out in the scene of its own trace. The formatter then
        // gets them one at a time, as a pointer and a length of 1, so the texts can be compared
        // directly.
        const TTraceNumbers numbers[] = {TraceNumbersOf(one.Segments[0], one.Scene),
                                         TraceNumbersOf(wanted, all.Scene)};
        EXPECT_EQ(TraceInFormat(TTraceFormat::Json, {numbers, 1}, one.SegmentCount),
                  TraceInFormat(TTraceFormat::Json, {numbers + 1, 1}, all.SegmentCount));
    }
}

// The surface meets each grid point twice: along its rows, where the point is carried and kept,
// then along its columns, drawing to what was kept. A segment asked for alone, in either half,
// has the world ends and numbers that the whole trace gives it, though the recorder keeps
// nothing after it.
TEST(RedrawTrace, aSegmentOfKeptPointsAskedForAloneIsThatSegmentOfTheWholeTrace)
{
    const TFigure* surface = nullptr;
    // Found by name, so the test does not depend on the figure's place in the table. The reference
    // matters: the address of a copy would be invalid after the loop.
    for (const TFigure& figure : Figures())
        if (figure.Name == "Surface")
            surface = &figure;
    ASSERT_NE(surface, nullptr);
    const TSceneValues values{30, 45, 17, 10, 30};
    TSilentCanvas canvas(PictureSize, PictureSize);
    const TRedrawTrace all = TraceEverySegment(canvas, surface, values);
    const int rows = all.SegmentCount / 2; // the columns draw as many segments as the rows
    // The list below goes up to rows + 2, which stays within the total of 2 * rows only from 2
    // rows' segments on.
    ASSERT_GT(rows, 1);
    // The ends of both halves and the steps just after their starts: with 800 segments these would
    // be 1, 2, 400, 401, 402 and 800.
    for (const int wanted : {1, 2, rows, rows + 1, rows + 2, all.SegmentCount}) {
        const TRedrawTrace one =
            TraceRedraw(canvas, PictureSize, PictureSize, surface, values, viewPerspective, wanted);
        ASSERT_EQ(one.Segments.size(), 1u) << wanted;
        EXPECT_EQ(one.SegmentCount, all.SegmentCount) << wanted;
        // Segments are numbered from 1 and the vector from 0.
        const TSegmentTrace& whole = all.Segments[static_cast<std::size_t>(wanted - 1)];
        const TTraceNumbers numbers[] = {TraceNumbersOf(one.Segments[0], one.Scene),
                                         TraceNumbersOf(whole, all.Scene)};
        EXPECT_EQ(TraceInFormat(TTraceFormat::Json, {numbers, 1}, one.SegmentCount),
                  TraceInFormat(TTraceFormat::Json, {numbers + 1, 1}, all.SegmentCount))
            << wanted;
    }
}

TEST(RedrawTrace, aRedrawThatFailsKeepsItsErrorAndWhatWasTracedBeforeIt)
{
    // Borrows the preset and window of figure 0 and brings its own drawing: the jump places the
    // pen without making a segment, each DrawTo makes one, and the throw comes after the second.
    const TFigure failing{"failing", FigureAt(0)->Preset, FigureAt(0)->Window, {},
                          [](TPantoGraph& p) {
                              p.JumpTo(MakeVector3D(0, 0, 0));
                              p.DrawTo(MakeVector3D(1, 0, 0));
                              p.DrawTo(MakeVector3D(1, 1, 0));
                              throw EGraphicsError("the figure gives up");
                          }};
    RecordingCanvas canvas(PictureSize, PictureSize);
    const TRedrawTrace trace = TraceEverySegment(canvas, &failing, failing.Preset);
    // TraceRedraw returns normally and hands the exception over in Error; rethrowing it below
    // shows that its type survived.
    ASSERT_NE(trace.Error, nullptr);
    EXPECT_THROW(std::rethrow_exception(trace.Error), EGraphicsError);
    EXPECT_EQ(trace.SegmentCount, 2);
    ASSERT_EQ(trace.Segments.size(), 2u);
    // The second segment ends at (1, 1, 0), so the element at index 1 is 1, where the first
    // segment's would be 0.
    EXPECT_EQ(trace.Segments[1].WorldTo.Elements[1], 1.0);
    EXPECT_EQ(canvas.Lines.size(), 2u);
    // Its segments can still be read in the scene they were drawn in.
    EXPECT_EQ(trace.Scene.View.EyeFrame.Elements[3][2],
              SceneViewOf(&failing, failing.Preset).EyeFrame.Elements[3][2]);
    EXPECT_EQ(trace.Scene.PictureWidth, PictureSize);
}

} // namespace
} // namespace vexilo
