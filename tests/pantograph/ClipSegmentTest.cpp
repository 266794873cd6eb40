#include "GraphicsPrimitivesLibrary.h"

#include "PantoGraphTesting.h"
#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace vexilo {
namespace {

using testing_support::ComponentsOf;
using testing_support::RecordingCanvas;

struct CodeCase {
    const char* Name;
    THVector Point;
    int Code;
};

class ClipSegmentRegionCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ClipSegmentRegionCode, eachEndIsCodedByItsOwnSize)
{
    RecordingCanvas canvas;
    TPantoGraph p(canvas);
    EXPECT_EQ(p.RegionCode(GetParam().Point), GetParam().Code);
}

// The window is 0..1 in x and y.
INSTANTIATE_TEST_SUITE_P(
    Codes, ClipSegmentRegionCode,
    ::testing::Values(
        CodeCase{"WindowInside", MakeVector2D(0.5, 0.5), 0},
        CodeCase{"WindowRightEdgeIsInside", MakeVector2D(1, 0.5), 0},
        CodeCase{"WindowCornerIsInside", MakeVector2D(0, 1), 0},
        CodeCase{"WindowLeft", MakeVector2D(-0.1, 0.5), 8},
        CodeCase{"WindowRight", MakeVector2D(1.1, 0.5), 4},
        CodeCase{"WindowBelow", MakeVector2D(0.5, -0.1), 2},
        CodeCase{"WindowAbove", MakeVector2D(0.5, 1.1), 1},
        CodeCase{"WindowAboveLeft", MakeVector2D(-1, 2), 9},
        CodeCase{"WindowBelowRight", MakeVector2D(2, -1), 6},
        CodeCase{"TheEyeIsInside", MakeVector3D(0, 0, 0), 0},
        CodeCase{"PyramidEdgeIsInside", MakeVector3D(1, -1, 1), 0},
        CodeCase{"PyramidLeft", MakeVector3D(-1.1, 0, 1), 8},
        CodeCase{"PyramidRight", MakeVector3D(1.1, 0, 1), 4},
        CodeCase{"PyramidBelow", MakeVector3D(0, -1.1, 1), 2},
        CodeCase{"PyramidAbove", MakeVector3D(0, 1.1, 1), 1},
        CodeCase{"BehindTheEyeOnTheAxis", MakeVector3D(0, 0, -1), 10},
        CodeCase{"BehindTheEyeBeyondXEqualsMinusZ", MakeVector3D(2, 0, -1), 6},
        CodeCase{"BehindTheEyeBeyondXEqualsZ", MakeVector3D(-2, 2, -1), 9},
        CodeCase{"BesideTheEye", MakeVector3D(0.5, 0.1, 0), 5},
        CodeCase{"UndefinedPoint", THVector{1, {-5, -5, -5, 1}}, 0},
        CodeCase{"PointOfAnotherSize", THVector{2, {-5, -5, -5, 1}}, 0}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

struct ClipCase {
    const char* Name;
    THVector A, B;
    bool Visible;
    THVector ClippedA, ClippedB;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.Name; }

class ClipSegmentCases : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipSegmentCases, theVisiblePartIsCutOnTheBoundary)
{
    const ClipCase& c = GetParam();
    RecordingCanvas canvas;
    TPantoGraph p(canvas);
    THVector A = c.A, B = c.B;
    bool visible = !c.Visible;
    p.ClipSegment(A, B, visible);
    ASSERT_EQ(visible, c.Visible);
    if (!visible)
        return;
    EXPECT_EQ(A.Size, c.ClippedA.Size);
    EXPECT_EQ(B.Size, c.ClippedB.Size);
    for (int i = 0; i < c.ClippedA.Size; ++i) {
        EXPECT_DOUBLE_EQ(A.Elements[i], c.ClippedA.Elements[i]) << "A component " << i;
        EXPECT_DOUBLE_EQ(B.Elements[i], c.ClippedB.Elements[i]) << "B component " << i;
    }
}

const THVector None{};

// The window is 0..1 in x and y. Expected crossings are worked out on the line through A and B.
INSTANTIATE_TEST_SUITE_P(
    Segments, ClipSegmentCases,
    ::testing::Values(
        ClipCase{"WindowInside", MakeVector2D(0.2, 0.2), MakeVector2D(0.8, 0.9), true,
                 MakeVector2D(0.2, 0.2), MakeVector2D(0.8, 0.9)},
        ClipCase{"WindowBothLeft", MakeVector2D(-1, 0.5), MakeVector2D(-0.5, 0.7), false, None, None},
        ClipCase{"WindowEndRight", MakeVector2D(0.5, 0.5), MakeVector2D(1.5, 0.5), true,
                 MakeVector2D(0.5, 0.5), MakeVector2D(1, 0.5)},
        ClipCase{"WindowAcross", MakeVector2D(-1, 0.5), MakeVector2D(2, 0.5), true,
                 MakeVector2D(0, 0.5), MakeVector2D(1, 0.5)},
        ClipCase{"WindowPassingAboveTheCorner", MakeVector2D(-1, 0.5), MakeVector2D(0.5, 2), false, None, None},
        // y = 2x - 1.5: enters the bottom at x = 0.75 and leaves the right edge at y = 0.5.
        ClipCase{"WindowBottomToRight", MakeVector2D(0.5, -0.5), MakeVector2D(1.5, 1.5), true,
                 MakeVector2D(0.75, 0), MakeVector2D(1, 0.5)},
        ClipCase{"WindowTopToBottom", MakeVector2D(0.5, 3), MakeVector2D(0.25, -2), true,
                 MakeVector2D(0.4, 1), MakeVector2D(0.35, 0)},
        ClipCase{"PyramidInside", MakeVector3D(0.1, 0.2, 1), MakeVector3D(-0.3, 0.4, 2), true,
                 MakeVector3D(0.1, 0.2, 1), MakeVector3D(-0.3, 0.4, 2)},
        ClipCase{"PyramidEndRight", MakeVector3D(0, 0, 1), MakeVector3D(2, 0, 1), true,
                 MakeVector3D(0, 0, 1), MakeVector3D(1, 0, 1)},
        ClipCase{"PyramidAcross", MakeVector3D(-3, 0, 1), MakeVector3D(3, 0, 1), true,
                 MakeVector3D(-1, 0, 1), MakeVector3D(1, 0, 1)},
        ClipCase{"PyramidBothAbove", MakeVector3D(0, 2, 1), MakeVector3D(0.5, 3, 1), false, None, None},
        ClipCase{"ThroughTheEye", MakeVector3D(0.5, 0, 1), MakeVector3D(-0.5, 0, -1), true,
                 MakeVector3D(0.5, 0, 1), MakeVector3D(0, 0, 0)},
        // (0, s/2, 2s - 1) enters the pyramid where y = z, at s = 2/3.
        ClipCase{"FromBehindTheEyeIntoView", MakeVector3D(0, 0, -1), MakeVector3D(0, 0.5, 1), true,
                 MakeVector3D(0, 1.0 / 3, 1.0 / 3), MakeVector3D(0, 0.5, 1)},
        // Parallel to x = z with the other end behind the eye: the crossing's denominator is 0.
        ClipCase{"ParallelToTheRightFace", MakeVector3D(2, 0, 1), MakeVector3D(-1, 0, -2), false, None, None},
        ClipCase{"ParallelToTheTopFace", MakeVector3D(0, 2, 1), MakeVector3D(0, -1, -2), false, None, None},
        // The end behind the eye lies between x = -z and x = z and is coded left only; the start
        // is moved back and forth between its crossings with y = z and x = z.
        ClipCase{"CrossingsThatTakeTurnsForEver", MakeVector3D(2, 4, 3), MakeVector3D(2, -4, -3), false, None, None},
        // An end behind the eye coded left (or below) alone while it also lies beyond x = z (or
        // y = z), like the end being moved there: no part is visible. Moving onto that plane
        // would leave a lone point far off the segment, drawn as a stray dot.
        ClipCase{"BothEndsBeyondTheRightFace", MakeVector3D(6, 1, 2), MakeVector3D(0, -4, -6), false, None, None},
        ClipCase{"BothEndsBeyondTheTopFace", MakeVector3D(2, 6, 3), MakeVector3D(6, 1, -3), false, None, None},
        ClipCase{"BothEndsBeyondTheTopAndRightFaces", MakeVector3D(5, 5, 4), MakeVector3D(2, 2, -6), false, None, None},
        ClipCase{"BothEndsBehindTheEye", MakeVector3D(3, 2, -1), MakeVector3D(3, 3, -4), false, None, None},
        ClipCase{"Mixed2DStartAnd3DEnd", MakeVector2D(0, 0), MakeVector3D(2, 1, 1), true,
                 MakeVector2D(0, 0), MakeVector2D(1, 0.5)},
        // Right of x = z but level with the 2D start in x: the 2D line never reaches x = 1.
        ClipCase{"Mixed2DStartLevelWithA3DEnd", MakeVector2D(0.5, 0.5), MakeVector3D(0.5, 0, 0.25), false, None, None}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(ClipSegment, readsTheCurrentWorldWindow)
{
    RecordingCanvas canvas;
    TPantoGraph p(canvas);
    p.SetWorldWindow(-2, 2, 10, 20);
    THVector A = MakeVector2D(-4, 15), B = MakeVector2D(4, 12);
    bool visible = false;
    p.ClipSegment(A, B, visible);
    ASSERT_TRUE(visible);
    EXPECT_EQ(ComponentsOf(A), ComponentsOf(MakeVector2D(-2, 14.25)));
    EXPECT_EQ(ComponentsOf(B), ComponentsOf(MakeVector2D(2, 12.75)));
    EXPECT_EQ(p.WindowXMin, -2.0);
    EXPECT_EQ(p.WindowYMax, 20.0);
}

// The segment's visible part worked out independently: the pyramid is the intersection of the
// half-spaces x + z >= 0, z - x >= 0, y + z >= 0 and z - y >= 0, the window that of four
// half-planes; clip the parameter interval [0, 1] against each (Liang-Barsky).
struct Interval {
    bool Empty;
    double T0, T1;
};

Interval VisibleInterval(const double p0[4], const double dp[4])
{
    Interval r{false, 0, 1};
    for (int i = 0; i < 4; ++i) {
        if (dp[i] == 0) {
            if (p0[i] < 0)
                r.Empty = true;
            continue;
        }
        const double t = -p0[i] / dp[i];
        if (dp[i] > 0)
            r.T0 = std::max(r.T0, t);
        else
            r.T1 = std::min(r.T1, t);
    }
    r.Empty = r.Empty || r.T0 > r.T1;
    return r;
}

Interval PyramidInterval(const THVector& A, const THVector& B)
{
    const double ax = A.Elements[0], ay = A.Elements[1], az = A.Elements[2];
    const double dx = B.Elements[0] - ax, dy = B.Elements[1] - ay, dz = B.Elements[2] - az;
    const double p0[4] = {ax + az, az - ax, ay + az, az - ay};
    const double dp[4] = {dx + dz, dz - dx, dy + dz, dz - dy};
    return VisibleInterval(p0, dp);
}

Interval WindowInterval(const THVector& A, const THVector& B)
{
    const double ax = A.Elements[0], ay = A.Elements[1];
    const double dx = B.Elements[0] - ax, dy = B.Elements[1] - ay;
    const double p0[4] = {ax, 1 - ax, ay, 1 - ay};
    const double dp[4] = {dx, -dx, dy, -dy};
    return VisibleInterval(p0, dp);
}

void ExpectOnTheLineAt(const THVector& clipped, const THVector& A, const THVector& B, double t,
                       int components)
{
    for (int i = 0; i < components; ++i)
        EXPECT_NEAR(clipped.Elements[i], A.Elements[i] + (B.Elements[i] - A.Elements[i]) * t, 1e-9);
}

// The clip finds exactly the visible part wherever there is one, and says so wherever there is
// none, also for segments with an end behind the eye.
TEST(ClipSegment, agreesWithAnIndependentClipOfTheParameterInterval)
{
    RecordingCanvas canvas;
    TPantoGraph p(canvas);
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> coordinate(-10, 10);
    const auto point3D = [&] {
        const double x = coordinate(random), y = coordinate(random);
        return MakeVector3D(x, y, coordinate(random));
    };
    const auto point2D = [&] {
        const double x = coordinate(random) * 0.2 + 0.5;
        return MakeVector2D(x, coordinate(random) * 0.2 + 0.5);
    };

    int visibleSegments = 0;
    for (int n = 0; n < 20000; ++n) {
        const bool in3D = n % 2 == 0;
        const THVector A0 = in3D ? point3D() : point2D();
        const THVector B0 = in3D ? point3D() : point2D();
        const Interval truth = in3D ? PyramidInterval(A0, B0) : WindowInterval(A0, B0);
        THVector A = A0, B = B0;
        bool visible = false;
        p.ClipSegment(A, B, visible);

        SCOPED_TRACE(::testing::Message() << "segment " << n);
        if (!truth.Empty && truth.T1 - truth.T0 > 1e-6) {
            ++visibleSegments;
            ASSERT_TRUE(visible);
            ExpectOnTheLineAt(A, A0, B0, truth.T0, in3D ? 3 : 2);
            ExpectOnTheLineAt(B, A0, B0, truth.T1, in3D ? 3 : 2);
        } else if (truth.Empty && truth.T0 > truth.T1 + 1e-6) {
            EXPECT_FALSE(visible);
        }
        if (visible) {
            EXPECT_EQ(p.RegionCode(A), 0);
            EXPECT_EQ(p.RegionCode(B), 0);
        }
    }
    EXPECT_GT(visibleSegments, 2000);
}

// The football field seen from azimuth 180 and elevation 60 at distance 16, screen 5 wide at 2
// from the eye: its sideline x = 0 runs from (0, 0, 0) to (0, 360, 0) and passes behind the eye,
// the case whose crossings take turns for ever.
TEST(ClipSegment, theFootballFieldsSidelineBehindTheEyeEndsInvisibleInsteadOfLoopingForEver)
{
    RecordingCanvas canvas(394, 394);
    TPantoGraph p(canvas);
    p.SetWorldWindow(0, 5, 0, 1.5);
    p.LoadTransform(MultiplyMatrices(TranslationMatrix(MakeVector3D(-80, -180, 0)),
                                     ViewingMatrix(coordSpherical, DegToRad(180), DegToRad(60), 16, 5, 5, 2)));

    THVector A{}, B{};
    p.TransformPoint(MakeVector3D(0, 0, 0), A);
    p.TransformPoint(MakeVector3D(0, 360, 0), B);
    ASSERT_LT(B.Elements[2], 0) << "the far end lies behind the eye";
    ASSERT_EQ(p.RegionCode(B), 8 | 2);
    EXPECT_TRUE(PyramidInterval(A, B).Empty);
    const THVector farEnd = B;

    bool visible = true;
    p.ClipSegment(A, B, visible);
    EXPECT_FALSE(visible);

    p.JumpTo(MakeVector3D(0, 0, 0));
    const std::int32_t penX = p.PenX, penY = p.PenY;
    p.DrawTo(MakeVector3D(0, 360, 0));
    EXPECT_TRUE(canvas.Lines.empty());
    EXPECT_EQ(p.PenX, penX);
    EXPECT_EQ(p.PenY, penY);
    EXPECT_EQ(ComponentsOf(p.LastPoint), ComponentsOf(farEnd));
}

} // namespace
} // namespace vexilo
