#include "GraphicsPrimitivesLibrary.h"

#include "PantoGraphTesting.h"
#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace vexilo {
namespace {

using testing_support::ComponentsOf;
using testing_support::RecordedLine;
using testing_support::RecordingCanvas;
using testing_support::StateOf;

// Without a transform the points are eye coordinates. On a canvas of 401 pixels (limits 400)
// with the window 0..1, the perspective puts (x, y, z) on the pixel (200 x/z + 200, 200 y/z + 200),
// drawn on canvas row 400 minus that.
class PantoGraphPipeline : public ::testing::Test {
protected:
    RecordingCanvas Canvas{401, 401};
    TPantoGraph P{Canvas};

    std::array<double, 5> Point(double x, double y, double z) { return ComponentsOf(MakeVector3D(x, y, z)); }
};

TEST_F(PantoGraphPipeline, aSegmentInsideTheViewIsOneLineFromThePenToItsEnd)
{
    P.JumpTo(MakeVector3D(0, 0, 1));
    EXPECT_EQ(P.PenX, 200);
    EXPECT_EQ(P.PenY, 200);
    P.DrawTo(MakeVector3D(0.5, -0.5, 1));
    ASSERT_EQ(Canvas.Lines.size(), 1u);
    EXPECT_EQ(Canvas.Lines[0], (RecordedLine{0, 200, 200, 300, 300}));
    EXPECT_EQ(P.PenX, 300);
    EXPECT_EQ(P.PenY, 100);
    EXPECT_EQ(ComponentsOf(P.LastPoint), Point(0.5, -0.5, 1));
}

TEST_F(PantoGraphPipeline, aSegmentThatLeavesEndsOnTheBoundaryAndTheNextOneComingBackStartsThere)
{
    P.JumpTo(MakeVector3D(0, 0, 1));
    P.DrawTo(MakeVector3D(2, 0, 1)); // crosses x = z at (1, 0, 1)
    ASSERT_EQ(Canvas.Lines.size(), 1u);
    EXPECT_EQ(Canvas.Lines[0], (RecordedLine{0, 200, 200, 400, 200}));
    EXPECT_EQ(ComponentsOf(P.LastPoint), Point(2, 0, 1));
    EXPECT_EQ(P.PenX, 400);
    EXPECT_EQ(P.PenY, 200);

    // From (2, 0, 1) to (0, 0.5, 1) the segment enters halfway, at (1, 0.25, 1): pixel (400, 250).
    P.DrawTo(MakeVector3D(0, 0.5, 1));
    ASSERT_EQ(Canvas.Lines.size(), 2u);
    EXPECT_EQ(Canvas.Lines[1], (RecordedLine{0, 400, 150, 200, 100}));
    EXPECT_EQ(P.PenX, 200);
    EXPECT_EQ(P.PenY, 300);
}

// From (0, 0, -1) along the axis the start is clipped to the eye, (0, 0, 0): only its depth changes.
TEST_F(PantoGraphPipeline, aStartMovedByClippingOnlyInDepthStillMovesThePen)
{
    P.JumpTo(MakeVector3D(0, 0, -1));
    P.PixelMoveTo(5, 5);
    P.DrawTo(MakeVector3D(0, 0, 1));
    ASSERT_EQ(Canvas.Lines.size(), 1u);
    EXPECT_EQ(Canvas.Lines[0], (RecordedLine{0, 200, 200, 200, 200}));
}

TEST_F(PantoGraphPipeline, aSegmentWhollyOutsideDrawsNothingButBecomesTheLastPoint)
{
    P.JumpTo(MakeVector3D(0, 0, 1));
    P.DrawTo(MakeVector3D(2, 0, 1));
    P.DrawTo(MakeVector3D(3, 0.5, 1));
    P.DrawTo(MakeVector3D(0, 0, -1)); // behind the eye
    EXPECT_EQ(Canvas.Lines.size(), 1u);
    EXPECT_EQ(P.PenX, 400);
    EXPECT_EQ(P.PenY, 200);
    EXPECT_EQ(ComponentsOf(P.LastPoint), Point(0, 0, -1));
}

TEST_F(PantoGraphPipeline, aJumpOutsideTheViewportLeavesThePenAndTheNextSegmentStartsAtItsCrossing)
{
    P.PixelMoveTo(17, 23);
    P.JumpTo(MakeVector3D(2, 0, 1)); // pixel column 600
    EXPECT_EQ(P.PenX, 17);
    EXPECT_EQ(P.PenY, 23);
    EXPECT_EQ(ComponentsOf(P.LastPoint), Point(2, 0, 1));
    EXPECT_TRUE(Canvas.Lines.empty());

    P.DrawTo(MakeVector3D(0, 0.5, 1));
    ASSERT_EQ(Canvas.Lines.size(), 1u);
    EXPECT_EQ(Canvas.Lines[0], (RecordedLine{0, 400, 150, 200, 100}));
}

// The jump's test is on the pixel, bounds included, whatever the point's place in the pyramid.
TEST_F(PantoGraphPipeline, aJumpMovesThePenExactlyWhenItsPixelLiesInTheViewport)
{
    const struct {
        const char* Name;
        double X, Y, Z;
        bool Moves;
        std::int32_t PixelX, PixelY;
    } cases[] = {
        {"on the right edge", 1, 0, 1, true, 400, 200},
        {"on the bottom-left corner", -1, -1, 1, true, 0, 0},
        {"just outside the pyramid, rounded onto the edge", 1.001, 0, 1, true, 400, 200},
        {"a pixel beyond the top", 0, 1.005, 1, false, 0, 0},
        {"behind the eye, projected into the window", 0.5, 0, -1, true, 100, 200},
    };
    for (const auto& c : cases) {
        P.PixelMoveTo(-7, -7);
        P.JumpTo(MakeVector3D(c.X, c.Y, c.Z));
        if (c.Moves) {
            EXPECT_EQ(P.PenX, c.PixelX) << c.Name;
            EXPECT_EQ(P.PenY, c.PixelY) << c.Name;
        } else {
            EXPECT_EQ(P.PenX, -7) << c.Name;
            EXPECT_EQ(P.PenY, -7) << c.Name;
        }
        EXPECT_EQ(ComponentsOf(P.LastPoint), Point(c.X, c.Y, c.Z)) << c.Name;
    }

    P.EnableClipping(false);
    P.JumpTo(MakeVector3D(2, 0, 1));
    EXPECT_EQ(P.PenX, 600);
    EXPECT_EQ(P.PenY, 200);
    EXPECT_TRUE(Canvas.Lines.empty());
}

TEST_F(PantoGraphPipeline, withoutClippingEveryPointIsDrawnToAlsoBehindTheEyeAndAtItsDepth)
{
    P.EnableClipping(false);
    P.JumpTo(MakeVector3D(0, 0, 1));
    P.DrawTo(MakeVector3D(0.5, 0.5, -1));   // x/z = -0.5: pixel (100, 100)
    P.DrawTo(MakeVector3D(0.3, 0.3, 1e-7)); // below the tolerance: the window centre
    P.DrawTo(MakeVector3D(4, 0, 1));        // far outside: pixel column 1000
    ASSERT_EQ(Canvas.Lines.size(), 3u);
    EXPECT_EQ(Canvas.Lines[0], (RecordedLine{0, 200, 200, 100, 300}));
    EXPECT_EQ(Canvas.Lines[1], (RecordedLine{0, 100, 300, 200, 200}));
    EXPECT_EQ(Canvas.Lines[2], (RecordedLine{0, 200, 200, 1000, 200}));
}

// With the window 0..2 a world unit is 200 pixels, and the orthographic projection keeps x and y.
TEST_F(PantoGraphPipeline, relativeOffsetsAddUpAcrossJumpsDrawsAndSwitchingTheModeOffAndOn)
{
    P.SetWorldWindow(0, 2, 0, 2);
    P.SelectProjection(projOrthoXY);
    P.EnableClipping(false);
    P.SetRelativeMode(true);
    P.JumpTo(MakeVector3D(1, 0, 0));
    P.DrawTo(MakeVector3D(0, 1, 0));
    EXPECT_EQ(ComponentsOf(P.AccumulatedPoint), Point(1, 1, 0));
    EXPECT_EQ(ComponentsOf(P.LastPoint), Point(1, 1, 0));

    P.SetRelativeMode(false);
    P.DrawTo(MakeVector3D(0, 0, 0));
    EXPECT_EQ(ComponentsOf(P.AccumulatedPoint), Point(1, 1, 0));

    P.SetRelativeMode(true);
    P.DrawTo(MakeVector3D(1, 0, 0));
    EXPECT_EQ(ComponentsOf(P.AccumulatedPoint), Point(2, 1, 0));

    ASSERT_EQ(Canvas.Lines.size(), 3u);
    EXPECT_EQ(Canvas.Lines[0], (RecordedLine{0, 200, 400, 200, 200}));
    EXPECT_EQ(Canvas.Lines[1], (RecordedLine{0, 200, 200, 0, 400}));
    EXPECT_EQ(Canvas.Lines[2], (RecordedLine{0, 0, 400, 400, 200}));
}

// (1, 0, pi/2) plus (0, pi/2, 0) is the spherical (1, pi/2, pi/2), the point (0, 1, 0). Converting
// each offset first would have given (1, 0, 0) + (0, 0, 0).
TEST_F(PantoGraphPipeline, relativeSphericalTriplesAreSummedBeforeTheyAreConverted)
{
    constexpr double HalfPi = std::numbers::pi / 2;
    P.SelectCoordKind(coordSpherical);
    P.SetRelativeMode(true);
    P.JumpTo(MakeVector3D(1, 0, HalfPi));
    P.DrawTo(MakeVector3D(0, HalfPi, 0));
    EXPECT_EQ(ComponentsOf(P.AccumulatedPoint), Point(1, HalfPi, HalfPi));
    EXPECT_NEAR(P.LastPoint.Elements[0], 0, 1e-15);
    EXPECT_NEAR(P.LastPoint.Elements[1], 1, 1e-15);
    EXPECT_NEAR(P.LastPoint.Elements[2], 0, 1e-15);
}

TEST_F(PantoGraphPipeline, eachPointPassesTheTransformOfItsOwnSizeOrNone)
{
    const THVector p2 = MakeVector2D(0.25, 0.5);
    const THVector p3 = MakeVector3D(0.25, 0.5, 0.75);
    THVector q{};

    P.LoadTransform(TranslationMatrix(MakeVector3D(1, 2, 3)));
    P.TransformPoint(p2, q);
    EXPECT_EQ(ComponentsOf(q), ComponentsOf(p2));
    P.TransformPoint(p3, q);
    EXPECT_EQ(ComponentsOf(q), Point(1.25, 2.5, 3.75));

    P.LoadTransform(TranslationMatrix(MakeVector2D(5, 7)));
    q = p2;
    P.TransformPoint(q, q);
    EXPECT_EQ(ComponentsOf(q), ComponentsOf(MakeVector2D(5.25, 7.5)));

    P.ClearTransform(space3D);
    P.TransformPoint(p3, q);
    EXPECT_EQ(ComponentsOf(q), ComponentsOf(p3));

    THVector undefined{1, {9, 9, 9, 9}};
    q = THVector{4, {1, 2, 3, 4}};
    P.TransformPoint(undefined, q);
    EXPECT_EQ(ComponentsOf(q), (std::array<double, 5>{1, 1, 2, 3, 4}));

    const THVector odd{6, {9, 9, 9, 9}};
    P.TransformPoint(odd, q);
    EXPECT_EQ(ComponentsOf(q), (std::array<double, 5>{1, 1, 2, 3, 4}));
}

// The pipeline writes the 3D product out for itself; it must give Transform's bits, signed zeros
// and snapped values included, and Transform's error where a sum is not finite.
TEST_F(PantoGraphPipeline, transformsA3DPointToTheBitsAndErrorsThatTransformGives)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> entry(-3, 3);
    const double specials[] = {0.0, -0.0, 1e-7, -1e-7, 1e-6, 1e300, -1e300, 1.0};
    std::uniform_int_distribution<int> pick(0, 15);
    const auto value = [&] {
        const int k = pick(random);
        return k < 8 ? specials[k] : entry(random);
    };
    for (int n = 0; n < 3000; ++n) {
        THMatrix m{4, {}};
        for (auto& row : m.Elements)
            for (double& e : row)
                e = value();
        const THVector p{4, {value(), value(), value(), n % 3 == 0 ? value() : 1.0}};
        P.LoadTransform(m);
        THVector q{};
        std::string expectedError, error;
        THVector expected{};
        try {
            expected = Transform(p, m);
        } catch (const std::exception& e) {
            expectedError = e.what();
        }
        try {
            P.TransformPoint(p, q);
        } catch (const std::exception& e) {
            error = e.what();
        }
        ASSERT_EQ(error, expectedError) << n;
        if (!error.empty())
            continue;
        ASSERT_EQ(q.Size, expected.Size) << n;
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(q.Elements[i], expected.Elements[i]) << n << " " << i;
            ASSERT_EQ(std::signbit(q.Elements[i]), std::signbit(expected.Elements[i])) << n << " " << i;
        }
    }
}

TEST_F(PantoGraphPipeline, aDrawRightAfterAResetStartsFromTheWindowsLowerLeftCorner)
{
    P.DrawTo(MakeVector3D(0, 0, 1));
    ASSERT_EQ(Canvas.Lines.size(), 1u);
    EXPECT_EQ(Canvas.Lines[0], (RecordedLine{0, 0, 400, 200, 200}));

    // From the 2D corner (-1, -1) to the 3D (2, 0, 1), right of x = z: the end is moved with the
    // start's 2D formulas onto the window's right edge, y = -1 + 2 * 1/3.
    P.SetWorldWindow(-1, 1, -1, 1);
    P.DrawTo(MakeVector3D(2, 0, 1));
    ASSERT_EQ(Canvas.Lines.size(), 2u);
    EXPECT_EQ(Canvas.Lines[1], (RecordedLine{0, 0, 400, 400, 267}));
}

TEST_F(PantoGraphPipeline, a2DPointInRelativeModeIsRejectedBeforeAnythingChanges)
{
    P.SetRelativeMode(true);
    P.JumpTo(MakeVector3D(0, 0, 1));
    const auto before = StateOf(P);
    for (bool draw : {false, true}) {
        try {
            draw ? P.DrawTo(MakeVector2D(0.5, 0.5)) : P.JumpTo(MakeVector2D(0.5, 0.5));
            ADD_FAILURE() << "no error raised";
        } catch (const EVectorError& e) {
            EXPECT_STREQ(e.what(), "Vector Addition Mismatch");
        }
        EXPECT_EQ(StateOf(P), before);
    }
    EXPECT_TRUE(Canvas.Lines.empty());
}

// (1e308, 0, 0.001) is reached by an offset from (0, 0, 1); its perspective division overflows.
// While clipping, a draw to it is cut at x = z first, so there the crossing itself must overflow.
TEST_F(PantoGraphPipeline, aPointThatFailsOnTheWayLeavesTheAccumulatedPointTheLastPointAndThePen)
{
    const THVector offset = MakeVector3D(1e308, 0, -0.999);
    P.SetRelativeMode(true);
    P.JumpTo(MakeVector3D(0, 0, 1));
    auto before = StateOf(P);
    EXPECT_THROW(P.JumpTo(offset), EOverflow);
    EXPECT_EQ(StateOf(P), before);
    P.EnableClipping(false);
    EXPECT_THROW(P.JumpTo(offset), EOverflow);
    EXPECT_EQ(StateOf(P), before);
    EXPECT_THROW(P.DrawTo(offset), EOverflow);
    EXPECT_EQ(StateOf(P), before);

    P.EnableClipping(true);
    P.SetRelativeMode(false);
    P.JumpTo(MakeVector2D(-1e308, 0.5));
    before = StateOf(P);
    EXPECT_THROW(P.DrawTo(MakeVector2D(1e308, 0.5)), EOverflow); // 2e308 wide
    EXPECT_EQ(StateOf(P), before);
    EXPECT_TRUE(Canvas.Lines.empty());
}

TEST_F(PantoGraphPipeline, pointsOfAnyOtherSizeAreIgnored)
{
    P.SetRelativeMode(true);
    P.JumpTo(MakeVector3D(0, 0, 1));
    const auto before = StateOf(P);
    for (const int sizeTag : {0, 1, 2, 5, 255}) {
        const auto size = static_cast<std::uint8_t>(sizeTag);
        const THVector odd{size, {0.5, 0.5, 1, 1}};
        P.JumpTo(odd);
        P.DrawTo(odd);
        EXPECT_EQ(StateOf(P), before) << "size " << int(size);
    }
    EXPECT_TRUE(Canvas.Lines.empty());
}

TEST_F(PantoGraphPipeline, theCallersPointIsCopiedAndNeverChanged)
{
    P.LoadTransform(TranslationMatrix(MakeVector3D(1, 2, 3)));
    P.SelectCoordKind(coordSpherical);
    const THVector point = MakeVector3D(1, 0.5, 0.25);
    THVector copy = point;
    P.JumpTo(copy);
    P.DrawTo(copy);
    EXPECT_EQ(ComponentsOf(copy), ComponentsOf(point));
}

// The eye looks at the world origin, so whatever the view, the origin lands on the centre of the
// viewport, and a point beyond it on the line of sight as well.
TEST_F(PantoGraphPipeline, theViewedOriginLandsOnTheViewportsCentre)
{
    P.SetViewport(0, 1, 0, 0.5);
    P.LoadTransform(ViewingMatrix(coordSpherical, DegToRad(35), DegToRad(45), 11, 10, 10, 30));
    P.JumpTo(MakeVector3D(0, 0, 0));
    EXPECT_EQ(P.PenX, 200);
    EXPECT_EQ(P.PenY, 100);
    EXPECT_NEAR(P.LastPoint.Elements[0], 0, 1e-12);
    EXPECT_NEAR(P.LastPoint.Elements[1], 0, 1e-12);
    EXPECT_NEAR(P.LastPoint.Elements[2], 11, 1e-12);
}

} // namespace
} // namespace vexilo

namespace vexilo {
namespace {

// Keeps the ends of every segment it is told of.
struct SegmentLog : TSegmentTracer {
    void Segment(const THVector& From, const THVector& To) override
    {
        Ends.push_back({testing_support::ComponentsOf(From), testing_support::ComponentsOf(To)});
    }
    std::vector<std::pair<std::array<double, 5>, std::array<double, 5>>> Ends;
};

TEST_F(PantoGraphPipeline, aSegmentTracerSeesEachDrawnSegmentTransformedButUnclippedAndChangesNoLine)
{
    RecordingCanvas plainCanvas{401, 401};
    TPantoGraph plain{plainCanvas};
    SegmentLog log;
    P.TraceSegments(&log, true);
    for (TPantoGraph* p : {&P, &plain}) {
        p->LoadTransform(TranslationMatrix(MakeVector3D(0, 0, 1)));
        p->JumpTo(MakeVector3D(0, 0, 0));
        p->DrawTo(MakeVector3D(2, 0, 0));       // leaves the view: clipped at (1, 0, 1)
        p->DrawTo(MakeVector3D(5, 0, -3));      // wholly outside
        p->JumpTo(MakeVector3D(0.5, 0.5, 0));   // a jump is no segment
    }
    ASSERT_EQ(log.Ends.size(), 2u);
    EXPECT_EQ(log.Ends[0].first, Point(0, 0, 1));
    EXPECT_EQ(log.Ends[0].second, Point(2, 0, 1));
    EXPECT_EQ(log.Ends[1].first, Point(2, 0, 1));
    EXPECT_EQ(log.Ends[1].second, Point(5, 0, -2));
    EXPECT_EQ(Canvas.Lines, plainCanvas.Lines);
    EXPECT_EQ(StateOf(P), StateOf(plain));
}

TEST_F(PantoGraphPipeline, aPantographThatOnlyReportsTellsOfTheSameSegmentsAndDrawsNothing)
{
    SegmentLog drawn, traced;
    P.TraceSegments(&drawn, true);
    RecordingCanvas tracerCanvas{401, 401};
    TPantoGraph tracer{tracerCanvas};
    tracer.TraceSegments(&traced, false);
    for (TPantoGraph* p : {&P, &tracer}) {
        p->SetRelativeMode(true); // the offsets still add up
        p->LoadTransform(TranslationMatrix(MakeVector3D(0, 0, 1)));
        p->JumpTo(MakeVector3D(0, 0, 0));
        p->DrawTo(MakeVector3D(2, 0, 0));
        p->DrawTo(MakeVector3D(3, 0, -3));
        p->JumpTo(MakeVector3D(-4.5, 0.5, 3));
        p->DrawTo(MakeVector3D(0, 0.25, 0));
    }
    EXPECT_EQ(traced.Ends, drawn.Ends);
    ASSERT_EQ(traced.Ends.size(), 3u);
    EXPECT_EQ(traced.Ends[2].second, Point(0.5, 0.75, 1));
    EXPECT_TRUE(tracerCanvas.Lines.empty());
    EXPECT_FALSE(Canvas.Lines.empty());
}

// Tracing is a state of the pantograph: it ends with a null tracer, and a pantograph that only
// traced draws from then on, from the pen that its jumps kept moving.
TEST_F(PantoGraphPipeline, aPantographNoLongerTracingDrawsAgainAndTellsNoOne)
{
    SegmentLog traced;
    P.TraceSegments(&traced, false);
    P.JumpTo(MakeVector3D(0, 0, 1));
    P.DrawTo(MakeVector3D(0.5, 0, 1));
    P.JumpTo(MakeVector3D(0, 0.5, 1));
    P.TraceSegments(nullptr, false);
    P.DrawTo(MakeVector3D(0.5, -0.5, 1));
    EXPECT_EQ(traced.Ends.size(), 1u);
    ASSERT_EQ(Canvas.Lines.size(), 1u);
    EXPECT_EQ(Canvas.Lines[0], (RecordedLine{0, 200, 100, 300, 300}));
}

// A traced line tells where its start lies on the screen, a point that the untraced line never
// projects. Where that projection overflows, the draw raises before the line reaches the canvas,
// so the pen stays in the viewport it was in.
TEST_F(PantoGraphPipeline, aTracedDrawWhoseStartCannotBeProjectedHandsTheCanvasNoLine)
{
    SegmentLog log;
    P.TraceSegments(&log, true);
    P.SetWorldWindow(0, 1, 0, 1e308); // half the height times 4 overflows
    P.JumpTo(MakeVector3D(0, 0, 1));
    P.DrawTo(MakeVector3D(0, 4, 1)); // projected only where it leaves the view, at (0, 1, 1)
    ASSERT_EQ(Canvas.Lines.size(), 1u);
    P.EnableClipping(false);
    const auto before = StateOf(P);
    EXPECT_THROW(P.DrawTo(MakeVector3D(0, 0, 1)), EOverflow);
    EXPECT_EQ(StateOf(P), before);
    EXPECT_EQ(Canvas.Lines.size(), 1u);
}

} // namespace
} // namespace vexilo
