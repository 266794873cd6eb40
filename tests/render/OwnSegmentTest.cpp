/*
 * Checks a single extra segment laid over a figure. WithOwnSegment returns a figure that draws the
 * segment after the figure's own, or by itself where the figure is null. The first two tests
 * redraw such figures and compare the recorded trace and outline with the plain figure's. The last
 * two follow the segment as text: ReadOwnSegment yields an empty optional for what it refuses, and
 * OwnSegmentText must write what ReadOwnSegment turns back into equal doubles.
 */
#include "OwnSegment.h"

#include "FigureOutline.h"
#include "RedrawTrace.h"
#include "SilentCanvas.h"
#include "VectorArithmetic.h"

#include <gtest/gtest.h>

#include <random>

namespace vexilo {
namespace {

// Records the whole redraw in perspective at the figure's own preset, so traces of a figure with
// and without the extra segment can be compared entry by entry.
TRedrawTrace EverySegment(const TFigure& figure)
{
    TSilentCanvas canvas(PictureSize, PictureSize);
    return TraceRedraw(canvas, PictureSize, PictureSize, &figure, figure.Preset, viewPerspective,
                       TSegmentRecorder::EverySegment);
}

// Each coordinate is a sum of powers of two, so a double holds it exactly and the tests may
// compare with EXPECT_EQ.
const TOwnSegment Across{MakeVector3D(-2, 0.5, 0), MakeVector3D(2, -0.5, 0.25)};

// The sphere draws in spherical coordinates: the segment's points must still be read as x, y, z.
TEST(OwnSegment, isTheRedrawsLastSegmentAndLeavesTheFiguresOwnAsTheyWere)
{
    // Figure 4 is the football field, which is moved before the eye looks at it: the traced world
    // points must be the numbers given, without that translation.
    for (const int index : {1, 4}) {
        const TFigure& figure = *FigureAt(index);
        const TFigure with = WithOwnSegment(&figure, Across);
        EXPECT_EQ(with.Name, figure.Name);
        const TRedrawTrace alone = EverySegment(figure);
        const TRedrawTrace both = EverySegment(with);
        // An ASSERT, because the loop below indexes the longer trace by the shorter one's
        // positions.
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

    // Without a figure the preset still has to come from somewhere: the distance must be that of
    // figure 0.
    const TFigure alone = WithOwnSegment(nullptr, Across);
    EXPECT_EQ(EverySegment(alone).SegmentCount, 1);
    EXPECT_EQ(alone.Preset.Distance, FigureAt(0)->Preset.Distance);
}

TEST(OwnSegment, isReadFromSixFiniteNumbersAndNothingElse)
{
    struct Row {
        const char* Name;
        const char* Text;
        bool Read;
    };
    const Row rows[] = {
        {"plain", "0,0,0,3,0,0", true},
        {"blanks and tabs round the numbers", " -1 ,\t2.5, 1e2 ,0,0 , 0 ", true},
        {"five", "1,2,3,4,5", false},
        {"seven", "1,2,3,4,5,6,7", false},
        {"an ending comma", "1,2,3,4,5,6,", false},
        {"an empty number", "1,,3,4,5,6", false},
        {"a word", "1,2,three,4,5,6", false},
        {"beyond the doubles", "1,2,1e999,4,5,6", false},
        {"not a number", "1,2,3,nan,5,6", false},
        {"infinite", "inf,2,3,4,5,6", false},
        {"a plus sign", "+1,2,3,4,5,6", false},
        {"a blank inside a number", "1 0,2,3,4,5,6", false},
        {"nothing", "", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ReadOwnSegment(row.Text).has_value(), row.Read) << row.Name;
    const TOwnSegment read = *ReadOwnSegment(" -1 ,\t2.5, 1e2 ,0,0 , 0 ");
    EXPECT_TRUE(SamePoint(read.From, MakeVector3D(-1, 2.5, 100)));
    EXPECT_TRUE(SamePoint(read.To, MakeVector3D(0, 0, 0)));
}

// The link writes a segment as text: whatever the numbers, it reads back to the same doubles.
TEST(OwnSegment, textReadsBackAsTheSameSegment)
{
    // The default seed is replaced by a fixed one, so a failing segment turns up again on the next
    // run.
    std::mt19937_64 random(31);
    std::uniform_real_distribution<double> coordinate(-1e3, 1e3);
    for (int k = 0; k < 2000; ++k) {
        // These are hard numbers to write: 1/3 and -0.1 have no exact binary form, and the others
        // go down to about 1e-200 and up to 1e300.
        const TOwnSegment segment{MakeVector3D(coordinate(random), coordinate(random), 1.0 / 3),
                                  MakeVector3D(-0.1, coordinate(random) * 1e-200, 1e300)};
        const std::string text = OwnSegmentText(segment);
        const std::optional<TOwnSegment> read = ReadOwnSegment(text);
        // Stops before the empty optional would be dereferenced.
        ASSERT_TRUE(read) << text;
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_EQ(read->From.Elements[axis], segment.From.Elements[axis]) << text;
            ASSERT_EQ(read->To.Elements[axis], segment.To.Elements[axis]) << text;
        }
    }
    // Pins the text itself: commas without blanks, and no needless digits.
    EXPECT_EQ(OwnSegmentText({MakeVector3D(-2, 0.5, 0), MakeVector3D(2, -0.5, 0.25)}),
              "-2,0.5,0,2,-0.5,0.25");
}

} // namespace
} // namespace vexilo
