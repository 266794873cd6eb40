#include "VectorArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vexilo {
namespace {

TEST(VectorArithmetic, samePointComparesZOnlyForSpacePoints)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* Name;
        THVector A, B;
        bool Same;
    };
    const Row rows[] = {
        {"equal space points", MakeVector3D(1, 2, 3), MakeVector3D(1, 2, 3), true},
        {"x a rounding apart", MakeVector3D(1, 2, 3), MakeVector3D(std::nextafter(1.0, 2.0), 2, 3), false},
        {"y apart", MakeVector3D(1, 2, 3), MakeVector3D(1, -2, 3), false},
        {"z apart in space", MakeVector3D(1, 2, 3), MakeVector3D(1, 2, 4), false},
        // A plane point's third element is its w, which says nothing of where it lies.
        {"plane points with other w", THVector{3, {1, 2, 1, 0}}, THVector{3, {1, 2, 5, 0}}, true},
        {"the two zeros", MakeVector3D(0.0, 0.0, 0.0), MakeVector3D(-0.0, -0.0, -0.0), true},
        {"not a number", MakeVector3D(nan, 2, 3), MakeVector3D(nan, 2, 3), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SamePoint(row.A, row.B), row.Same) << row.Name;
}

TEST(VectorArithmetic, betweenWalksTheSegmentInProportion)
{
    const THVector a = MakeVector3D(-2, 4, 1), b = MakeVector3D(6, -4, 9);
    for (double share : {0.0, 0.25, 0.5, 0.75}) {
        const THVector p = Between(a, b, share);
        EXPECT_EQ(p.Size, 4);
        EXPECT_EQ(p.Elements[3], 1.0);
        // Weighted ends: another way to the same point.
        for (int k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(p.Elements[k], (1 - share) * a.Elements[k] + share * b.Elements[k])
                << share << ", " << k;
    }
}

// What clipping finds in one frame is placed in another by its share: an affine map keeps it,
// also one that flattens depth as the parallel view does.
TEST(VectorArithmetic, shareAlongReadsBackTheShareOfAPointInAnyAffineFrame)
{
    const THVector a = MakeVector3D(-2, 4, 1), b = MakeVector3D(6, -4, 9);
    struct Frame {
        const char* Name;
        THMatrix M;
    };
    const Frame frames[] = {
        {"the world itself", MakeMatrix3D(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
        {"turned, scaled and moved", MakeMatrix3D(0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 0.5, 0, 7, -1, 4, 1)},
        {"depth flattened", MakeMatrix3D(0.1, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1)},
    };
    for (const Frame& f : frames)
        for (double share : {0.0, 0.3, 0.75, 1.0}) {
            const THVector p = Transform(Between(a, b, share), f.M);
            EXPECT_NEAR(ShareAlong(p, Transform(a, f.M), Transform(b, f.M), -1), share, 1e-12)
                << f.Name << ", " << share;
        }
    EXPECT_EQ(ShareAlong(Between(a, b, 1.5), a, b, -1), 1.0);
    EXPECT_EQ(ShareAlong(Between(a, b, -0.5), a, b, -1), 0.0);
    EXPECT_EQ(ShareAlong(a, a, a, 0.25), 0.25);
}

TEST(VectorArithmetic, lengthIsTheEuclideanNormOfXYZ)
{
    EXPECT_EQ(Length(MakeVector3D(2, -3, 6)), 7.0);
    EXPECT_EQ(Length(Minus(MakeVector3D(5, 5, 5), MakeVector3D(5, 5, 5))), 0.0);
    // No overflow on the way: the squares alone would be infinite.
    EXPECT_DOUBLE_EQ(Length(Times(1e200, MakeVector3D(2, 3, 6))), 7e200);
    EXPECT_DOUBLE_EQ(Length(Plus(MakeVector3D(1, 1, 0), MakeVector3D(2, 3, 12))), 13.0);
}

} // namespace
} // namespace vexilo
