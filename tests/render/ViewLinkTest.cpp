#include "ViewLink.h"

#include "FigureTable.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vexilo {
namespace {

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
    EXPECT_EQ(got.Formula, want.Formula);
}

TEST(ViewLink, writesTheViewWithTheCommandLinesNamesAndReadsItBack)
{
    TViewLink view;
    view.FigureIndex = 4;
    view.Values = {60, -90, 2147483647, 0, -2147483647 - 1};
    view.Projection = viewParallel;
    view.ObserverView = true;
    view.ObserverAzimuth = 359;
    view.ObserverElevation = -12;
    view.ObserverDistance = 4000;
    const std::string text = ViewLinkText(view);
    EXPECT_EQ(text, "figure=Football%20Field&azimuth=60&elevation=-90&distance=2147483647&"
                    "screen=0&to-camera=-2147483648&projection=parallel&view=observer&"
                    "observer-azimuth=359&observer-elevation=-12&observer-distance=4000");
    const TViewLink read = ReadViewLink(text);
    ExpectSameView(read, view);
    EXPECT_TRUE(read.LeftOut.empty());
}

// The formula is carried as typed, whatever it holds; a range that is no short decimal comes
// back as the same double.
TEST(ViewLink, writesAFormulaWithItsRangeAndGridAndReadsItBack)
{
    TViewLink view;
    view.FigureIndex = FigureCount + 2;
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

    view.Formula = TViewLink::TFormula{"x*y"};
    EXPECT_EQ(ViewLinkText(view).substr(0, 21), "formula=x%2Ay&azimuth");
}

TEST(ViewLink, takesTheFormulasUsualRangeAndGridAndTheCubesPresets)
{
    const TViewLink view = ReadViewLink("formula=x%2By&grid=%2B2&distance=7");
    ASSERT_TRUE(view.Formula);
    EXPECT_EQ(view.Formula->Expression, "x+y");
    EXPECT_EQ(view.Formula->Range, DefaultFormulaRange);
    EXPECT_EQ(view.Formula->GridSize, MinFormulaGridSize);
    EXPECT_EQ(view.Values.Azimuth, FigurePreset(0)->Azimuth);
    EXPECT_EQ(view.Values.Distance, 7);
    EXPECT_TRUE(view.LeftOut.empty());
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

    const TViewLink none = ReadViewLink("");
    EXPECT_EQ(none.FigureIndex, 0);
    EXPECT_EQ(none.Values.Distance, FigurePreset(0)->Distance);
    EXPECT_TRUE(none.LeftOut.empty());
}

TEST(ViewLink, readsAKeyGivenTwiceAsGivenLastAndSkipsEmptyPairs)
{
    const TViewLink view = ReadViewLink("&&azimuth=5&&projection=parallel&azimuth=%2B7&");
    EXPECT_EQ(view.Values.Azimuth, 7);
    EXPECT_EQ(view.Projection, viewParallel);
    EXPECT_TRUE(view.LeftOut.empty());
}

struct LeftOutRow {
    const char* Name;
    const char* Fragment;
    std::vector<std::string> LeftOut;
};

void PrintTo(const LeftOutRow& row, std::ostream* out) { *out << row.Name; }

class ViewLinkLeftOut : public ::testing::TestWithParam<LeftOutRow> {};

// What is not understood is left out, named as the link wrote it once decoded, and the rest of
// the link still holds: the cube's presets stand in for the values left out.
TEST_P(ViewLinkLeftOut, isNamedWithWhy)
{
    const LeftOutRow& row = GetParam();
    const TViewLink view = ReadViewLink(row.Fragment);
    EXPECT_EQ(view.LeftOut, row.LeftOut);
    EXPECT_EQ(view.Values.Azimuth, FigurePreset(0)->Azimuth);
    EXPECT_EQ(view.Values.Distance, 3);
}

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
        LeftOutRow{"anUnknownView", "view=side&distance=3", {"view=side is neither main nor observer"}},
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
                   {"observer-distance=far is not an integer"}}),
    [](const auto& row) { return std::string(row.param.Name); });

} // namespace
} // namespace vexilo
