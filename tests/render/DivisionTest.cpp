/*
 * Checks the map that DivisionOf sets up and Divided applies to points, which takes the seen part
 * of a scene to a box from -1 to 1. The share runs from 0, where the scene is merely shifted and
 * scaled, to 1, where the perspective pyramid has become the box. Expected values come from closed
 * formulas or hand-worked corners, and random segments check that lines stay straight in between.
 * The parallel projection, the box's depth limits and the clamping of the share are checked as
 * well.
 */
#include "Division.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace vexilo {
namespace {

// An absolute tolerance that leaves room for rounding alone, as most expected values are near 1.
constexpr double Tight = 1e-12;

THVector At(double x, double y, double z) { return MakeVector3D(x, y, z); }

void ExpectNear(const THVector& got, double x, double y, double z, const char* name)
{
    EXPECT_NEAR(got.Elements[0], x, Tight) << name;
    EXPECT_NEAR(got.Elements[1], y, Tight) << name;
    EXPECT_NEAR(got.Elements[2], z, Tight) << name;
}

// The box of a view whose seen parts lie from z = 4 to z = 12.
TDivision Perspective(double share) { return DivisionOf(viewPerspective, 10, 4, 12, share); }

TEST(Division, AfterTheDivisionThePyramidsCornersAreTheBoxsCorners)
{
    const TDivision d = Perspective(1);
    struct Row {
        const char* Name;
        double X, Y, Z;
        double Across, Up, Depth;
    };
    // The pyramid's half side equals its depth, so x / z is 1 on its right side. At z = 8 the
    // depth is -1 + 2 * (1/4 - 1/8) / (1/4 - 1/12) = 0.5, not the 0 that an even spacing would
    // give.
    const Row rows[] = {
        {"front, right and above", 4, 4, 4, 1, 1, -1},
        {"front, left and below", -4, -4, 4, -1, -1, -1},
        {"back, left and above", -12, 12, 12, -1, 1, 1},
        {"back, right and below", 12, -12, 12, 1, -1, 1},
        {"the line of sight at the front", 0, 0, 4, 0, 0, -1},
        {"halfway across the right side", 8, 0, 8, 1, 0, 0.5},
    };
    for (const Row& row : rows)
        ExpectNear(Divided(d, At(row.X, row.Y, row.Z)), row.Across, row.Up, row.Depth, row.Name);
}

// The depth is affine in 1/z, which a projective map needs; here from the front's 1/z.
TEST(Division, TheDepthGrowsAsMinusOneOverZFromMinusOneAtTheFrontToOneAtTheBack)
{
    const TDivision d = Perspective(1);
    for (const double z : {4.0, 5.0, 7.5, 12.0, 30.0, 1e6}) {
        // Gives -1 at z = 4 and 1 at z = 12. Points behind the back go on past 1 and approach 2 as
        // z grows.
        const double expected = -1 + 2 * (1.0 / 4 - 1 / z) / (1.0 / 4 - 1.0 / 12);
        EXPECT_NEAR(Divided(d, At(0.3 * z, -0.2 * z, z)).Elements[2], expected, 1e-9) << z;
        // x was chosen as 0.3 * z, so the division must give 0.3 at every depth.
        EXPECT_NEAR(Divided(d, At(0.3 * z, -0.2 * z, z)).Elements[0], 0.3, Tight) << z;
    }
}

TEST(Division, AtShareZeroTheSceneIsThePyramidsFrameShrunkByTheFarDepth)
{
    const TDivision d = Perspective(0);
    struct Row {
        const char* Name;
        double X, Y, Z;
    };
    // x and y are divided by the far depth 12, and z is first measured from 8, the middle of 4 and
    // 12. Nothing is divided by the point's own z, so the eye and points behind it have finite
    // images.
    const Row rows[] = {
        {"the eye, the pyramid's apex", 0, 0, 0},
        {"a front corner", 4, -4, 4},
        {"a back corner", -12, 12, 12},
        {"a point beyond the side", 30, 1, 6},
        {"behind the eye", 1, 2, -3},
    };
    for (const Row& row : rows)
        ExpectNear(Divided(d, At(row.X, row.Y, row.Z)), row.X / 12, row.Y / 12, (row.Z - 8) / 12,
                   row.Name);
}

// Three points of a segment stay on one line at every share.
TEST(Division, AStraightSegmentStaysStraightAllTheWay)
{
    std::mt19937 random(30);
    // Depths start at 0.5 to keep the points in front of the eye, where division by z is defined.
    std::uniform_real_distribution<double> across(-20, 20), deep(0.5, 40), share(0, 1);
    for (int k = 0; k < 2000; ++k) {
        const THVector a = At(across(random), across(random), deep(random));
        const THVector b = At(across(random), across(random), deep(random));
        const double t = share(random);
        // m lies at the fraction t between a and b in the scene. Its image may lie at another
        // fraction, so the test asks only that it be on the line.
        const THVector m = At(a.Elements[0] + t * (b.Elements[0] - a.Elements[0]),
                              a.Elements[1] + t * (b.Elements[1] - a.Elements[1]),
                              a.Elements[2] + t * (b.Elements[2] - a.Elements[2]));
        // Both ends of the way and a random share between them.
        for (const double s : {0.0, share(random), 1.0}) {
            const TDivision d = Perspective(s);
            const THVector A = Divided(d, a), B = Divided(d, b), M = Divided(d, m);
            double u[3], v[3];
            for (int c = 0; c < 3; ++c) {
                u[c] = B.Elements[c] - A.Elements[c];
                v[c] = M.Elements[c] - A.Elements[c];
            }
            // The length of the cross product of A to B and A to M, which is zero when the three
            // images lie on one line.
            const double cross = std::hypot(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                            u[0] * v[1] - u[1] * v[0]);
            const double scale = std::hypot(u[0], u[1], u[2]) * std::hypot(v[0], v[1], v[2]);
            // The bound grows with the two lengths, so large images are not judged more strictly;
            // the floor keeps it above zero when images coincide.
            EXPECT_LE(cross, 1e-9 * std::max(scale, 1e-300)) << k << " at share " << s;
        }
    }
}

// The parallel projection keeps x, y within the origin's depth: its box needs no division.
TEST(Division, InParallelXAndYAreDividedByTheOriginsDepthAtEveryShare)
{
    for (const double s : {0.0, 0.25, 1.0}) {
        // The origin's depth is negative here, yet x = 10 maps to 1: its magnitude is what
        // divides.
        const TDivision d = DivisionOf(viewParallel, -10, 4, 12, s);
        // Depth blends linearly between two scalings of z - 8: by 10 at share 0, giving -0.4 for z
        // = 4, and by 4 at share 1, giving -1.
        ExpectNear(Divided(d, At(10, -10, 4)), 1, -1, (1 - s) * -0.4 + s * -1, "front corner");
        ExpectNear(Divided(d, At(-5, 2.5, 12)), -0.5, 0.25, (1 - s) * 0.4 + s * 1, "at the back");
        ExpectNear(Divided(d, At(3, 0, -20)), 0.3, 0, (1 - s) * -2.8 + s * -7, "behind the eye");
        EXPECT_EQ(HalfSideAt(d, 4), 10);
        EXPECT_EQ(HalfSideAt(d, 12), 10);
    }
    // In perspective the half side grows with the depth and equals it.
    EXPECT_EQ(HalfSideAt(Perspective(1), 7), 7);
}

TEST(Division, TheBoxSpansTheSeenDepthsWithinLimitsOfItsOwn)
{
    struct Row {
        const char* Name;
        TViewProjection Projection;
        double Nearest, Farthest;
        double Near, Far;
    };
    // In perspective the front must stay ahead of the eye, and in both projections the box needs
    // some thickness: depths of 20 and 20 become 18 to 20. The infinities in reverse order stand
    // for nothing seen, and give 5 to 15 around the origin's depth of 10.
    const Row rows[] = {
        {"the depths seen", viewPerspective, 4, 12, 4, 12},
        {"a front at the eye moves out", viewPerspective, 0, 50, 0.5, 50},
        {"a front behind the eye moves out", viewPerspective, -3, 50, 0.5, 50},
        {"a flat figure gets a tenth of its depth", viewPerspective, 20, 20, 18, 20},
        {"nothing seen spans the origin's depth", viewPerspective, INFINITY, -INFINITY, 5, 15},
        {"parallel keeps depths behind the eye", viewParallel, -6, 9, -6, 9},
        {"a flat parallel one widens both ways", viewParallel, 7, 7, 6.5, 7.5},
    };
    for (const Row& row : rows) {
        const TDivision d = DivisionOf(row.Projection, 10, row.Nearest, row.Farthest, 0.5);
        EXPECT_DOUBLE_EQ(d.Near, row.Near) << row.Name;
        EXPECT_DOUBLE_EQ(d.Far, row.Far) << row.Name;
    }
    // A share outside 0 to 1 is brought to the nearer end.
    EXPECT_EQ(DivisionOf(viewPerspective, 10, 4, 12, -1).Share, 0);
    EXPECT_EQ(DivisionOf(viewPerspective, 10, 4, 12, 7).Share, 1);
}

} // namespace
} // namespace vexilo
