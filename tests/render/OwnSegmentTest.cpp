#include "OwnSegment.h"

#include "FigureOutline.h"
#include "RedrawTrace.h"
#include "SilentCanvas.h"
#include "VectorArithmetic.h"

#include <gtest/gtest.h>

namespace vexilo {
namespace {

TRedrawTrace EverySegment(const TFigure& figure)
{
    TSilentCanvas canvas(PictureSize, PictureSize);
    return TraceRedraw(canvas, PictureSize, PictureSize, &figure, figure.Preset, viewPerspective,
                       TSegmentRecorder::EverySegment);
}

const TOwnSegment Across{MakeVector3D(-2, 0.5, 0), MakeVector3D(2, -0.5, 0.25)};

// The sphere draws in spherical coordinates: the segment's points must still be read as x, y, z.
TEST(OwnSegment, isTheRedrawsLastSegmentAndLeavesTheFiguresOwnAsTheyWere)
{
    for (const int index : {1, 4}) {
        const TFigure& figure = *FigureAt(index);
        const TFigure with = WithOwnSegment(&figure, Across);
        EXPECT_EQ(with.Name, figure.Name);
        const TRedrawTrace alone = EverySegment(figure);
        const TRedrawTrace both = EverySegment(with);
        ASSERT_EQ(both.SegmentCount, alone.SegmentCount + 1) << figure.Name;
        EXPECT_EQ(SegmentCountOf(with), both.SegmentCount);
        for (std::size_t k = 0; k < alone.Segments.size(); ++k)
            ASSERT_TRUE(SamePoint(both.Segments[k].EyeTo, alone.Segments[k].EyeTo)) << k;
        const TSegmentTrace& own = both.Segments.back();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(own.WorldFrom.Elements[axis], Across.From.Elements[axis]) << figure.Name;
            EXPECT_EQ(own.WorldTo.Elements[axis], Across.To.Elements[axis]) << figure.Name;
        }
    }
}

TEST(OwnSegment, isSeenByTheObserverInItsOwnColourAndWithoutAFigureStandsAlone)
{
    const TFigureOutline outline = TraceOutline(WithOwnSegment(FigureAt(0), Across));
    ASSERT_FALSE(outline.Segments.empty());
    const TOutlineSegment& last = outline.Segments.back();
    EXPECT_EQ(last.Color, clOwnSegment);
    EXPECT_TRUE(SamePoint(outline.Points[static_cast<std::size_t>(last.To)], Across.To));

    const TFigure alone = WithOwnSegment(nullptr, Across);
    EXPECT_EQ(EverySegment(alone).SegmentCount, 1);
    EXPECT_EQ(alone.Preset.Distance, FigureAt(0)->Preset.Distance);
}

} // namespace
} // namespace vexilo
