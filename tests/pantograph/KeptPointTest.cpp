/*
 * Checks that a TKeptPoint, filled by JumpTo or DrawTo during one pass, can stand in for its point
 * in a later pass and give identical lines. Two pantographs with the same viewing set-up run side
 * by side, one given the plain points in both passes and the other switching to the kept ones in
 * the second, and their recorded lines, pens and last points are compared. Two smaller tests cover
 * a kept point used in relative mode and one made from a point the pantograph ignores.
 */
#include "GraphicsPrimitivesLibrary.h"

#include "PantoGraphTesting.h"
#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace vexilo {
namespace {

using testing_support::ComponentsOf;
using testing_support::RecordingCanvas;

// Two passes over one set of points, the second in another order, as a mesh's rows and then its
// columns: once with plain points, once keeping the first pass's work for the second.
struct TwoPasses {
    TCoordKind Kind;
    std::vector<THVector> Points;
    std::vector<std::size_t> SecondOrder;
};

TwoPasses PointsAroundTheEye(TCoordKind kind, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-6, 6), angle(-7, 7);
    TwoPasses passes{kind, {}, {}};
    for (int i = 0; i < 600; ++i) {
        // Radii may be negative and angles reach past a full turn (7 is more than 2 pi), so the
        // conversion is tried outside its usual range.
        if (kind == coordSpherical)
            passes.Points.push_back(MakeVector3D(coordinate(random), angle(random), angle(random)));
        else
            passes.Points.push_back(
                MakeVector3D(coordinate(random), coordinate(random), coordinate(random)));
        passes.SecondOrder.push_back(static_cast<std::size_t>(i));
    }
    std::shuffle(passes.SecondOrder.begin(), passes.SecondOrder.end(), random);
    return passes;
}

void SetUpViewing(TPantoGraph& pantograph, TCoordKind kind)
{
    pantograph.SetWorldWindow(-1, 1, -1, 1);
    // The eye 4 units out: many segments cross the pyramid or pass behind the eye.
    pantograph.LoadTransform(ViewingMatrix(coordSpherical, 0.6, 0.4, 4, 2, 2, 2));
    pantograph.SelectCoordKind(kind);
}

// Every fifth point is a jump, in both passes.
template <typename Visit>
void Pass(const std::vector<std::size_t>& order, Visit visit)
{
    // The jump depends on the place in the pass, not on the point, so a point drawn to in the
    // first pass may be jumped to in the second. Place 0 is a jump, so no segment joins the two
    // passes.
    for (std::size_t k = 0; k < order.size(); ++k)
        visit(order[k], k % 5 == 0);
}

class KeptPoint : public ::testing::TestWithParam<TCoordKind> {};

TEST_P(KeptPoint, drawsTheSameLinesAsThePointItWasKeptFrom)
{
    const TwoPasses passes = PointsAroundTheEye(GetParam(), 7);
    std::vector<std::size_t> firstOrder(passes.Points.size());
    for (std::size_t i = 0; i < firstOrder.size(); ++i)
        firstOrder[i] = i;

    RecordingCanvas plainCanvas(301, 301), keptCanvas(301, 301);
    TPantoGraph plain(plainCanvas), keeping(keptCanvas);
    SetUpViewing(plain, passes.Kind);
    SetUpViewing(keeping, passes.Kind);
    std::vector<TKeptPoint> kept(passes.Points.size());

    Pass(firstOrder, [&](std::size_t i, bool jump) {
        jump ? plain.JumpTo(passes.Points[i]) : plain.DrawTo(passes.Points[i]);
        jump ? keeping.JumpTo(passes.Points[i], kept[i]) : keeping.DrawTo(passes.Points[i], kept[i]);
    });
    // The canvases are not emptied between the passes, so a difference here would also spoil the
    // comparison after the second one; hence the ASSERT.
    ASSERT_EQ(keptCanvas.Lines, plainCanvas.Lines) << "while keeping";
    Pass(passes.SecondOrder, [&](std::size_t i, bool jump) {
        jump ? plain.JumpTo(passes.Points[i]) : plain.DrawTo(passes.Points[i]);
        jump ? keeping.JumpTo(kept[i]) : keeping.DrawTo(kept[i]);
    });
    EXPECT_EQ(keptCanvas.Lines, plainCanvas.Lines) << "from what was kept";
    // Two empty recordings would compare equal, so a fair number of lines must exist.
    EXPECT_GT(plainCanvas.Lines.size(), 100u);
    EXPECT_LT(plainCanvas.Lines.size(), 1000u) << "some segments must be clipped away";
    EXPECT_EQ(keeping.PenX, plain.PenX);
    EXPECT_EQ(keeping.PenY, plain.PenY);
    EXPECT_EQ(ComponentsOf(keeping.LastPoint), ComponentsOf(plain.LastPoint));
}

INSTANTIATE_TEST_SUITE_P(PantoGraph, KeptPoint, ::testing::Values(coordCartesian, coordSpherical),
                         [](const auto& row) {
                             return row.param == coordCartesian ? "cartesian" : "spherical";
                         });

TEST(KeptPoint, isDrawnToAsTheAbsolutePointItBecameInRelativeMode)
{
    RecordingCanvas canvas(401, 401);
    TPantoGraph pantograph(canvas);
    TKeptPoint kept;
    pantograph.JumpTo(MakeVector3D(0, 0, 1), kept);
    pantograph.DrawTo(MakeVector3D(0.5, 0, 1));
    pantograph.SetRelativeMode(true);
    pantograph.DrawTo(kept);
    ASSERT_EQ(canvas.Lines.size(), 2u);
    EXPECT_EQ(canvas.Lines[1].X1, 200) << "back at the kept point's own pixel";
    // Added as an offset, the kept (0, 0, 1) would end on the same pixel but leave (0, 0, 1) here.
    EXPECT_EQ(ComponentsOf(pantograph.AccumulatedPoint), ComponentsOf(MakeVector3D(0, 0, 0)));
}

TEST(KeptPoint, ofAnotherSizeIsIgnoredAsThePointItCameFromIs)
{
    RecordingCanvas canvas(401, 401);
    TPantoGraph pantograph(canvas);
    TKeptPoint kept;
    // Size 2 is neither a 2D point (3) nor a 3D one (4), so neither call draws or moves anything.
    pantograph.DrawTo(THVector{2, {0, 0, 0, 0}}, kept);
    pantograph.DrawTo(kept);
    EXPECT_TRUE(canvas.Lines.empty());
    EXPECT_EQ(pantograph.LastPoint.Size, 3) << "still the window's corner";
}

} // namespace
} // namespace vexilo
