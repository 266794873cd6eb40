/*
 * Checks the strokes that the cube, the sphere and the surface leave on a pantograph, and the
 * table of heights behind the surface. A drawing runs inside RecordFigure, which returns its
 * strokes, pen colours, coordinate kind, last point and pen position, and Polylines() splits the
 * strokes at the jumps. Expected points are worked out here by separate formulas and compared in
 * Cartesian coordinates. Recorded strokes are held to PointTolerance because they are quantised,
 * while the last point is held to 1e-12 or exactly. The surface tests share the global
 * SurfaceHeights, so a test that overwrites it must leave it rebuilt.
 */
#include "DrawFigures.h"
#include "FigureRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vexilo {
namespace {

using testing_support::FigureRecording;
using testing_support::Point3;
using testing_support::PointOf;
using testing_support::RecordFigure;
using testing_support::Segment;
using testing_support::Stroke;

// Pixel quantisation of the recorder is 2^-21.
constexpr double PointTolerance = 1e-6;

// The tolerance applies to each axis alone, so the distance between the points may reach √3 times
// as much.
void ExpectNear(const Point3& actual, const Point3& expected, double tolerance,
                const std::string& what)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance) << what << ", x";
    EXPECT_NEAR(actual.Y, expected.Y, tolerance) << what << ", y";
    EXPECT_NEAR(actual.Z, expected.Z, tolerance) << what << ", z";
}

// Counts strokes and not points: a polyline of n strokes passes through n + 1 points.
std::vector<std::size_t> StrokeCounts(const std::vector<std::vector<Stroke>>& polylines)
{
    std::vector<std::size_t> counts;
    for (const auto& polyline : polylines)
        counts.push_back(polyline.size());
    return counts;
}

FigureRecording RecordCube()
{
    return RecordFigure([](TPantoGraph& p) { DrawCube(p, clRed); });
}

FigureRecording RecordSceneSphere()
{
    return RecordFigure([](TPantoGraph& p) { DrawSphere(p, clBlue, clLime, 9, 25, 40); });
}

// Three edges meet at each of the eight corners, an odd number, so each corner must be an end of
// some polyline. Eight ends need at least four polylines, and 9 + 1 + 1 + 1 strokes make the
// twelve edges.
TEST(DrawCube, DrawsEachOfTheTwelveEdgesOnceFromFourJumps)
{
    const FigureRecording cube = RecordCube();

    EXPECT_EQ(StrokeCounts(cube.Polylines()), (std::vector<std::size_t>{9, 1, 1, 1}));
    EXPECT_EQ(cube.Polylines().front().front().From, (Point3{1, 1, 1}));

    // The set drops repeats, so twelve entries from twelve strokes mean that no edge is missing
    // either.
    std::set<Segment> edges;
    for (const Stroke& s : cube.Strokes) {
        // Exact comparison works because ±1 falls on the recorder's 2^-21 steps.
        for (const double c : {s.From.X, s.From.Y, s.From.Z, s.To.X, s.To.Y, s.To.Z})
            EXPECT_EQ(std::abs(c), 1.0) << "every end is a corner";
        // Each comparison adds 0 or 1. A sum of 0 would be a stroke without length, 2 a diagonal
        // of a face and 3 one through the cube.
        const int differing = (s.From.X != s.To.X) + (s.From.Y != s.To.Y) + (s.From.Z != s.To.Z);
        EXPECT_EQ(differing, 1) << "a cube edge joins corners that differ in one coordinate";
        edges.insert(Segment(s.From, s.To));
        EXPECT_EQ(s.Color, clRed);
    }
    EXPECT_EQ(edges.size(), 12u) << "no edge is drawn twice";
}

TEST(DrawCube, LeavesCartesianCoordinatesTheEdgeColourAndThePenOnTheLastCorner)
{
    const FigureRecording cube = RecordCube();

    // The whole list is compared, so setting the same colour twice would fail too.
    EXPECT_EQ(cube.PenColors, std::vector<TColor>{clRed});
    EXPECT_EQ(cube.CoordKind, coordCartesian);
    EXPECT_EQ(PointOf(cube.LastPoint), (Point3{1, -1, 1}));
    EXPECT_EQ(cube.Pen, (Point3{1, -1, 1}));
}

// Turns angles on the unit sphere into Cartesian coordinates. The polar angle is measured from +z:
// 0 is the north pole (0, 0, 1), 180 the south pole, and azimuth 0 at polar 90 is (1, 0, 0).
Point3 SpherePoint(double azimuthDegrees, double polarDegrees)
{
    const double theta = azimuthDegrees * std::numbers::pi / 180;
    const double phi = polarDegrees * std::numbers::pi / 180;
    return {std::sin(phi) * std::cos(theta), std::sin(phi) * std::sin(theta), std::cos(phi)};
}

struct SphereCase {
    std::string Name;
    std::uint16_t LatitudeCount, MeridianCount, SegmentCount;
};

class DrawSphereCounts : public ::testing::TestWithParam<SphereCase> {};

// Circles in the latitude colour at evenly spaced polar angles, each closing on itself; then
// meridians in the meridian colour from the north pole, with half a circle's segments.
TEST_P(DrawSphereCounts, DrawsCirclesAndMeridiansAtEvenlySpacedAngles)
{
    // Builds the full list of expected polylines first, circles and then meridians, and compares
    // it with the recording point by point, so the drawing order is checked as well.
    const SphereCase& c = GetParam();
    const FigureRecording sphere = RecordFigure([&c](TPantoGraph& p) {
        DrawSphere(p, clPurple, clGray, c.LatitudeCount, c.MeridianCount, c.SegmentCount);
    });

    const double step = 360.0 / c.SegmentCount;
    std::vector<std::vector<Point3>> expected;
    for (int i = 1; i <= c.LatitudeCount; ++i) {
        // Dividing by the count plus one keeps the circles off the poles: nine circles lie at 18°,
        // 36° and so on to 162°, and a single one lies on the equator.
        const double phi = 180.0 * i / (c.LatitudeCount + 1);
        std::vector<Point3> circle;
        // The bound is inclusive, so the last point, at 360°, repeats the first and closes the
        // circle.
        for (int f = 0; f <= c.SegmentCount; ++f)
            circle.push_back(SpherePoint(f * step, phi));
        expected.push_back(circle);
    }
    const std::size_t circleCount = expected.size();
    // Integer division drops the odd segment: 7 segments of about 51.4° give 3 on a meridian,
    // which ends near 154.3° and not at 180°.
    const int meridianSegments = c.SegmentCount / 2;
    // With one segment in the circle a meridian has none. A bare jump leaves no stroke and so no
    // polyline, and nothing may be expected for it.
    for (int j = 1; j <= c.MeridianCount && meridianSegments > 0; ++j) {
        std::vector<Point3> meridian;
        // Meridians are numbered from 1, so with 25 of them the first stands at 14.4° and the last
        // at 360°.
        for (int f = 0; f <= meridianSegments; ++f)
            meridian.push_back(SpherePoint(360.0 * j / c.MeridianCount, f * step));
        expected.push_back(meridian);
    }

    const auto polylines = sphere.Polylines();
    ASSERT_EQ(polylines.size(), expected.size());
    for (std::size_t k = 0; k < polylines.size(); ++k) {
        // An ASSERT, because the loop below reads expected[k][f + 1] for each stroke.
        ASSERT_EQ(polylines[k].size() + 1, expected[k].size()) << "polyline " << k;
        const TColor colour = k < circleCount ? clPurple : clGray;
        for (std::size_t f = 0; f < polylines[k].size(); ++f) {
            const std::string where = "polyline " + std::to_string(k) + ", stroke " + std::to_string(f);
            // Both ends are compared with neighbouring expected points, which also shows that each
            // stroke starts where the one before it ended.
            ExpectNear(polylines[k][f].From, expected[k][f], PointTolerance, where);
            ExpectNear(polylines[k][f].To, expected[k][f + 1], PointTolerance, where);
            EXPECT_EQ(polylines[k][f].Color, colour) << where;
        }
    }

    // The pen ends on the last meridian even when it has no segment, a bare jump to the pole.
    if (c.MeridianCount > 0) {
        // The last point is not rounded to the recorder's steps of about 4.8e-7, so it can be held
        // to a much tighter tolerance than the strokes.
        ExpectNear(PointOf(sphere.LastPoint), SpherePoint(360, meridianSegments * step), 1e-12,
                   "end of the last meridian");
    } else if (c.LatitudeCount > 0) {
        ExpectNear(PointOf(sphere.LastPoint),
                   SpherePoint(360, 180.0 * c.LatitudeCount / (c.LatitudeCount + 1)), 1e-12,
                   "end of the last circle");
    }

    // Both colours are expected in this order even in the cases with no circles or no meridians.
    EXPECT_EQ(sphere.PenColors, (std::vector<TColor>{clPurple, clGray})) << "both set all the same";
    EXPECT_EQ(sphere.CoordKind, coordSpherical);
}

INSTANTIATE_TEST_SUITE_P(
    DrawSphere, DrawSphereCounts,
    ::testing::Values(SphereCase{"SceneValues", 9, 25, 40},
                      SphereCase{"OneCircleOnTheEquator", 1, 25, 40},
                      SphereCase{"NoCircles", 0, 25, 40},
                      SphereCase{"NoMeridians", 9, 0, 40},
                      SphereCase{"NeitherCirclesNorMeridians", 0, 0, 40},
                      SphereCase{"OddSegmentCountStopsShortOfTheSouthPole", 9, 25, 7},
                      SphereCase{"OneSegmentMakesZeroLengthCirclesAndBareMeridians", 9, 25, 1},
                      SphereCase{"TwoSegmentsMakeTwoSidedCircles", 3, 4, 2}),
    [](const ::testing::TestParamInfo<SphereCase>& testCase) { return testCase.param.Name; });

// Nine circles of 40 strokes and 25 meridians of 20 give 360 + 500 = 860 strokes, and 9 + 25 = 34
// jumps.
TEST(DrawSphere, SceneSphereMakes34JumpsAnd860DrawsAllCirclesFirst)
{
    const FigureRecording sphere = RecordSceneSphere();

    std::vector<std::size_t> counts(9, 40);
    counts.insert(counts.end(), 25, 20);
    EXPECT_EQ(StrokeCounts(sphere.Polylines()), counts);
    ASSERT_EQ(sphere.Strokes.size(), 860u);
    // The first 360 strokes belong to the circles, so the colour changes exactly once.
    for (std::size_t k = 0; k < sphere.Strokes.size(); ++k)
        EXPECT_EQ(sphere.Strokes[k].Color, k < 360 ? clBlue : clLime) << "stroke " << k;

    // The first circle lies at 180 / 10 = 18° from the pole. Its sine and cosine, about 0.309 and
    // 0.951, are written with square roots so that the check does not lean on the library's sine.
    const double sin18 = (std::sqrt(5.0) - 1) / 4;
    const double cos18 = std::sqrt(10 + 2 * std::sqrt(5.0)) / 4;
    ExpectNear(sphere.Strokes.front().From, {sin18, 0, cos18}, PointTolerance, "first jump");
    ExpectNear(PointOf(sphere.LastPoint), {0, 0, -1}, 1e-12, "last draw");
    ExpectNear(sphere.Pen, {0, 0, -1}, PointTolerance, "pen");
}

TEST(DrawSphere, WithoutSegmentsSetsBothColoursAndLeavesThePenWhereItWas)
{
    // The starting point is made of quarters, which a double holds exactly, so the last point can
    // be compared without a tolerance.
    const auto jumpOnly = [](TPantoGraph& p) { p.JumpTo(MakeVector3D(0.25, 0.5, 0.75)); };
    // Records the jump alone, to give the pen position that the drawing with zero segments has to
    // leave unchanged.
    const FigureRecording before = RecordFigure(jumpOnly);
    const FigureRecording sphere = RecordFigure([&](TPantoGraph& p) {
        jumpOnly(p);
        DrawSphere(p, clBlue, clLime, 9, 25, 0);
    });

    EXPECT_TRUE(sphere.Strokes.empty());
    EXPECT_EQ(sphere.PenColors, (std::vector<TColor>{clBlue, clLime}));
    EXPECT_EQ(sphere.CoordKind, coordSpherical);
    EXPECT_EQ(PointOf(sphere.LastPoint), (Point3{0.25, 0.5, 0.75}));
    EXPECT_EQ(sphere.Pen, before.Pen);
}

// A sphere's points are kept from one draw to the next: counts that change between draws, and
// change back, must each be drawn from their own points.
TEST(DrawSphere, DrawnWithCountsThatChangeBetweenDrawsKeepsEachCountsOwnPoints)
{
    // Returns only the ends of the strokes, in drawing order. Each call makes a recording of its
    // own, so anything carried from one call to the next lies in the drawing code.
    const auto ends = [](std::uint16_t circles, std::uint16_t meridians, std::uint16_t segments) {
        const FigureRecording sphere = RecordFigure([=](TPantoGraph& p) {
            DrawSphere(p, clBlue, clLime, circles, meridians, segments);
        });
        std::vector<std::pair<Point3, Point3>> strokes;
        for (const Stroke& s : sphere.Strokes)
            strokes.emplace_back(s.From, s.To);
        return strokes;
    };

    // The order of these calls is the test: the counts go down, then to zero segments, then back
    // to both earlier sets.
    const auto scene = ends(9, 25, 40);
    const auto fewer = ends(3, 4, 2);
    const auto none = ends(9, 25, 0);
    const auto sceneAgain = ends(9, 25, 40);
    const auto fewerAgain = ends(3, 4, 2);

    ASSERT_EQ(scene.size(), 860u);
    // Three circles of two strokes and four meridians of one make 10.
    ASSERT_EQ(fewer.size(), 3u * 2 + 4u * 1);
    // The first of three circles lies at 180 / 4 = 45°, and with two segments in the circle a
    // meridian is a single stroke from pole to pole.
    ExpectNear(fewer.front().first, SpherePoint(0, 45), PointTolerance, "first circle's start");
    ExpectNear(fewer.back().second, SpherePoint(360, 180), PointTolerance, "last meridian's end");
    EXPECT_TRUE(none.empty());
    // Compared exactly, as the same counts must give the very same points and not merely close
    // ones.
    EXPECT_EQ(sceneAgain, scene);
    EXPECT_EQ(fewerAgain, fewer);
}

// "Sphere In Cube" draws both on one pantograph with nothing in between, and either figure must
// come out the same whatever kind the other left selected.
TEST(DrawSphere, AndTheCubeShareOnePantographInEitherOrder)
{
    const FigureRecording cube = RecordCube();
    const FigureRecording sphere = RecordSceneSphere();
    const FigureRecording sphereInCube = RecordFigure([](TPantoGraph& p) {
        DrawCube(p, clRed);
        DrawSphere(p, clBlue, clLime, 9, 25, 40);
    });
    const FigureRecording cubeAfterSphere = RecordFigure([](TPantoGraph& p) {
        DrawSphere(p, clBlue, clLime, 9, 25, 40);
        DrawCube(p, clRed);
    });

    // Takes the strokes from from up to but not including to and sorts them, so that the
    // comparison does not depend on the order within a figure.
    const auto segmentsOf = [](const std::vector<Stroke>& strokes, std::size_t from, std::size_t to) {
        return testing_support::SortedSegments({strokes.begin() + static_cast<std::ptrdiff_t>(from), strokes.begin() + static_cast<std::ptrdiff_t>(to)});
    };
    // 12 cube strokes and 860 sphere strokes. The slices below rely on this total, hence the
    // ASSERT.
    ASSERT_EQ(sphereInCube.Strokes.size(), 872u);
    EXPECT_EQ(segmentsOf(sphereInCube.Strokes, 0, 12), segmentsOf(cube.Strokes, 0, 12));
    EXPECT_EQ(segmentsOf(sphereInCube.Strokes, 12, 872), segmentsOf(sphere.Strokes, 0, 860));
    EXPECT_EQ(sphereInCube.PenColors, (std::vector<TColor>{clRed, clBlue, clLime}));

    ASSERT_EQ(cubeAfterSphere.Strokes.size(), 872u);
    EXPECT_EQ(segmentsOf(cubeAfterSphere.Strokes, 860, 872), segmentsOf(cube.Strokes, 0, 12));
    // The figure drawn last decides the kind that is left, so the cube has to set Cartesian again
    // after the sphere.
    EXPECT_EQ(cubeAfterSphere.CoordKind, coordCartesian);
}

// The surface in polar form: x·y·(x² − y²) / (x² + y²) = r² · sin 4t / 4.
double PolarHeight(double x, double y)
{
    // With x = r cos t and y = r sin t, x·y is r² sin 2t / 2 and x² − y² is r² cos 2t, which gives
    // the form above. At (2, 1) it is 5 · 0.96 / 4 = 1.2.
    return (x * x + y * y) * std::sin(4 * std::atan2(y, x)) / 4;
}

// Maps the indices 0 to 40 onto −2 to 2 in steps of 0.1. Index 20 gives exactly 0, which the test
// for the centre in DrawSurface's check relies on.
double GridValue(int index)
{
    return -2 + index / 10.0;
}

TEST(SurfaceTable, IsFilledAtStartUp)
{
    // Run on its own (as ctest runs every test), this sees the table as start-up left it.
    EXPECT_NEAR(SurfaceHeights[40][30], 1.2, 1e-12);
}

TEST(SurfaceTable, HoldsTheHeightsWorkedOutByHand)
{
    struct Entry {
        const char* Where;
        int I, J;
        double Height;
    };
    // The first index runs along x and the second along y. The pair (40, 30) and (30, 40) has
    // opposite signs, so a table with its axes swapped would fail.
    const Entry entries[] = {
        {"centre, where the formula has no value", 20, 20, 0},
        {"x = 2, y = 1: 2·3/5", 40, 30, 1.2},
        {"x = 1, y = 2: 2·(−3)/5", 30, 40, -1.2},
        {"x = −2, y = 1: −2·3/5", 0, 30, -1.2},
        {"corner x = y = −2", 0, 0, 0},
        {"corner x = y = 2", 40, 40, 0},
        {"x = 2, y = −2", 40, 0, 0},
        {"x = 0.5, y = 1.5: 0.75·(−2)/2.5", 25, 35, -0.6},
    };
    for (const Entry& e : entries)
        EXPECT_NEAR(SurfaceHeights[e.I][e.J], e.Height, 1e-12) << e.Where;
    // The loop allows 1e-12 here as well, but the centre must be exactly zero.
    EXPECT_EQ(SurfaceHeights[20][20], 0.0);
}

TEST(SurfaceTable, AgreesWithThePolarFormAndItsSymmetries)
{
    for (int i = 0; i < SurfaceGridSize; ++i) {
        for (int j = 0; j < SurfaceGridSize; ++j) {
            const double h = SurfaceHeights[i][j];
            // At the centre the formula divides 0 by 0, so the polar form is not compared there.
            // The diagonal check below still covers that entry.
            if (i != 20 || j != 20) {
                EXPECT_NEAR(h, PolarHeight(GridValue(i), GridValue(j)), 1e-12) << i << ", " << j;
            }
            // Swapping x and y turns only the sign of x² − y², so the two entries must match
            // exactly. Zero against negative zero passes, since they compare equal.
            EXPECT_EQ(SurfaceHeights[j][i], -h) << "antisymmetric at " << i << ", " << j;
            if (i == j) {
                EXPECT_EQ(h, 0.0) << "diagonal " << i;
            }
            // On the axes x or y is 0, and the product with it.
            if (i == 20 || j == 20) {
                EXPECT_NEAR(h, 0.0, 1e-12) << "through the centre at " << i << ", " << j;
            }
        }
    }
}

// The table is global, so it is copied before it is overwritten, and the rebuild puts it back for
// tests that run later in the same process.
TEST(SurfaceTable, BuildingAgainGivesTheSameTable)
{
    double original[SurfaceGridSize][SurfaceGridSize];
    std::memcpy(original, SurfaceHeights, sizeof original);
    // 99 is far from any height in the table, so an entry that the rebuild skipped would show.
    for (auto& row : SurfaceHeights)
        for (double& h : row)
            h = 99;

    // Built twice, so that a build that added to what is already there would be caught.
    BuildSurfaceTable();
    BuildSurfaceTable();

    // Compares the bytes, so even a zero that changed its sign would count as a difference.
    EXPECT_EQ(std::memcmp(original, SurfaceHeights, sizeof original), 0);
}

TEST(DrawSurface, DrawsLinesOfConstantXThenOfConstantYThroughEveryGridPoint)
{
    const FigureRecording surface = RecordFigure([](TPantoGraph& p) { DrawSurface(p); });

    const auto polylines = surface.Polylines();
    // 41 lines of constant x and 41 of constant y make 82, each with 40 strokes between its 41
    // grid points.
    EXPECT_EQ(StrokeCounts(polylines), std::vector<std::size_t>(82, 40));
    ASSERT_EQ(polylines.size(), 82u);
    for (std::size_t k = 0; k < polylines.size(); ++k) {
        // Polylines 0 to 40 hold x fixed and 41 to 81 hold y, so number 41 starts again at index
        // 0, where y = −2.
        const int fixed = static_cast<int>(k % 41);
        for (int m = 0; m <= 40; ++m) {
            const bool constantX = k < 41;
            const double x = GridValue(constantX ? fixed : m);
            const double y = GridValue(constantX ? m : fixed);
            const Point3 expected{x, y, (x == 0 && y == 0) ? 0 : PolarHeight(x, y)};
            const auto point = static_cast<std::size_t>(m);
            // A stroke's start gives points 0 to 39. Point 40 starts no stroke and is read as the
            // end of stroke 39.
            const Point3 actual = m < 40 ? polylines[k][point].From : polylines[k][point - 1].To;
            ExpectNear(actual, expected, PointTolerance,
                       "polyline " + std::to_string(k) + ", point " + std::to_string(m));
        }
    }

    EXPECT_EQ(surface.Strokes.front().From, (Point3{-2, -2, 0}));
    ExpectNear(PointOf(surface.LastPoint), {2, 2, 0}, 1e-12, "last draw");
    EXPECT_EQ(surface.StrokesIn(clBlue).size(), surface.Strokes.size());
    EXPECT_EQ(surface.PenColors, std::vector<TColor>{clBlue});
}

// Another kind is selected beforehand, so that a switch made by DrawSurface would show in the
// recording.
TEST(DrawSurface, SelectsNoCoordinateKindOfItsOwn)
{
    const FigureRecording surface = RecordFigure([](TPantoGraph& p) {
        p.SelectCoordKind(coordCylindrical);
        DrawSurface(p);
    });
    EXPECT_EQ(surface.CoordKind, coordCylindrical);
}

} // namespace
} // namespace vexilo
