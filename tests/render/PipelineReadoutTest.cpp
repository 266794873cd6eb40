/*
 * Checks the numbers that ReadPipeline reports for a scene and one world point: the eye's
 * position, the matrix, the field of view, and the point's way to a pixel. Draw renders a figure
 * on a recording canvas and keeps the resulting view with the lines drawn, so a readout can be
 * held against both hand calculation and the picture itself. The later tests cover the texts made
 * from a readout, and fill in their structures by hand instead of drawing.
 */
#include "PipelineReadout.h"

#include "FloatFormat.h"
#include "RecordingCanvas.h"
#include "SceneRendering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace vexilo {
namespace {

using testing_support::RecordedLine;
using testing_support::RecordingCanvas;

// The five values are azimuth and elevation in degrees, the eye's distance, the screen's width and
// height as one number, and the screen's distance from the eye.
constexpr TSceneValues CubePresets{30, 45, 11, 10, 30};
constexpr TSceneValues FootballPresets{90, 30, 225, 5, 2};
// Azimuth 0, elevation 0, distance 10, screen 10 at 30: a world point (x, y, z) reaches the eye
// coordinates (6x, 6z, y + 10).
constexpr TSceneValues FromTheFront{0, 0, 10, 10, 30};

// Scene is what ReadPipeline takes; Lines is what the same rendering drew, in pixels, for
// comparison with the pixels read out.
struct DrawnScene {
    TPipelineScene Scene;
    std::vector<RecordedLine> Lines;
};

// The scene as the window's redraw leaves it: rendered on a picture of the window's size.
DrawnScene Draw(int figureIndex, const TSceneValues& values)
{
    // Size and values must be the same for the rendering and the returned scene, or the readout
    // would describe another picture than the recorded lines. The lines are copied out because the
    // canvas ends with this function.
    RecordingCanvas canvas(PictureSize, PictureSize);
    const TSceneView view = RenderScene(canvas, PictureSize, PictureSize, figureIndex, values);
    return {{FigureAt(figureIndex), values, view, PictureSize, PictureSize, {}}, canvas.Lines};
}

double Radians(int degrees) { return degrees * std::numbers::pi / 180.0; }

// One view and the figure's centre, which has to be added to the eye's place because the angles
// and the distance are measured from that centre.
struct EyeRow {
    const char* Name;
    int Figure;
    TSceneValues Values;
    double OffsetX, OffsetY; // where the figure's centre lies in the world
};

TEST(PipelineReadout, TheEyeStandsWhereItsAzimuthElevationAndDistancePutIt)
{
    const EyeRow rows[] = {
        {"the cube at its presets", 0, CubePresets, 0, 0},
        {"straight from the front", 0, FromTheFront, 0, 0},
        {"from behind and below", 2, {200, -30, 50, 7, 12}, 0, 0},
        {"straight from above", 1, {0, 90, 11, 10, 30}, 0, 0},
        {"the surface from a distance", 3, {30, 45, 17, 10, 30}, 0, 0},
        // The field's centre (80, 180) is moved to the origin before the eye looks at it.
        {"over the football field", 4, FootballPresets, 80, 180},
    };
    for (const EyeRow& row : rows) {
        // The world point plays no part here: only the eye's position is looked at, so the origin
        // will do.
        const TPipelineReadout readout = ReadPipeline(Draw(row.Figure, row.Values).Scene,
                                                      MakeVector3D(0, 0, 0));
        ASSERT_TRUE(readout.EyePosition.has_value()) << row.Name;
        const double theta = Radians(row.Values.Azimuth), phi = Radians(row.Values.Elevation);
        const double rho = row.Values.Distance;
        // For the cube's presets this gives 11 cos 45 sin 30 = 3.889, -11 cos 45 cos 30 = -6.736
        // and 11 sin 45 = 7.778. The tolerance below grows with the distance, as rounding errors
        // do.
        const double expected[3] = {rho * std::cos(phi) * std::sin(theta) + row.OffsetX,
                                    -rho * std::cos(phi) * std::cos(theta) + row.OffsetY,
                                    rho * std::sin(phi)};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(readout.EyePosition->Elements[i], expected[i], 1e-9 * rho)
                << row.Name << " " << i;
    }
}

TEST(PipelineReadout, TheMatrixIsTheOneLoadedForTheRedraw)
{
    const DrawnScene cube = Draw(0, CubePresets);
    // Points are rows multiplied from the left, so the translation stands in the last row: the
    // origin lands at depth 11. The first two columns carry the factor 2 * 30 / 10 = 6, as in 6
    // cos 30 = 5.196 and 6 sin 30 = 3. The third column has no such factor, because it is the
    // plain depth along the line of sight.
    const TPipelineReadout readout = ReadPipeline(cube.Scene, MakeVector3D(0, 0, 0));
    // Written out for azimuth 30 and elevation 45 at distance 11, screen 10 at 30.
    const double expected[4][4] = {{5.196152422706632, -2.121320343559642, -0.35355339059327373, 0},
                                   {3, 3.674234614174767, 0.6123724356957946, 0},
                                   {0, 4.242640687119286, -0.7071067811865475, 0},
                                   {0, 0, 11, 1}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(readout.Matrix.Elements[row][column], expected[row][column], 1e-12)
                << row << ", " << column;
}

TEST(PipelineReadout, AScreenAtTheEyeLeavesTheEyeUndefinedAndOpensTheViewToAHalfSpace)
{
    // With the screen at distance 0 the factor 2 * 0 / 10 wipes out the matrix's x and y columns,
    // so the eye can't be worked back from it. The half angle, whose tangent is 5 / 0, becomes a
    // right angle.
    const TPipelineReadout readout =
        ReadPipeline(Draw(0, {30, 45, 11, 10, 0}).Scene, MakeVector3D(0, 0, 0));
    EXPECT_FALSE(readout.EyePosition.has_value());
    EXPECT_DOUBLE_EQ(readout.FieldOfView, 180.0);
}

TEST(PipelineReadout, TheFieldOfViewIsTheAngleTheScreenSubtendsAtTheEye)
{
    struct Row {
        const char* Name;
        int Width, ToCamera;
    };
    // The rows run from a very narrow angle to a very wide one, on both sides of 90 degrees.
    const Row rows[] = {
        {"the presets", 10, 30},
        {"a screen twice as wide as its distance", 20, 10},
        {"a narrow screen far away", 1, 100},
        {"a wide screen close by", 100, 1},
    };
    for (const Row& row : rows) {
        const TPipelineReadout readout =
            ReadPipeline(Draw(0, {30, 45, 11, row.Width, row.ToCamera}).Scene, MakeVector3D(0, 0, 0));
        // The half angle from its sine: half the width over the distance to the screen's edge.
        const double half = row.Width / 2.0;
        // For width 20 at distance 10 the half is 10, the edge lies 14.142 away, and the arcsine
        // of 0.7071 is 45 degrees: 90 in all.
        const double expected =
            2 * std::asin(half / std::hypot(half, double(row.ToCamera))) * 180 / std::numbers::pi;
        EXPECT_NEAR(readout.FieldOfView, expected, 1e-9) << row.Name;
    }
}

// One world point with what is expected at each stage: eye coordinates, the words for its place in
// the view, and its pixel.
struct PointRow {
    const char* Name;
    double X, Y, Z;
    double EyeX, EyeY, EyeZ;
    const char* Inside;
    // A pixel may lie off the picture and have negative numbers, as -39 below, so a negative value
    // alone does not mean that there is none.
    std::int64_t Column, Row; // none where both are -1
    bool OnPicture;
};

TEST(PipelineReadout, APointIsCarriedToTheEyeTestedAgainstThePyramidAndMappedToItsPixel)
{
    // Pixels by hand: the window 0..1 on 393 pixel steps, u = 0.5 x/z + 0.5, half ties to even,
    // and rows counted down from the top, 393 - v.
    const PointRow rows[] = {
        {"the origin", 0, 0, 0, 0, 0, 10, "yes", 196, 197, true},
        {"a point to the right", 1, 0, 0, 6, 0, 10, "yes", 314, 197, true},
        {"a point above", 0, 0, 1, 0, 6, 10, "yes", 196, 79, true},
        {"a point nearer the eye", 1.5, -5, 0, 9, 0, 5, "no: outside to the right", 550, 197, false},
        {"a point beyond the right edge", 2, 0, 0, 12, 0, 10, "no: outside to the right", 432, 197,
         false},
        {"a point left of and above the view", -2, 0, 2, -12, 12, 10,
         "no: outside to the left and above", -39, -39, false},
        {"a point below the view", 0, 0, -2, 0, -12, 10, "no: outside below", 196, 432, false},
        // No ray from the eye through the screen reaches these: the engine's mirror image
        // through the eye, or its middle, is no pixel of theirs.
        {"a point behind the eye", 0, -20, 0, 0, 0, -10, "no: behind the eye", -1, -1, false},
        {"a point level with the eye", 3, -10, 0, 18, 0, 0, "no: level with the eye", -1, -1, false},
    };
    // One scene serves all rows, since only the point changes. Take (1, 0, 0): its eye coordinates
    // are (6, 0, 10), u = 0.5 * 0.6 + 0.5 = 0.8, and 0.8 * 393 = 314.4 gives column 314. Its v is
    // 0.5, and 196.5 goes to the even 196, so the row is 393 - 196 = 197.
    const TPipelineScene scene = Draw(0, FromTheFront).Scene;
    for (const PointRow& row : rows) {
        const TPointReadout point = ReadPipeline(scene, MakeVector3D(row.X, row.Y, row.Z)).Point;
        EXPECT_NEAR(point.EyeCoordinates.Elements[0], row.EyeX, 1e-12) << row.Name;
        EXPECT_NEAR(point.EyeCoordinates.Elements[1], row.EyeY, 1e-12) << row.Name;
        EXPECT_NEAR(point.EyeCoordinates.Elements[2], row.EyeZ, 1e-12) << row.Name;
        EXPECT_EQ(DescribeInside(point), row.Inside) << row.Name;
        EXPECT_EQ(point.Inside, std::string(row.Inside) == "yes") << row.Name;
        EXPECT_EQ(point.HasPixel, row.Column != -1) << row.Name;
        // Column and row are compared only where a pixel exists; for the other rows the table's -1
        // is a marker and not a value to be found in the readout.
        if (point.HasPixel) {
            EXPECT_EQ(point.Column, row.Column) << row.Name;
            EXPECT_EQ(point.Row, row.Row) << row.Name;
        }
        EXPECT_EQ(point.OnPicture, row.OnPicture) << row.Name;
    }
}

TEST(PipelineReadout, AWorldPointBehindTheEyeHasNoPixelInPerspectiveButHasOneInParallel)
{
    // The surface's eye at azimuth 0, elevation 45, distance 17 stands at (0, -12.02, 12.02):
    // (1, -24, 24) lies farther out along the same way, behind it.
    const TSceneValues values{0, 45, 17, 10, 30};
    // The point is 33.94 from the origin and the eye 17, so its depth is 17 - 33.94 = -16.94.
    const THVector behind = MakeVector3D(1, -24, 24);
    const TPointReadout perspective = ReadPipeline(Draw(3, values).Scene, behind).Point;
    EXPECT_EQ(DescribeInside(perspective), "no: behind the eye");
    EXPECT_FALSE(perspective.HasPixel);
    EXPECT_FALSE(perspective.OnPicture);
    EXPECT_EQ(DescribePixel(perspective), "none: behind the eye");

    TPipelineScene parallel = Draw(3, values).Scene;
    // Draw's scene holds a perspective view; replacing just the view leaves figure, values and
    // picture size as they were.
    parallel.View = SceneViewOf(FigureAt(3), values, viewParallel);
    const TPointReadout along = ReadPipeline(parallel, behind).Point;
    EXPECT_TRUE(along.HasPixel); // the box along the line of sight keeps it
    // Only the start of the text matters: it names a pixel instead of a reason for having none.
    EXPECT_EQ(DescribePixel(along).substr(0, 7), "column ");
}

TEST(PipelineReadout, TheFootballFieldsPointsAreMovedByItsTranslationAndMappedOnItsWindow)
{
    // The eye over the field's centre: the centre is seen at the middle of the window 0..5 by
    // 0..1.5, 196.5 rounded to 196 both ways.
    const TPointReadout centre =
        ReadPipeline(Draw(4, FootballPresets).Scene, MakeVector3D(80, 180, 0)).Point;
    EXPECT_NEAR(centre.EyeCoordinates.Elements[0], 0, 1e-9);
    EXPECT_NEAR(centre.EyeCoordinates.Elements[1], 0, 1e-9);
    // The centre's depth is the eye's whole distance, 225, which holds only if the field's
    // translation was applied first.
    EXPECT_NEAR(centre.EyeCoordinates.Elements[2], 225, 1e-9);
    EXPECT_TRUE(centre.Inside);
    EXPECT_EQ(centre.Column, 196);
    // Rows count down from the top, so 196 from the bottom becomes 393 - 196 = 197.
    EXPECT_EQ(centre.Row, 197);
}

TEST(PipelineReadout, EveryCornerOfTheCubeReadsAsThePixelWhereThePictureDrawsIt)
{
    // The second view, from behind and below with another screen, keeps the test from resting on
    // the presets alone.
    for (const TSceneValues& values : {CubePresets, TSceneValues{200, -30, 9, 12, 25}}) {
        const DrawnScene drawn = Draw(0, values);
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of the number picks the sign of one axis: corner 5, binary 101, is (1, -1,
            // 1).
            const THVector P =
                MakeVector3D(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
            const TPointReadout point = ReadPipeline(drawn.Scene, P).Point;
            EXPECT_TRUE(point.Inside) << corner;
            EXPECT_TRUE(point.OnPicture) << corner;
            // A corner may be the start or the end of an edge, so both ends count. The pixels must
            // be equal, with no tolerance, because the readout has to round just as the drawing
            // does.
            const auto endsThere = [&](const RecordedLine& line) {
                return (line.X0 == point.Column && line.Y0 == point.Row) ||
                       (line.X1 == point.Column && line.Y1 == point.Row);
            };
            EXPECT_TRUE(std::any_of(drawn.Lines.begin(), drawn.Lines.end(), endsThere))
                << "corner " << corner << " at " << point.Column << ", " << point.Row;
        }
    }
}

TEST(PipelineReadout, FarOffPointsSaturateTheEnginesPixelsWithoutOverflowingTheRow)
{
    // The depth is only 0.00001 while the eye's y is 6,000,000, so v is about 3e11, far beyond 32
    // bits once multiplied by 393.
    const TPointReadout point =
        ReadPipeline(Draw(0, FromTheFront).Scene, MakeVector3D(0, -9.99999, 1e6)).Point;
    EXPECT_FALSE(point.Inside);
    EXPECT_FALSE(point.OnPicture);
    // The engine's value stops at 2147483647, which puts the row at -2147483254. The sum is done
    // in 64 bits, since taking the lowest 32 bit number from 393 would not fit in 32.
    EXPECT_EQ(point.Row, 393 - std::int64_t{INT32_MAX});
}

TEST(PipelineReadout, APointShowsItsThreeCoordinatesRounded)
{
    // The separator is shared by the whole program, so it is set to a known one here and put back
    // at the end. The checks between are EXPECTs, which let the test run on to that last line when
    // they fail.
    const std::string previous = DecimalSeparator();
    SetDecimalSeparator(".");
    EXPECT_EQ(FormatTriple(MakeVector3D(3.88908729652601, -6.7360967071, 7.7781745930520225), 4),
              "(3.8891, -6.7361, 7.7782)");
    // A small negative number that rounds to nothing, and a negative zero, must both lose their
    // minus sign.
    EXPECT_EQ(FormatTriple(MakeVector3D(-0.00004, 0, -0.0), 4), "(0.0000, 0.0000, 0.0000)");
    SetDecimalSeparator(previous);
}

TEST(PipelineReadout, TheSceneIsDescribedByItsFigureAndItsFiveValues)
{
    // Nothing is drawn: the description needs only the figure and the values, and the rest stays
    // zero.
    TPipelineScene scene{};
    scene.Figure = FigureAt(4);
    scene.Values = FootballPresets;
    EXPECT_EQ(DescribeScene(scene),
              "Football Field: azimuth 90\u00b0, elevation 30\u00b0, distance 225; "
              "screen 5 \u00d7 5 at 2");
    // The values are still there without a figure, so only the opening words are compared.
    scene.Figure = nullptr;
    EXPECT_EQ(DescribeScene(scene).substr(0, 10), "No figure:");
}

TEST(PipelineReadout, APixelNamesItsPictureAndOneOffThePictureSaysSo)
{
    // HasPixel has to be set, since without it the text gives the reason for having no pixel.
    TPointReadout point{};
    point.HasPixel = true;
    point.Column = 196;
    point.Row = 197;
    point.OnPicture = true;
    point.PictureWidth = 394;
    point.PictureHeight = 394;
    EXPECT_EQ(DescribePixel(point), "column 196, row 197 of the 394 \u00d7 394 picture");
    // The last column is 393, so 432 is off the picture; the flag is changed by hand to agree with
    // it.
    point.Column = 432;
    point.OnPicture = false;
    EXPECT_EQ(DescribePixel(point),
              "column 432, row 197 of the 394 \u00d7 394 picture (off the picture)");
}

} // namespace
} // namespace vexilo
