#include "ObserverFraming.h"

#include "ObserverPen.h"
#include "RedrawTrace.h"
#include "SilentCanvas.h"
#include "VectorArithmetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vexilo {
namespace {

constexpr int Width = 560, Height = 420;

struct TPixelAt {
    double Column, Row;
};

// Where the observer's own pipeline puts a point of the scene on its picture, rows downward.
std::optional<TPixelAt> Landing(const TObserverEye& observer, const THVector& p, int width = Width,
                                int height = Height)
{
    TSilentCanvas canvas(width, height);
    TColor color = 0;
    TObserverPen pen(canvas, ObserverViewOf(nullptr, observer, width, height), color);
    const auto at = pen.Landing(p);
    if (!at)
        return std::nullopt;
    return TPixelAt{static_cast<double>(at->X), static_cast<double>(at->Row)};
}

// The point of the scene that the observer sees at a pixel, at the depth of the point it looks
// at: from the observer's own place and its right and up, built from the angles.
THVector UnderPixel(const TObserverEye& o, double column, double row, int width = Width,
                    int height = Height)
{
    const double t = DegToRad(o.Azimuth), f = DegToRad(o.Elevation);
    const THVector right = MakeVector3D(std::cos(t), std::sin(t), 0);
    const THVector up = MakeVector3D(-std::sin(t) * std::sin(f), std::cos(t) * std::sin(f), std::cos(f));
    // The picture's shorter side spans half the distance each way from its middle.
    const double perPixel = o.Distance / static_cast<double>(std::min(width, height) - 1);
    const THVector target = MakeVector3D(o.Target[0], o.Target[1], o.Target[2]);
    return Plus(Plus(target, Times((column - (width - 1) / 2.0) * perPixel, right)),
                Times(((height - 1) / 2.0 - row) * perPixel, up));
}

struct ZoomRow {
    const char* Name;
    double Column, Row;
    int Notches;
};

void PrintTo(const ZoomRow& row, std::ostream* out) { *out << row.Name; }

class ObserverZoom : public ::testing::TestWithParam<ZoomRow> {};

TEST_P(ObserverZoom, keepsWhatLiesUnderThePointerUnderIt)
{
    const ZoomRow& row = GetParam();
    const TObserverEye before{200, 25, 40, {1.5, -2, 0.5}};
    const THVector under = UnderPixel(before, row.Column, row.Row);
    const TObserverEye after = ZoomedToward(before, Width, Height, row.Notches, row.Column, row.Row);
    EXPECT_EQ(after.Azimuth, before.Azimuth);
    EXPECT_EQ(after.Elevation, before.Elevation);
    EXPECT_EQ(row.Notches > 0, after.Distance < before.Distance);
    const auto at = Landing(after, under);
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(at->Column, row.Column, 1.0);
    EXPECT_NEAR(at->Row, row.Row, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    ObserverFraming, ObserverZoom,
    ::testing::Values(ZoomRow{"inTowardTheMiddle", 279.5, 209.5, 1},
                      ZoomRow{"inTowardTheTopLeftCorner", 0, 0, 3},
                      ZoomRow{"outFromTheBottomRight", 559, 419, -2},
                      ZoomRow{"inTowardAPointOffTheMiddle", 400, 120, 5}),
    [](const ::testing::TestParamInfo<ZoomRow>& row) { return std::string(row.param.Name); });

// Pointed at a point of the scene that lies far nearer than the point looked at, notch after
// notch: it stays under the pointer and comes nearer by the share the distance shrinks, never
// passing behind the eye; a point of the scene off beside the pointer changes nothing.
TEST(ObserverFraming, zoomsTowardThePointOfTheSceneUnderThePointerAtItsOwnDepth)
{
    TObserverEye observer{200, 25, 400, {1.5, -2, 0.5}};
    const double column = 100, row = 80;
    const THVector near = UnderPixel(observer, column, row); // at the depth looked at, for now
    // Along the ray from the observer's eye through that point, a tenth of the way out.
    const double t = DegToRad(observer.Azimuth), f = DegToRad(observer.Elevation);
    const THVector eye = MakeVector3D(observer.Target[0] + 400 * std::cos(f) * std::sin(t),
                                      observer.Target[1] - 400 * std::cos(f) * std::cos(t),
                                      observer.Target[2] + 400 * std::sin(f));
    const THVector pointed = Between(eye, near, 0.1);
    const std::vector<THVector> scene{pointed, MakeVector3D(1e3, 1e3, 1e3)};
    double before = Length(Minus(pointed, eye));
    for (int notch = 0; notch < 60; ++notch) {
        const TObserverEye zoomed = ZoomedToward(observer, Width, Height, 1, column, row, scene);
        const auto at = Landing(zoomed, pointed);
        ASSERT_TRUE(at.has_value()) << notch;
        EXPECT_NEAR(at->Column, column, 1.0) << notch;
        EXPECT_NEAR(at->Row, row, 1.0) << notch;
        const THVector zoomedEye = MakeVector3D(
            zoomed.Target[0] + zoomed.Distance * std::cos(f) * std::sin(t),
            zoomed.Target[1] - zoomed.Distance * std::cos(f) * std::cos(t),
            zoomed.Target[2] + zoomed.Distance * std::sin(f));
        const double now = Length(Minus(pointed, zoomedEye));
        EXPECT_NEAR(now / before, double(zoomed.Distance) / observer.Distance, 1e-9) << notch;
        before = now;
        observer = zoomed;
    }
    EXPECT_EQ(observer.Distance, ObserverDistanceRange.Min);

    const TObserverEye far{200, 25, 40, {1.5, -2, 0.5}};
    EXPECT_EQ(ZoomedToward(far, Width, Height, 1, column, row, {MakeVector3D(1e3, 1e3, 1e3)}),
              ZoomedToward(far, Width, Height, 1, column, row));
}

TEST(ObserverFraming, zoomsTowardTheMiddleWithoutMovingThePointLookedAtAndStopsAtTheRange)
{
    const TObserverEye before{30, 10, 100, {3, 4, 5}};
    const TObserverEye after = ZoomedToward(before, Width, Height, 2, (Width - 1) / 2.0, (Height - 1) / 2.0);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(after.Target[k], before.Target[k], 1e-9);
    EXPECT_EQ(after.Distance, 81); // less a tenth, twice
    EXPECT_EQ(ZoomedToward(before, Width, Height, 100, 0, 0).Distance, ObserverDistanceRange.Min);
    EXPECT_EQ(ZoomedToward(before, Width, Height, -400, 0, 0).Distance, ObserverDistanceRange.Max);
}

// A drag that starts on a point of the scene far nearer than the point looked at carries that
// point with the pointer.
TEST(ObserverFraming, pansSoThatThePointOfTheSceneTakenFollowsTheDrag)
{
    const TObserverEye before{120, -30, 300, {0, 0, 0}};
    const double t = DegToRad(before.Azimuth), f = DegToRad(before.Elevation);
    const THVector eye = MakeVector3D(300 * std::cos(f) * std::sin(t), -300 * std::cos(f) * std::cos(t),
                                      300 * std::sin(f));
    const THVector taken = Between(eye, UnderPixel(before, 100, 300), 0.05);
    const TObserverEye after = Panned(before, Width, Height, {102, 297}, {145, 220},
                                      {MakeVector3D(1e3, 0, 0), taken});
    const auto at = Landing(after, taken);
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(at->Column, 143, 1.0);
    EXPECT_NEAR(at->Row, 223, 1.0);
}

TEST(ObserverFraming, pansSoThatTheSceneFollowsTheDrag)
{
    for (const auto& [width, height] : {std::pair{Width, Height}, std::pair{300, 700}}) {
        const TObserverEye before{120, -30, 25, {0, 0, 0}};
        const THVector p = UnderPixel(before, 100, 300, width, height);
        const TObserverEye after = Panned(before, width, height, {100, 300}, {145, 220});
        EXPECT_EQ(after.Distance, before.Distance);
        const auto at = Landing(after, p, width, height);
        ASSERT_TRUE(at.has_value());
        EXPECT_NEAR(at->Column, 145, 1.0) << width;
        EXPECT_NEAR(at->Row, 220, 1.0) << width;
    }
}

// The pixels' box of the points, and whether every point lies in front.
struct TPixelBox {
    double Left = 1e300, Top = 1e300, Right = -1e300, Bottom = -1e300;
    bool AllInFront = true;
};

TPixelBox BoxOf(const TObserverEye& observer, const std::vector<THVector>& points, int width,
                int height)
{
    TPixelBox box;
    for (const THVector& p : points) {
        const auto at = Landing(observer, p, width, height);
        if (!at) {
            box.AllInFront = false;
            continue;
        }
        box.Left = std::min(box.Left, at->Column);
        box.Right = std::max(box.Right, at->Column);
        box.Top = std::min(box.Top, at->Row);
        box.Bottom = std::max(box.Bottom, at->Row);
    }
    return box;
}

// The points fill the middle nine tenths of the picture on one axis, centred on both, and an
// observer two steps closer cannot hold them there: no nearer place fits them.
TEST(ObserverFraming, fitsPointsIntoTheMiddleOfThePictureFromAsCloseAsItMay)
{
    std::vector<THVector> points;
    for (const double x : {-1.0, 1.0})
        for (const double y : {-1.0, 1.0})
            for (const double z : {-1.0, 1.0})
                points.push_back(MakeVector3D(4 * x + 10, y + 2, 2 * z - 3));
    for (const auto& [width, height] : {std::pair{Width, Height}, std::pair{300, 700}}) {
        for (const auto& [azimuth, elevation] : {std::pair{0, 0}, std::pair{75, 40}, std::pair{300, -60}}) {
            const TObserverEye framed =
                FittedObserver({azimuth, elevation, 7, {0, 0, 0}}, points, PictureAspect(width, height));
            const std::string where = std::to_string(width) + " at " + std::to_string(azimuth);
            EXPECT_EQ(framed.Azimuth, azimuth);
            const TPixelBox box = BoxOf(framed, points, width, height);
            ASSERT_TRUE(box.AllInFront) << where;
            const double marginX = 0.05 * (width - 1), marginY = 0.05 * (height - 1);
            EXPECT_GE(box.Left, marginX - 1) << where;
            EXPECT_LE(box.Right, width - 1 - marginX + 1) << where;
            EXPECT_GE(box.Top, marginY - 1) << where;
            EXPECT_LE(box.Bottom, height - 1 - marginY + 1) << where;
            EXPECT_NEAR(box.Left, width - 1 - box.Right, 1.0) << where;
            EXPECT_NEAR(box.Top, height - 1 - box.Bottom, 1.0) << where;

            TObserverEye closer = framed;
            closer.Distance -= 2;
            const TPixelBox near = BoxOf(closer, points, width, height);
            EXPECT_TRUE(!near.AllInFront || near.Left < marginX - 1 || near.Top < marginY - 1 ||
                        near.Right > width - marginX || near.Bottom > height - marginY)
                << where;
        }
    }
    const TObserverEye unmoved{10, 20, 30, {1, 2, 3}};
    EXPECT_EQ(FittedObserver(unmoved, {}, 1.0), unmoved);
}

// The cube seen from close by, so that its view cuts its edges: framed with a clipped edge
// traced, every mark that the Observer View puts on that edge (its ends and the end of each round
// of clipping) stands well apart from the others in the window's picture. Where framing the cube
// does that, the cube is framed whole, as with no trace; where it would crowd them, the edge is.
TEST(ObserverFraming, framesTheCubeOrTheTracedEdgeSoThatEachMarkOfItsClippingStandsApart)
{
    const TSceneValues values{30, 45, 3, 10, 30};
    TSilentCanvas canvas(PictureSize, PictureSize);
    const TRedrawTrace traced = TraceRedraw(canvas, PictureSize, PictureSize, FigureAt(0), values,
                                            viewPerspective, TSegmentRecorder::EverySegment);
    TOutlineMemo outlines;
    const TObserverEye start = ObserverStart(FigureAt(0), outlines, values, viewPerspective);
    const TObserverEye cube = FigureFramed(FigureAt(0), outlines, start, Width, Height);
    int clipped = 0, edgesFramed = 0;
    for (const TSegmentTrace& t : traced.Segments) {
        if (t.Rounds.empty())
            continue;
        ++clipped;
        const TObserverEye framed = FigureFramed(FigureAt(0), outlines, start, Width, Height, &t);
        edgesFramed += framed == cube ? 0 : 1;
        std::vector<THVector> marks{t.WorldFrom, t.WorldTo};
        for (const TClipRound& round : t.Rounds)
            marks.push_back(Between(t.WorldFrom, t.WorldTo,
                                    ShareAlong(round.Point, t.EyeFrom, t.EyeTo, 0)));
        std::vector<TPixelAt> pixels;
        for (const THVector& mark : marks) {
            const auto at = Landing(framed, mark);
            ASSERT_TRUE(at.has_value());
            EXPECT_TRUE(at->Column >= 0 && at->Column < Width && at->Row >= 0 && at->Row < Height);
            pixels.push_back(*at);
        }
        for (std::size_t i = 0; i < pixels.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_GE(std::hypot(pixels[i].Column - pixels[j].Column,
                                     pixels[i].Row - pixels[j].Row),
                          20.0)
                    << "segment " << t.Segment << ", marks " << j << " and " << i;
    }
    EXPECT_GE(clipped, 4);
    EXPECT_GE(edgesFramed, 1);          // an edge whose marks the whole cube crowds
    EXPECT_LT(edgesFramed, clipped);    // and edges whose marks it leaves apart
}

} // namespace
} // namespace vexilo
