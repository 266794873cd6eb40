#include "ObserverTraceMarks.h"

#include "ObserverScene.h"
#include "RecordingCanvas.h"
#include "RedrawTrace.h"
#include "SceneTestSupport.h"
#include "SilentCanvas.h"
#include "TraceStage.h"
#include "TwoSegmentsFigure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace vexilo {
namespace {

using namespace testing_support;

constexpr int Width = 1280, Height = 960;

// The screen's corners lie at (±2.5, -5, ±2.5): it shows |x| and |z| up to half the depth, up to
// 5 at the origin's depth, so clipping cuts segment 1 at x = -5 and x = 5.
constexpr TSceneValues Values = TwoSegmentValues;

THVector At(double x, double y, double z) { return MakeVector3D(x, y, z); }

TSegmentTrace TraceOf(const TFigure* figure, const TSceneValues& values, int segment,
                      TViewProjection projection = viewPerspective)
{
    TSilentCanvas canvas(PictureSize, PictureSize);
    TRedrawTrace traced =
        TraceRedraw(canvas, PictureSize, PictureSize, figure, values, projection, segment);
    EXPECT_EQ(traced.Segments.size(), 1u);
    return traced.Segments.empty() ? TSegmentTrace{} : traced.Segments.front();
}

// The observer's picture of the two segments, with a trace marked or none, and where its own
// pipeline puts a world point. It looks at the middle between the eye and the figure from close
// by, so that a world unit is some 30 of its pixels.
class Observed {
public:
    explicit Observed(TViewProjection projection = viewPerspective) : Projection(projection) {}

    std::vector<RecordedLine> Lines(const TObserverTrace& trace = {}) const
    {
        TOutlineMemo outlines;
        RecordingCanvas canvas(Width, Height);
        TObserverOptions options;
        options.Trace = trace;
        RenderObserverScene(canvas, Width, Height, &TwoSegments(), outlines, Values, Projection,
                            Eye, options);
        return canvas.Lines;
    }

    Pixel PixelOf(const THVector& world) const
    {
        return PixelInView(ObserverViewOf(&TwoSegments(), Eye, Width, Height), Width, Height,
                           world);
    }

    // A line of the colour passing within a pixel and a half of the world point.
    bool LineNear(const std::vector<RecordedLine>& lines, TColor color, const THVector& world) const
    {
        const Pixel p = PixelOf(world);
        return std::any_of(lines.begin(), lines.end(), [&](const RecordedLine& l) {
            return l.Color == color && Distance(l, p) <= 1.5;
        });
    }

    // A short line of the colour with both ends close round the world point: a piece of a marker.
    bool MarkerAt(const std::vector<RecordedLine>& lines, TColor color, const THVector& world) const
    {
        const Pixel p = PixelOf(world);
        const auto near = [&p](int x, int y) {
            return std::abs(x - p.Column) <= 4 && std::abs(y - p.Row) <= 4;
        };
        return std::any_of(lines.begin(), lines.end(), [&](const RecordedLine& l) {
            return l.Color == color && near(l.X0, l.Y0) && near(l.X1, l.Y1);
        });
    }

private:
    static double Distance(const RecordedLine& l, Pixel p)
    {
        const double dx = l.X1 - l.X0, dy = l.Y1 - l.Y0;
        const double run = dx * dx + dy * dy;
        const double t =
            run == 0 ? 0 : std::clamp(((p.Column - l.X0) * dx + (p.Row - l.Y0) * dy) / run, 0.0, 1.0);
        return std::hypot(l.X0 + t * dx - p.Column, l.Y0 + t * dy - p.Row);
    }

    TViewProjection Projection;
    TObserverEye Eye{60, 20, 30, {0, -5, 0}};
};

bool HasColor(const std::vector<RecordedLine>& lines, TColor color)
{
    return std::any_of(lines.begin(), lines.end(),
                       [color](const RecordedLine& l) { return l.Color == color; });
}

TEST(ObserverTraceMarks, theSegmentCrossingTheViewHasTwoRoundsOfClipping)
{
    const TSegmentTrace trace = TraceOf(&TwoSegments(), Values, 1);
    ASSERT_EQ(trace.Rounds.size(), 2u);
    EXPECT_EQ(trace.Outcome, TClipOutcome::Clipped);
    EXPECT_EQ(TraceStageCount(trace), 7);
}

// Which marks each stage shows; the stages before it stay shown.
struct StageRow {
    const char* Name;
    int Stage;
    int RoundsDone;
    bool Sides, Rays, PixelEnds;
};

class EachStage : public ::testing::TestWithParam<StageRow> {};

TEST_P(EachStage, addsItsOwnMarksWhereTheEnginePutTheSegment)
{
    const StageRow& row = GetParam();
    const TSegmentTrace trace = TraceOf(&TwoSegments(), Values, 1);
    const Observed observed;
    const auto lines = observed.Lines({&trace, row.Stage});

    EXPECT_TRUE(observed.MarkerAt(lines, clTraceMark, At(-10, 0, 0)));
    EXPECT_TRUE(observed.MarkerAt(lines, clTraceMark, At(10, 0, 0)));

    // Worked by hand: each round puts the end it moves on the side at x = -5 or x = 5.
    bool startCut = false, endCut = false;
    for (int r = 0; r < 2; ++r) {
        const bool done = r < row.RoundsDone;
        const bool start = trace.Rounds[static_cast<std::size_t>(r)].MovedStart;
        (start ? startCut : endCut) = done;
        EXPECT_EQ(observed.MarkerAt(lines, clTraceMark, At(start ? -5 : 5, 0, 0)), done)
            << "round " << r;
    }
    EXPECT_EQ(observed.LineNear(lines, clTraceCutAway, At(-7.5, 0, 0)), startCut);
    EXPECT_EQ(observed.LineNear(lines, clLime, At(-7.5, 0, 0)), !startCut);
    EXPECT_EQ(observed.LineNear(lines, clTraceCutAway, At(7.5, 0, 0)), endCut);
    EXPECT_EQ(observed.LineNear(lines, clLime, At(7.5, 0, 0)), !endCut);

    // The ends lie beyond the left and the right side, and neither above nor below: the screen's
    // edges on those sides.
    for (const double x : {-2.5, 2.5})
        for (const double z : {-1.5, 1.5})
            EXPECT_EQ(observed.LineNear(lines, clTraceMark, At(x, -5, z)), row.Sides)
                << x << ", " << z;
    for (const double z : {-2.5, 2.5})
        EXPECT_FALSE(observed.LineNear(lines, clTraceMark, At(0, -5, z))) << z;

    // The rays from the eye through the kept ends, checked between the screen and the ends, cross
    // the screen at its right and left edges.
    for (const double x : {-3.75, 3.75})
        EXPECT_EQ(observed.LineNear(lines, clTraceMark, At(x, -2.5, 0)), row.Rays) << x;
    for (const double x : {-2.5, 2.5}) {
        EXPECT_EQ(observed.MarkerAt(lines, clTraceMark, At(x, -5, 0)), row.Rays) << x;
        EXPECT_EQ(observed.MarkerAt(lines, clTracePixel, At(x, -5, 0)), row.PixelEnds) << x;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ObserverTraceMarks, EachStage,
    ::testing::Values(StageRow{"world", 0, 0, false, false, false},
                      StageRow{"eye", 1, 0, false, false, false},
                      StageRow{"pyramidsFrame", 2, 0, true, false, false},
                      StageRow{"firstRound", 3, 1, true, false, false},
                      StageRow{"secondRound", 4, 2, true, false, false},
                      StageRow{"screen", 5, 2, true, true, false},
                      StageRow{"pixels", 6, 2, true, true, true}),
    [](const ::testing::TestParamInfo<StageRow>& row) { return std::string(row.param.Name); });

// The marks are drawn bold, two pixels across their line, where the figure's own lines are one:
// counted in the picture's pixels at a point of the line, across it.
struct BoldRow {
    const char* Name;
    int Stage;
    TColor Color;
    THVector On, Along; // a point of the marked line, and another one further along it
};

class BoldMarks : public ::testing::TestWithParam<BoldRow> {};

TEST_P(BoldMarks, areTwoPixelsAcrossTheirLine)
{
    const BoldRow& row = GetParam();
    const TSegmentTrace trace = TraceOf(&TwoSegments(), Values, 1);
    const Observed observed;
    const QImage picture = PictureFromLines(observed.Lines({&trace, row.Stage}), Width, Height);
    const Pixel on = observed.PixelOf(row.On), along = observed.PixelOf(row.Along);
    EXPECT_EQ(WidthAcross(picture, row.Color, on, along), 2);
    // The figure's own line, unmarked, is one pixel across.
    if (row.Color == clLime) {
        const QImage plain = PictureFromLines(observed.Lines(), Width, Height);
        EXPECT_EQ(WidthAcross(plain, row.Color, on, along), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ObserverTraceMarks, BoldMarks,
    ::testing::Values(BoldRow{"theKeptPieceInItsColour", 4, clLime, At(2, 0, 0), At(4, 0, 0)},
                      BoldRow{"aPieceClippingCutAway", 4, clTraceCutAway, At(-7.5, 0, 0),
                              At(-9, 0, 0)},
                      BoldRow{"aSideOfTheView", 2, clTraceMark, At(2.5, -5, 1), At(2.5, -5, 2)}),
    [](const ::testing::TestParamInfo<BoldRow>& row) { return std::string(row.param.Name); });

TEST(ObserverTraceMarks, aDroppedSegmentKeepsNoPartInTheFiguresColourOnceClippingHasDroppedIt)
{
    const TSegmentTrace trace = TraceOf(&TwoSegments(), Values, 2);
    ASSERT_FALSE(trace.Drawn());
    ASSERT_EQ(TraceStageCount(trace), 3); // both ends beyond the right side: no round
    const Observed observed;
    // The figure itself draws the dropped segment light grey: any purple is the mark's.
    EXPECT_TRUE(HasColor(observed.Lines({&trace, 0}), clPurple));
    const auto dropped = observed.Lines({&trace, 2});
    EXPECT_FALSE(HasColor(dropped, clPurple));
    EXPECT_TRUE(observed.LineNear(dropped, clTraceCutAway, At(10, 0, 1)));
    EXPECT_FALSE(HasColor(dropped, clTracePixel));
}

// Perspective draws each ray from the eye; parallel along the line of sight, from the eye's
// plane through the screen point at (5, -5, 0) to the kept end at (5, 0, 0), the box as wide at
// the screen as at the origin.
TEST(ObserverTraceMarks, parallelRaysRunAlongTheLineOfSight)
{
    const TSegmentTrace trace = TraceOf(&TwoSegments(), Values, 1, viewParallel);
    ASSERT_TRUE(trace.Drawn());
    const Observed observed(viewParallel);
    const auto lines = observed.Lines({&trace, TraceStageCount(trace) - 2});
    EXPECT_TRUE(observed.LineNear(lines, clTraceMark, At(5, -7.5, 0)));
    EXPECT_TRUE(observed.LineNear(lines, clTraceMark, At(-5, -2.5, 0)));
    EXPECT_TRUE(observed.MarkerAt(lines, clTraceMark, At(5, -5, 0)));
    EXPECT_FALSE(observed.LineNear(lines, clTraceMark, At(3.75, -2.5, 0)));
}

// The pixel ends are read off the pixels the trace holds, for the picture it counts them in: a
// pixel X of N across lies at -1 + 2X / (N - 1) of the screen's half width, a row Y at
// 1 - 2Y / (N - 1) of its half height, and the screen stands at y = -5, 2.5 to each side.
struct PixelRow {
    const char* Name;
    int Picture;
    std::int32_t X0, Y0, X1, Y1;
};

class PixelEnds : public ::testing::TestWithParam<PixelRow> {};

TEST_P(PixelEnds, lieOnTheScreenWhereTheirPixelsLieInThePicture)
{
    const PixelRow& row = GetParam();
    TSegmentTrace trace = TraceOf(&TwoSegments(), Values, 1);
    ASSERT_TRUE(trace.Line);
    trace.Line->X0 = row.X0;
    trace.Line->Y0 = row.Y0;
    trace.Line->X1 = row.X1;
    trace.Line->Y1 = row.Y1;
    const Observed observed;
    const auto lines = observed.Lines({&trace, TraceStageCount(trace) - 1, row.Picture, row.Picture});
    const double n = row.Picture - 1;
    const auto place = [n](std::int32_t X, std::int32_t Y) {
        return At(2.5 * (-1 + 2 * X / n), -5, 2.5 * (1 - 2 * Y / n));
    };
    EXPECT_TRUE(observed.MarkerAt(lines, clTracePixel, place(row.X0, row.Y0)));
    EXPECT_TRUE(observed.MarkerAt(lines, clTracePixel, place(row.X1, row.Y1)));
}

INSTANTIATE_TEST_SUITE_P(
    ObserverTraceMarks, PixelEnds,
    ::testing::Values(PixelRow{"cornersOfThePicture", PictureSize, 0, 0, 393, 393},
                      PixelRow{"cornersAtTwiceTheResolution", 2 * PictureSize, 0, 787, 787, 0},
                      PixelRow{"aQuarterIn", PictureSize, 98, 196, 294, 98}),
    [](const ::testing::TestParamInfo<PixelRow>& row) { return std::string(row.param.Name); });

TEST(ObserverTraceMarks, aStageBeyondTheTracesStagesIsTheNearestOne)
{
    const Observed observed;
    for (const int segment : {1, 2}) { // clipped, dropped
        const TSegmentTrace trace = TraceOf(&TwoSegments(), Values, segment);
        const int last = TraceStageCount(trace) - 1;
        EXPECT_EQ(observed.Lines({&trace, -3}), observed.Lines({&trace, 0})) << segment;
        EXPECT_EQ(observed.Lines({&trace, last + 1}), observed.Lines({&trace, last})) << segment;
        EXPECT_EQ(observed.Lines({&trace, 1 << 30}), observed.Lines({&trace, last})) << segment;
    }
}

TEST(ObserverTraceMarks, aTraceThatIsNotOfTheFigureShownMarksNothing)
{
    struct Row {
        const char* Name;
        TSegmentTrace Trace;
    };
    TSegmentTrace untold = TraceOf(&TwoSegments(), Values, 1);
    untold.WorldFrom = {}; // a kept point filled before the tracer began
    TSegmentTrace renumbered = TraceOf(&TwoSegments(), Values, 1);
    renumbered.Segment = 5;
    const Row rows[] = {
        {"the cube's first segment", TraceOf(FigureAt(0), *FigurePreset(0), 1)},
        {"a start never told", untold},
        {"a number the figure has not", renumbered},
    };
    const Observed observed;
    const auto plain = observed.Lines();
    for (const Row& row : rows)
        EXPECT_EQ(observed.Lines({&row.Trace, 3}), plain) << row.Name;
}

} // namespace
} // namespace vexilo
