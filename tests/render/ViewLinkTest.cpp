/*
 * Checks that a view survives being written as link text and read back, and that reading copes
 * with text nobody wrote with ViewLinkText. ViewLinkText turns a TViewLink into key=value pairs
 * joined by ampersands, with percent escapes; ReadViewLink parses such text, fills missing keys
 * with defaults and lists in LeftOut what it could not use. Round trips go through ExpectSameView,
 * while exact strings pin the order of the keys and the wording of the messages. A table at the
 * end runs one faulty fragment per row and checks that the rest of the link still takes effect.
 */
#include "ViewLink.h"

#include "FigureTable.h"
#include "RedrawTrace.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vexilo {
namespace {

// Compares the view's values but not LeftOut, which describes the reading and not the view;
// callers check that list themselves. A field added to TViewLink needs a line here, or the round
// trips won't notice its loss.
void ExpectSameView(const TViewLink& got, const TViewLink& want)
{
    EXPECT_EQ(got.FigureIndex, want.FigureIndex);
    EXPECT_EQ(got.Values.Azimuth, want.Values.Azimuth);
    EXPECT_EQ(got.Values.Elevation, want.Values.Elevation);
    EXPECT_EQ(got.Values.Distance, want.Values.Distance);
    EXPECT_EQ(got.Values.ScreenWidthHeight, want.Values.ScreenWidthHeight);
    EXPECT_EQ(got.Values.ScreenToCamera, want.Values.ScreenToCamera);
    EXPECT_EQ(got.Projection, want.Projection);
    EXPECT_EQ(got.ObserverView, want.ObserverView);
    EXPECT_EQ(got.ObserverAzimuth, want.ObserverAzimuth);
    EXPECT_EQ(got.ObserverElevation, want.ObserverElevation);
    EXPECT_EQ(got.ObserverDistance, want.ObserverDistance);
    EXPECT_EQ(got.DividedView, want.DividedView);
    EXPECT_EQ(got.Division, want.Division);
    EXPECT_EQ(got.DividedAzimuth, want.DividedAzimuth);
    EXPECT_EQ(got.DividedElevation, want.DividedElevation);
    EXPECT_EQ(got.DividedDistance, want.DividedDistance);
    EXPECT_EQ(got.Formula, want.Formula);
    EXPECT_EQ(got.Segment.has_value(), want.Segment.has_value());
    // The line above already reports a segment that only one side has; this guard keeps the loop
    // from dereferencing an empty one.
    if (got.Segment && want.Segment)
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(got.Segment->From.Elements[axis], want.Segment->From.Elements[axis]);
            EXPECT_EQ(got.Segment->To.Elements[axis], want.Segment->To.Elements[axis]);
        }
    EXPECT_EQ(got.TraceSegment, want.TraceSegment);
}

// Uses the ends of the int range and a screen of 0 to show that the link carries such values
// unchanged, with no narrower limit of its own. The lowest int is written as a subtraction because
// 2147483648 doesn't fit an int literal.
TViewLink ObserverOfTheField()
{
    TViewLink view;
    view.FigureIndex = 4;
    view.Values = {60, -90, 2147483647, 0, -2147483647 - 1};
    view.Projection = viewParallel;
    view.ObserverView = true;
    view.ObserverAzimuth = 359;
    view.ObserverElevation = -12;
    view.ObserverDistance = 4000;
    return view;
}

// Sets the division and the camera's three values but none of the observer's, so the expected text
// also shows that observer keys are absent when nothing gave them.
TViewLink DividedCube()
{
    TViewLink view;
    view.Values = *FigurePreset(0);
    view.DividedView = true;
    view.Division = 0.35;
    view.DividedAzimuth = -20;
    view.DividedElevation = 90;
    view.DividedDistance = 7;
    return view;
}

// The command line's names and words, the share of the division in as few digits as read back
// the same.
TEST(ViewLink, writesTheViewWithTheCommandLinesNamesAndReadsItBack)
{
    struct Row {
        const char* Name;
        TViewLink View;
        const char* Text;
    };
    // The texts are compared whole, so the order of the keys is pinned as well as their names. The
    // space in the figure's name must come out as %20, since a plus sign is not read as a space.
    const Row rows[] = {
        {"the observer", ObserverOfTheField(),
         "figure=Football%20Field&azimuth=60&elevation=-90&distance=2147483647&screen=0&"
         "to-camera=-2147483648&projection=parallel&view=observer&observer-azimuth=359&"
         "observer-elevation=-12&observer-distance=4000"},
        {"after the division", DividedCube(),
         "figure=Cube&azimuth=30&elevation=45&distance=11&screen=10&to-camera=30&"
         "projection=perspective&view=divided&division=0.35&divided-azimuth=-20&"
         "divided-elevation=90&divided-distance=7"},
    };
    for (const Row& row : rows) {
        const std::string text = ViewLinkText(row.View);
        EXPECT_EQ(text, row.Text) << row.Name;
        const TViewLink read = ReadViewLink(text);
        ExpectSameView(read, row.View);
        EXPECT_TRUE(read.LeftOut.empty()) << row.Name;
    }
    // A third has no finite decimal form, so exact equality holds only if enough digits are
    // written to single out the same double.
    TViewLink third = DividedCube();
    third.Division = 1.0 / 3;
    EXPECT_EQ(ReadViewLink(ViewLinkText(third)).Division, 1.0 / 3);
}

// A share is read as --division reads it: a decimal number from 0 to 1, nothing around it.
TEST(ViewLink, readsTheDivisionsShareAsTheCommandLineDoes)
{
    struct Row {
        const char* Text;
        double Share;
    };
    // A missing leading zero, an exponent and trailing zeros are accepted. Minus zero passes too,
    // because it compares equal to 0 and so lies within the range.
    for (const Row& row : {Row{"0", 0}, Row{"1", 1}, Row{"0.5", 0.5}, Row{".25", 0.25},
                           Row{"2.5e-1", 0.25}, Row{"1.0000", 1}, Row{"-0", 0}}) {
        const TViewLink view = ReadViewLink(std::string("division=") + row.Text);
        EXPECT_EQ(view.Division, row.Share) << row.Text;
        EXPECT_TRUE(view.LeftOut.empty()) << row.Text;
    }
    // The escapes are decoded before the number is judged: %2B0.5 becomes +0.5 and 0.5%20 ends in
    // a space, and both are refused. The plus sign is thus refused here although the integer keys
    // accept it.
    for (const char* text : {"1.5", "-0.1", "nan", "inf", "%2B0.5", "0.5%20", "0x0.8", "half", "1e"}) {
        const TViewLink view = ReadViewLink(std::string("division=") + text);
        EXPECT_FALSE(view.Division) << text;
        ASSERT_EQ(view.LeftOut.size(), 1u) << text;
        // Only the end of the message is compared, because it starts with the key and the decoded
        // value, which differ from text to text.
        EXPECT_TRUE(view.LeftOut[0].ends_with(" is not a number from 0 to 1")) << view.LeftOut[0];
    }
}

// A link names one view, as the command line does; the divided view is named where both are,
// and the observer's values still place it.
TEST(ViewLink, namesTheDividedViewBeforeTheObserver)
{
    TViewLink view;
    // Both flags are set together, a state that reading never has to return: the text holds a
    // single view key, so only one flag can come back.
    view.ObserverView = view.DividedView = true;
    view.ObserverAzimuth = 5;
    const TViewLink read = ReadViewLink(ViewLinkText(view));
    EXPECT_TRUE(read.DividedView);
    EXPECT_FALSE(read.ObserverView);
    EXPECT_EQ(read.ObserverAzimuth, 5);
}

// The formula is carried as typed, whatever it holds; a range that is no short decimal comes
// back as the same double.
TEST(ViewLink, writesAFormulaWithItsRangeAndGridAndReadsItBack)
{
    // The index lies past the built-in figures on purpose. The link carries the formula and not
    // the index, so reading can only answer FigureCount, and the index is put back below before
    // the two views are compared.
    TViewLink view;
    view.FigureIndex = FigureCount + 2;
    // In doubles 0.1 + 0.2 is not 0.3 but the neighbour written as 0.30000000000000004, so a range
    // cut to fewer digits would come back changed.
    view.Formula = TViewLink::TFormula{"sin(x) * cos(y) & x=1", 0.1 + 0.2, 120};
    view.Values = *FigurePreset(0);
    const std::string text = ViewLinkText(view);
    EXPECT_EQ(text.substr(0, text.find("&azimuth")),
              "formula=sin%28x%29%20%2A%20cos%28y%29%20%26%20x%3D1&range=0.30000000000000004&"
              "grid=120");
    TViewLink read = ReadViewLink(text);
    EXPECT_TRUE(read.LeftOut.empty());
    EXPECT_EQ(read.FigureIndex, FigureCount); // the page lists it, and knows its place
    read.FigureIndex = view.FigureIndex;
    ExpectSameView(read, view);

    // With the range and the grid left at their defaults neither key is written: azimuth follows
    // the formula directly within the first 21 characters.
    view.Formula = TViewLink::TFormula{"x*y"};
    EXPECT_EQ(ViewLinkText(view).substr(0, 21), "formula=x%2Ay&azimuth");
}

TEST(ViewLink, takesTheFormulasUsualRangeAndGridAndTheCubesPresets)
{
    // The grid is +2 once decoded: an integer may carry one plus sign, and 2 is the lowest grid
    // accepted. The range is missing and takes its default, and the angles come from the cube
    // although a formula is drawn.
    const TViewLink view = ReadViewLink("formula=x%2By&grid=%2B2&distance=7");
    ASSERT_TRUE(view.Formula);
    EXPECT_EQ(view.Formula->Expression, "x+y");
    EXPECT_EQ(view.Formula->Range, DefaultFormulaRange);
    EXPECT_EQ(view.Formula->GridSize, MinFormulaGridSize);
    EXPECT_EQ(view.Values.Azimuth, FigurePreset(0)->Azimuth);
    EXPECT_EQ(view.Values.Distance, 7);
    EXPECT_TRUE(view.LeftOut.empty());
}

// A traced segment is one the figure draws, counted as the command line's --trace counts it; a
// segment of one's own is the redraw's last, and the link names it as the command line does.
TEST(ViewLink, carriesTheTracedSegmentAndASegmentOfOnesOwn)
{
    TViewLink view;
    view.FigureIndex = 4;
    view.Values = *FigurePreset(4);
    view.TraceSegment = 7;
    // The three numbers of the second end cover an integer, a negative fraction and a value short
    // enough only in exponent form, which the text gives as 1e-07.
    view.Segment = TOwnSegment{MakeVector3D(0, 0, 0), MakeVector3D(3, -0.1, 1e-7)};
    const std::string text = ViewLinkText(view);
    EXPECT_TRUE(text.ends_with("&segment=0%2C0%2C0%2C3%2C-0.1%2C1e-07&trace=7")) << text;
    const TViewLink read = ReadViewLink(text);
    ExpectSameView(read, view);
    EXPECT_TRUE(read.LeftOut.empty());

    // The trace stands before the segment it refers to, so it can't be resolved until the whole
    // link has been read. The word is matched in either case, and spaces around the six numbers
    // are ignored, unlike those around an integer or a share.
    const TViewLink own = ReadViewLink("figure=Cube&trace=SEGMENT&segment=%200,0,0 ,3,0,0");
    EXPECT_TRUE(own.LeftOut.empty());
    EXPECT_EQ(own.TraceSegment, 13); // after the cube's twelve
    EXPECT_EQ(ViewLinkText(own), "figure=Cube&azimuth=30&elevation=45&distance=11&screen=10&"
                                 "to-camera=30&projection=perspective&segment=0%2C0%2C0%2C3%2C0%2C0&"
                                 "trace=segment");
    // The number 13 and the word segment mean the same here: the cube draws 12 segments and the
    // own one follows them.
    EXPECT_EQ(ReadViewLink("trace=13&segment=0,0,0,3,0,0").TraceSegment, 13);
    EXPECT_EQ(ReadViewLink("segment=0,0,0,3,0,0").TraceSegment, 13) << "as --segment alone";
    // Trace 0 is refused and then treated as not given, so the own segment is traced, as it is
    // when no trace key is present. The numbers also show that -0, .5 and 00 are accepted
    // spellings.
    const TViewLink leftOut = ReadViewLink("figure=Sphere&trace=0&segment=-0,.5,00,0,0,0");
    EXPECT_EQ(leftOut.TraceSegment, SegmentCountOf(*FigureAt(1)) + 1) << "a trace left out is missing";
    ExpectSameView(ReadViewLink(ViewLinkText(leftOut)), leftOut);
    // A trace that is given and valid wins over the own segment, which otherwise is traced by
    // default.
    EXPECT_EQ(ReadViewLink("segment=0,0,0,3,0,0&trace=2").TraceSegment, 2);
    EXPECT_EQ(ReadViewLink("figure=Sphere&trace=%2B12").TraceSegment, 12);

    // Of a figure of one's own the link names neither the figure nor its segment.
    view.FigureIndex = FigureCount;
    // The view still holds TraceSegment 7, yet the text must stop after the segment: without a
    // figure in the link, a reader would count the 7 among the cube's segments.
    EXPECT_TRUE(ViewLinkText(view).ends_with("&segment=0%2C0%2C0%2C3%2C-0.1%2C1e-07")) << text;

    // A formula's surface is counted as it is drawn: a grid of 2 has 2 lines of 1 segment each
    // way.
    const TViewLink surface = ReadViewLink("formula=x&grid=2&trace=4&segment=0,0,0,1,1,1");
    EXPECT_TRUE(surface.LeftOut.empty());
    EXPECT_EQ(surface.TraceSegment, 4);
    // No own segment is given here, so the range ends at 4. The message names the surface by its
    // expression, with the default range of 2 filled in.
    EXPECT_EQ(ReadViewLink("formula=x&grid=2&trace=6").LeftOut,
              std::vector<std::string>{"trace=6 is out of range: the x (range 2, grid 2) has 4 segments, 1 to 4"});
    EXPECT_TRUE(ViewLinkText(surface).ends_with("&trace=4")) << ViewLinkText(surface);
}

TEST(ViewLink, leavesOutTheFigureThatNoLinkNamesAndTheObserverThatIsNotShown)
{
    TViewLink view;
    view.FigureIndex = FigureCount; // the first of the user's own
    view.Values = {30, 45, 11, 10, 30};
    EXPECT_EQ(ViewLinkText(view),
              "azimuth=30&elevation=45&distance=11&screen=10&to-camera=30&projection=perspective");
}

// Each key that is missing takes what the command line takes: the presets of the figure named
// (or the cube's), the perspective, the eye's picture and the observer where it starts.
TEST(ViewLink, takesTheFiguresPresetsAndTheCommandLinesDefaultsForWhatIsMissing)
{
    // The name is matched without regard to case. The one value given replaces the preset's, and
    // the four others must still be those of the field and not of the cube.
    const TViewLink field = ReadViewLink("figure=football%20FIELD&elevation=12");
    EXPECT_EQ(field.FigureIndex, 4);
    const TSceneValues preset = *FigurePreset(4);
    EXPECT_EQ(field.Values.Azimuth, preset.Azimuth);
    EXPECT_EQ(field.Values.Elevation, 12);
    EXPECT_EQ(field.Values.Distance, preset.Distance);
    EXPECT_EQ(field.Values.ScreenWidthHeight, preset.ScreenWidthHeight);
    EXPECT_EQ(field.Values.ScreenToCamera, preset.ScreenToCamera);
    EXPECT_EQ(field.Projection, viewPerspective);
    EXPECT_FALSE(field.ObserverView);
    EXPECT_FALSE(field.ObserverAzimuth || field.ObserverElevation || field.ObserverDistance);
    EXPECT_TRUE(field.LeftOut.empty());

    // Empty text is a valid link: it gives the first figure with its presets and reports nothing
    // as left out.
    const TViewLink none = ReadViewLink("");
    EXPECT_EQ(none.FigureIndex, 0);
    EXPECT_EQ(none.Values.Distance, FigurePreset(0)->Distance);
    EXPECT_TRUE(none.LeftOut.empty());
}

TEST(ViewLink, readsAKeyGivenTwiceAsGivenLastAndSkipsEmptyPairs)
{
    // Empty pairs stand at the start, in the middle and at the end. The earlier azimuth of 5 is
    // replaced without being reported, and %2B7 reads as +7.
    const TViewLink view = ReadViewLink("&&azimuth=5&&projection=parallel&azimuth=%2B7&");
    EXPECT_EQ(view.Values.Azimuth, 7);
    EXPECT_EQ(view.Projection, viewParallel);
    EXPECT_TRUE(view.LeftOut.empty());
}

// One faulty link and the messages it must give. Each Fragment also holds distance=3, a valid pair
// that the test uses to see that the rest was read.
struct LeftOutRow {
    const char* Name;
    const char* Fragment;
    std::vector<std::string> LeftOut;
};

// Lets GoogleTest print a row by its name in failure messages.
void PrintTo(const LeftOutRow& row, std::ostream* out) { *out << row.Name; }

class ViewLinkLeftOut : public ::testing::TestWithParam<LeftOutRow> {};

// What is not understood is left out, named as the link wrote it once decoded, and the rest of
// the link still holds: the cube's presets stand in for the values left out.
TEST_P(ViewLinkLeftOut, isNamedWithWhy)
{
    const LeftOutRow& row = GetParam();
    const TViewLink view = ReadViewLink(row.Fragment);
    // The lists are compared whole, so a message too many, one missing or a different order fails
    // the row.
    EXPECT_EQ(view.LeftOut, row.LeftOut);
    // No row gives an azimuth that can be read, so the cube's preset must be there even where the
    // link tried to set one.
    EXPECT_EQ(view.Values.Azimuth, FigurePreset(0)->Azimuth);
    EXPECT_EQ(view.Values.Distance, 3);
}

// Messages don't simply follow the link's order: the unknown key x is reported before the azimuth
// that precedes it. An escape without two hex digits stays as written, so 5%zz is shown unchanged.
// One fault can cause a second: a segment of five numbers is left out, and then trace=segment has
// nothing to refer to. Row names become part of the test names, so they must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    ViewLink, ViewLinkLeftOut,
    ::testing::Values(
        LeftOutRow{"aWord", "azimuth=abc&distance=3", {"azimuth=abc is not an integer"}},
        LeftOutRow{"aSpaceBeforeTheDigits", "azimuth=%205&distance=3",
                   {"azimuth= 5 is not an integer"}},
        LeftOutRow{"aPlusThatIsNoSpace", "figure=Sphere+In+Cube&distance=3",
                   {"figure=Sphere+In+Cube names no figure: use \"Cube\", \"Sphere\", "
                    "\"Sphere In Cube\", \"Surface\" or \"Football Field\""}},
        LeftOutRow{"pastTheIntegers", "azimuth=2147483648&distance=3",
                   {"azimuth=2147483648 is out of range (-2147483648 to 2147483647)"}},
        LeftOutRow{"twoSigns", "azimuth=%2B-5&distance=3", {"azimuth=+-5 is not an integer"}},
        LeftOutRow{"noValue", "azimuth=&distance=3&elevation", {"azimuth has no value",
                                                               "elevation has no value"}},
        LeftOutRow{"anUnknownKey", "colour=red&distance=3",
                   {"colour=red names no value of a view"}},
        LeftOutRow{"aKeyInAnotherCase", "Azimuth=5&distance=3",
                   {"Azimuth=5 names no value of a view"}},
        LeftOutRow{"anUnknownProjection", "projection=oblique&distance=3",
                   {"projection=oblique is neither perspective nor parallel"}},
        LeftOutRow{"anUnknownView", "view=side&distance=3",
                   {"view=side is not main, observer or divided"}},
        LeftOutRow{"aPercentWithoutDigits", "azimuth=5%zz&distance=3&x=%4", {
                       "x=%4 names no value of a view", "azimuth=5%zz is not an integer"}},
        LeftOutRow{"aRangeWithoutFormula", "range=3&grid=9&distance=3",
                   {"range=3 belongs to formula", "grid=9 belongs to formula"}},
        LeftOutRow{"aFigureBesideAFormula", "figure=Sphere&formula=x&distance=3",
                   {"figure=Sphere is given with formula, which is drawn instead"}},
        LeftOutRow{"aRangeThatIsNoPositiveNumber", "formula=x&range=-1&distance=3",
                   {"range=-1 is not a positive number"}},
        LeftOutRow{"aRangePastTheDoubles", "formula=x&range=1e400&distance=3",
                   {"range=1e400 is not a positive number"}},
        LeftOutRow{"aRangeWithMore", "formula=x&range=2x&distance=3",
                   {"range=2x is not a positive number"}},
        LeftOutRow{"aGridTooFine", "formula=x&grid=401&distance=3",
                   {"grid=401 is out of range (2 to 400)"}},
        LeftOutRow{"aGridThatIsNoInteger", "formula=x&grid=4.5&distance=3",
                   {"grid=4.5 is not an integer"}},
        LeftOutRow{"anObserverValue", "observer-distance=far&distance=3",
                   {"observer-distance=far is not an integer"}},
        LeftOutRow{"aCameraValue", "divided-elevation=1.5&distance=3",
                   {"divided-elevation=1.5 is not an integer"}},
        LeftOutRow{"aShareBeyondTheBox", "division=1.01&distance=3",
                   {"division=1.01 is not a number from 0 to 1"}},
        LeftOutRow{"aTraceBeyondTheSegments", "trace=13&distance=3",
                   {"trace=13 is out of range: the Cube has 12 segments, 1 to 12"}},
        LeftOutRow{"aTraceOfNone", "trace=0&distance=3",
                   {"trace=0 is out of range: the Cube has 12 segments, 1 to 12"}},
        LeftOutRow{"aTraceOfEverySegment", "trace=ALL&distance=3",
                   {"trace=ALL traces every segment and marks none: give one K"}},
        LeftOutRow{"aTraceOfAWord", "trace=first&distance=3",
                   {"trace=first is neither a segment's number K nor segment"}},
        LeftOutRow{"aTraceOfTheOwnSegmentNotGiven", "trace=segment&distance=3",
                   {"trace=segment traces the segment of segment=X0,Y0,Z0,X1,Y1,Z1: give it"}},
        LeftOutRow{"aSegmentOfFiveNumbers", "segment=1,2,3,4,5&distance=3&trace=segment",
                   {"segment=1,2,3,4,5 is not six finite numbers X0,Y0,Z0,X1,Y1,Z1",
                    "trace=segment traces the segment of segment=X0,Y0,Z0,X1,Y1,Z1: give it"}},
        LeftOutRow{"aSegmentBeyondTheDoubles", "segment=1,2,1e999,4,5,6&distance=3",
                   {"segment=1,2,1e999,4,5,6 is not six finite numbers X0,Y0,Z0,X1,Y1,Z1"}}),
    [](const auto& row) { return std::string(row.param.Name); });

} // namespace
} // namespace vexilo
