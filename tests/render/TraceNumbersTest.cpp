#include "TraceNumbers.h"

#include "FigureTable.h"
#include "RedrawTrace.h"
#include "SilentCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace vexilo {
namespace {

using TVector = std::array<double, 3>;

TVector Minus(const TVector& a, const TVector& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const TVector& a, const TVector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
TVector Cross(const TVector& a, const TVector& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
TVector Lerp(const TVector& a, const TVector& b, double s)
{
    return {a[0] + s * (b[0] - a[0]), a[1] + s * (b[1] - a[1]), a[2] + s * (b[2] - a[2])};
}
TVector Of(const THVector& v) { return {v.Elements[0], v.Elements[1], v.Elements[2]}; }

// The eye's frame from the three values alone, by a way of its own: the eye on its sphere round
// the origin, the line of sight back to the origin, up along the sphere's meridian (the way the
// eye moves as its elevation grows, defined at the poles too) and right across the two.
struct TFrame {
    TVector Eye, Right, Up, Sight;
};

TFrame FrameOf(const TSceneValues& v)
{
    const double theta = v.Azimuth * std::numbers::pi / 180;
    const double phi = v.Elevation * std::numbers::pi / 180;
    const double rho = v.Distance;
    TFrame f;
    f.Eye = {rho * std::cos(phi) * std::sin(theta), -rho * std::cos(phi) * std::cos(theta),
             rho * std::sin(phi)};
    f.Sight = {-std::cos(phi) * std::sin(theta), std::cos(phi) * std::cos(theta), -std::sin(phi)};
    f.Up = {-std::sin(phi) * std::sin(theta), std::sin(phi) * std::cos(theta), std::cos(phi)};
    f.Right = Cross(f.Sight, f.Up);
    return f;
}

// What the stages should hold, worked out from the definitions: eye coordinates on the frame's
// axes; the pyramid's frame 2D/W times x and y (in parallel also over the origin's depth, which
// is the eye's distance, and z = 1); the screen D x / z within W/2; the pixels of the normalised
// point on a picture of N pixels, N - 1 steps.
class TDefinitions {
public:
    TDefinitions(const TFigure& figure, const TSceneValues& values, bool parallel)
        : Frame(FrameOf(values)), Values(values), Parallel(parallel),
          Placement(figure.Placement ? Of(*figure.Placement) : TVector{0, 0, 0})
    {
    }

    TVector Eye(const TVector& world) const
    {
        const TVector p = Minus({world[0] + Placement[0], world[1] + Placement[1],
                                 world[2] + Placement[2]},
                                Frame.Eye);
        return {Dot(p, Frame.Right), Dot(p, Frame.Up), Dot(p, Frame.Sight)};
    }
    TVector Pyramid(const TVector& eye) const
    {
        const double k = 2.0 * Values.ScreenToCamera / Values.ScreenWidthHeight;
        if (Parallel)
            return {k * eye[0] / Values.Distance, k * eye[1] / Values.Distance, 1};
        return {k * eye[0], k * eye[1], eye[2]};
    }
    // How far inside a side a point of the pyramid's frame lies.
    static double InsideBy(const TVector& p, std::uint8_t side)
    {
        switch (side) {
        case 8: return p[2] + p[0];
        case 4: return p[2] - p[0];
        case 2: return p[2] + p[1];
        default: return p[2] - p[1];
        }
    }
    // The code, or -1 where the point lies too near a side for the engine's rounding to agree.
    static int Code(const TVector& p)
    {
        const double near = 1e-9 * std::max({1.0, std::abs(p[0]), std::abs(p[1]), std::abs(p[2])});
        int code = 0;
        for (const int side : {8, 4, 2, 1})
            if (std::abs(InsideBy(p, static_cast<std::uint8_t>(side))) < near)
                return -1;
        if (p[0] < -p[2])
            code |= 8;
        else if (p[0] > p[2])
            code |= 4;
        if (p[1] < -p[2])
            code |= 2;
        else if (p[1] > p[2])
            code |= 1;
        return code;
    }
    std::array<double, 2> Screen(const TVector& eye) const
    {
        const double depth = Parallel ? Values.Distance : eye[2];
        return {Values.ScreenToCamera * eye[0] / depth, Values.ScreenToCamera * eye[1] / depth};
    }

    TFrame Frame;
    TSceneValues Values;
    bool Parallel;
    TVector Placement;
};

void ExpectNear(const TVector& actual, const TVector& expected, double tolerance,
                const std::string& what)
{
    const double scale = std::max({1.0, std::abs(expected[0]), std::abs(expected[1]),
                                   std::abs(expected[2])});
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(actual[static_cast<std::size_t>(k)], expected[static_cast<std::size_t>(k)],
                    tolerance * scale)
            << what << " [" << k << "]";
}

// A pixel of the engine is the exact one rounded: a coordinate within a hair of a half may
// round either way.
void ExpectPixel(std::int32_t actual, double exact, const std::string& what)
{
    const double fraction = exact - std::floor(exact);
    if (std::abs(fraction - 0.5) < 1e-6)
        EXPECT_LE(std::abs(actual - exact), 0.5 + 1e-6) << what;
    else
        EXPECT_EQ(actual, std::lround(exact)) << what;
}

struct TCoverage {
    int Segments = 0, Rounds = 0, Drawn = 0, Behind = 0;
};

// Every stage of every segment of one redraw, against the definitions.
void CheckRedraw(const TFigure& figure, const TSceneValues& values, bool parallel, int size,
                 TCoverage& coverage)
{
    TSilentCanvas canvas(size, size);
    const TRedrawTrace redraw =
        TraceRedraw(canvas, size, size, &figure, values, parallel ? viewParallel : viewPerspective,
                    TSegmentRecorder::EverySegment);
    ASSERT_EQ(redraw.Error, nullptr);
    const TDefinitions d(figure, values, parallel);
    for (const TSegmentTrace& trace : redraw.Segments) {
        if (trace.WorldFrom.Size != 4 || trace.WorldTo.Size != 4)
            continue; // the window's corner, where the pen starts: no world point to work from
        const std::string at = "segment " + std::to_string(trace.Segment);
        const TTraceNumbers n = TraceNumbersOf(trace, redraw.Scene);
        ++coverage.Segments;
        const TVector worldA = Of(trace.WorldFrom), worldB = Of(trace.WorldTo);
        const TVector eyeA = d.Eye(worldA), eyeB = d.Eye(worldB);
        ExpectNear(Of(n.From.Eye), eyeA, 1e-9, at + " eye A");
        ExpectNear(Of(n.To.Eye), eyeB, 1e-9, at + " eye B");
        const TVector pyrA = d.Pyramid(eyeA), pyrB = d.Pyramid(eyeB);
        ExpectNear(Of(n.From.Pyramid), pyrA, 1e-9, at + " pyramid A");
        ExpectNear(Of(n.To.Pyramid), pyrB, 1e-9, at + " pyramid B");
        if (const int code = TDefinitions::Code(pyrA); code >= 0) {
            EXPECT_EQ(n.From.Code, code) << at;
        }
        if (const int code = TDefinitions::Code(pyrB); code >= 0) {
            EXPECT_EQ(n.To.Code, code) << at;
        }
        if (std::abs(eyeA[2]) > 1e-9) {
            EXPECT_EQ(n.From.BehindEye, !parallel && eyeA[2] < 0) << at;
        }
        coverage.Behind += n.From.BehindEye ? 1 : 0;

        // Each round's crossing is where the whole line meets the side's plane; its t is where
        // that lies between the ends as the round found them.
        double shareFrom = 0, shareTo = 1;
        for (const TTraceRound& round : n.Rounds) {
            ++coverage.Rounds;
            const double a = TDefinitions::InsideBy(pyrA, round.Side);
            const double b = TDefinitions::InsideBy(pyrB, round.Side);
            const double s = a / (a - b);
            ExpectNear(Of(round.Point), d.Pyramid(d.Eye(Lerp(worldA, worldB, s))), 1e-7,
                       at + " round's point");
            EXPECT_NEAR(round.T, (s - shareFrom) / (shareTo - shareFrom), 1e-7) << at;
            (round.MovedStart ? shareFrom : shareTo) = s;
        }
        ASSERT_EQ(n.Screen.has_value(), trace.Drawn()) << at;
        if (!n.Screen)
            continue;
        ++coverage.Drawn;
        const double shares[2] = {shareFrom, shareTo};
        for (std::size_t end = 0; end < 2; ++end) {
            const std::string which = at + (end == 0 ? " A" : " B");
            const TTraceScreenEnd& screen = (*n.Screen)[end];
            const TVector eye = d.Eye(Lerp(worldA, worldB, shares[end]));
            ExpectNear(Of(screen.Eye), eye, 1e-7, which + " kept eye");
            const std::array<double, 2> onScreen = d.Screen(eye);
            const double half = values.ScreenWidthHeight / 2.0;
            const double tolerance = 1e-7 * std::max({1.0, std::abs(onScreen[0]), std::abs(onScreen[1])});
            EXPECT_NEAR(screen.X, onScreen[0], tolerance) << which;
            EXPECT_NEAR(screen.Y, onScreen[1], tolerance) << which;
            EXPECT_LE(std::abs(screen.X), half * (1 + 1e-9)) << which;
            EXPECT_LE(std::abs(screen.Y), half * (1 + 1e-9)) << which;
            EXPECT_NEAR(screen.U, onScreen[0] / half, tolerance / half) << which;
            EXPECT_NEAR(screen.V, onScreen[1] / half, tolerance / half) << which;
            ExpectPixel(screen.Column, (onScreen[0] / half + 1) / 2 * (size - 1), which + " column");
            ExpectPixel(screen.Row, (size - 1) - (onScreen[1] / half + 1) / 2 * (size - 1),
                        which + " row");
        }
    }
}

struct SweepCase {
    const char* Name;
    int Figure;
    bool Parallel;
    bool EyeCanBeInside = true; // not in the unit sphere, from a whole distance
};

void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.Name; }

class TraceNumbersSweep : public ::testing::TestWithParam<SweepCase> {};

// Views that nothing else looks at: seeded, so that a failure can be seen again.
TEST_P(TraceNumbersSweep, everyStageAgreesWithTheDefinitionsOverViewsNoOtherTestUses)
{
    const SweepCase& c = GetParam();
    const TFigure& figure = *FigureAt(c.Figure);
    std::mt19937 random(2900u + static_cast<unsigned>(c.Figure) * 2u + (c.Parallel ? 1u : 0u));
    const auto any = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    TCoverage coverage;
    for (int view = 0; view < 24; ++view) {
        // A third of the eyes inside the figure, the others as far as three times the preset;
        // the poles included.
        const int percent = view % 3 == 0 ? any(1, 20) : any(20, 300);
        const TSceneValues values{any(0, 359), any(-90, 90),
                                  std::max(1, figure.Preset.Distance * percent / 100),
                                  any(1, 40), any(1, 60)};
        SCOPED_TRACE(testing::Message() << "view " << values.Azimuth << ", " << values.Elevation
                                        << ", " << values.Distance << ", "
                                        << values.ScreenWidthHeight << ", " << values.ScreenToCamera);
        CheckRedraw(figure, values, c.Parallel, any(50, 800), coverage);
    }
    EXPECT_GT(coverage.Segments, 0);
    EXPECT_GT(coverage.Drawn, 0);
    EXPECT_GT(coverage.Rounds, 0);
    if (!c.Parallel && c.EyeCanBeInside) {
        EXPECT_GT(coverage.Behind, 0);
    }

}

INSTANTIATE_TEST_SUITE_P(
    EveryFigure, TraceNumbersSweep,
    ::testing::Values(SweepCase{"CubePerspective", 0, false}, SweepCase{"CubeParallel", 0, true},
                      SweepCase{"SpherePerspective", 1, false, false},
                      SweepCase{"SphereParallel", 1, true},
                      SweepCase{"SphereInCubePerspective", 2, false},
                      SweepCase{"SphereInCubeParallel", 2, true},
                      SweepCase{"SurfacePerspective", 3, false},
                      SweepCase{"SurfaceParallel", 3, true},
                      SweepCase{"FootballFieldPerspective", 4, false},
                      SweepCase{"FootballFieldParallel", 4, true}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

// The numbers a learner meets first: the cube's first edge at its presets.
TEST(TraceNumbers, theCubesFirstEdgeAtThePresetsInBothProjections)
{
    for (const bool parallel : {false, true}) {
        TSilentCanvas canvas(PictureSize, PictureSize);
        const TRedrawTrace redraw = TraceRedraw(canvas, PictureSize, PictureSize, FigureAt(0),
                                                FigureAt(0)->Preset,
                                                parallel ? viewParallel : viewPerspective, 1);
        ASSERT_EQ(redraw.Segments.size(), 1u);
        const TTraceNumbers n = TraceNumbersOf(redraw.Segments[0], redraw.Scene);
        SCOPED_TRACE(parallel ? "parallel" : "perspective");
        // The same eye coordinates in both projections; only the screen differs.
        EXPECT_EQ(TracePointText(n.From.Eye, 4), "(1.3660, 0.9659, 10.5517)");
        ASSERT_TRUE(n.Screen.has_value());
        const TTraceScreenEnd& a = (*n.Screen)[0];
        EXPECT_EQ(TracePointText(MakeVector2D(a.X, a.Y), 4),
                  parallel ? "(3.7255, 2.6343)" : "(3.8838, 2.7463)");
        EXPECT_EQ(TracePointText(n.From.Pyramid, 4),
                  parallel ? "(0.7451, 0.5269, 1.0000)" : "(8.1962, 5.7956, 10.5517)");
        EXPECT_EQ(TracePointText(n.EyeAt, 4), "(3.8891, -6.7361, 7.7782)");
    }
}

} // namespace
} // namespace vexilo
