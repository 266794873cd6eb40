/*
 * Pins down the state and arithmetic of TPantoGraph apart from clipping: how window and viewport
 * become scales and pixels, how points are projected, and how a failed call leaves the state as it
 * was. World values go through the projection to the window plane, then through scale and rounding
 * to viewport pixels counted from the bottom, and finally onto canvas rows counted from the top.
 * The tests read the pantograph's public fields and the lines a RecordingCanvas collects. Setting
 * a window or a viewport recomputes the scales from both, so the order of the two calls matters
 * where one would overflow with the other's earlier value.
 */
#include "GraphicsPrimitivesLibrary.h"

#include "FloatFormat.h"
#include "PantoGraphTesting.h"
#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace vexilo {
namespace {

using testing_support::DialogRecorder;
using testing_support::RecordedLine;
using testing_support::RecordingCanvas;
using testing_support::StateOf;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

TEST(PantoGraphCore, aNewPantographCoversTheWholeCanvasWithTheDefaultModes)
{
    RecordingCanvas canvas(400, 300);
    TPantoGraph p(canvas);

    EXPECT_EQ(&p.Canvas, &canvas);
    EXPECT_EQ(p.RightLimit, 399);
    EXPECT_EQ(p.BottomLimit, 299);
    EXPECT_EQ(p.ViewportLeft, 0);
    EXPECT_EQ(p.ViewportRight, 399);
    EXPECT_EQ(p.ViewportBottom, 0);
    EXPECT_EQ(p.ViewportTop, 299);
    EXPECT_EQ(p.ScaleX, 399.0);
    EXPECT_EQ(p.ScaleY, 299.0);
    EXPECT_EQ(p.PenX, 0);
    EXPECT_EQ(p.PenY, 0);
    EXPECT_TRUE(p.Clipping);
    EXPECT_FALSE(p.RelativeMode);
    EXPECT_EQ(p.Projection, projPerspective);
    EXPECT_EQ(p.CoordKind, coordCartesian);
    EXPECT_EQ(p.Transform2D.Size, 1);
    EXPECT_EQ(p.Transform3D.Size, 1);
    EXPECT_EQ(p.WindowXMin, 0.0);
    EXPECT_EQ(p.WindowXMax, 1.0);
    EXPECT_EQ(p.WindowYMin, 0.0);
    EXPECT_EQ(p.WindowYMax, 1.0);
    EXPECT_EQ(p.CentreX, 0.5);
    EXPECT_EQ(p.CentreY, 0.5);
    EXPECT_EQ(p.HalfWidth, 0.5);
    EXPECT_EQ(p.HalfHeight, 0.5);
    // The first number is Size and the rest are the four elements: 3 marks a 2D point, whose third
    // element is the homogeneous 1, and 4 a 3D point with its 1 in the last place.
    EXPECT_EQ(testing_support::ComponentsOf(p.LastPoint), (std::array<double, 5>{3, 0, 0, 1, 0}));
    EXPECT_EQ(testing_support::ComponentsOf(p.AccumulatedPoint),
              (std::array<double, 5>{4, 0, 0, 0, 1}));
    EXPECT_TRUE(canvas.Lines.empty());
}

TEST(PantoGraphCore, theWindowCornersLandOnTheViewportCornersAndRowsFlipOnlyOnTheCanvas)
{
    RecordingCanvas canvas(400, 300);
    TPantoGraph p(canvas);
    std::int32_t x, y;
    p.WorldToPixel(MakeVector2D(0, 0), x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    p.WorldToPixel(MakeVector2D(1, 1), x, y);
    EXPECT_EQ(x, 399);
    EXPECT_EQ(y, 299);

    p.EnableClipping(false);
    p.DrawTo(MakeVector2D(1, 1));
    ASSERT_EQ(canvas.Lines.size(), 1u);
    // A recorded line holds colour, start and end. The pen starts at pixel (0, 0) and ends at
    // (399, 299); on the canvas the rows become 299 - 0 = 299 and 299 - 299 = 0.
    EXPECT_EQ(canvas.Lines[0], (RecordedLine{0, 0, 299, 399, 0}));

    // A part of the canvas and a window away from the origin: the mapping is linear between
    // the corners, so the window's centre lands on the viewport's centre.
    RecordingCanvas square(401, 401);
    TPantoGraph q(square);
    q.SetViewport(0.25, 0.75, 0.5, 1);
    // Columns 100 to 300 show 4 units and rows 200 to 400 show 10, so the scales are 50 and 20:
    // (-1, 12.5) lands on 100 + 1 * 50 = 150 and 200 + 2.5 * 20 = 250.
    q.SetWorldWindow(-2, 2, 10, 20);
    const struct {
        double X, Y;
        std::int32_t PixelX, PixelY;
    } points[] = {{-2, 10, 100, 200}, {2, 20, 300, 400}, {0, 15, 200, 300}, {-1, 12.5, 150, 250}};
    for (const auto& point : points) {
        q.WorldToPixel(MakeVector2D(point.X, point.Y), x, y);
        EXPECT_EQ(x, point.PixelX) << point.X << ", " << point.Y;
        EXPECT_EQ(y, point.PixelY) << point.X << ", " << point.Y;
    }
}

struct ViewportCase {
    const char* Name;
    int CanvasSize;
    double XMin, XMax, YMin, YMax;
    std::int32_t Left, Right, Bottom, Top;
    double ScaleX, ScaleY;
};

class PantoGraphViewport : public ::testing::TestWithParam<ViewportCase> {};

TEST_P(PantoGraphViewport, fractionsScaleTheLimitsAndRoundTiesToEven)
{
    const ViewportCase& c = GetParam();
    RecordingCanvas canvas(c.CanvasSize, c.CanvasSize);
    TPantoGraph p(canvas);
    p.SetViewport(c.XMin, c.XMax, c.YMin, c.YMax);
    EXPECT_EQ(p.ViewportLeft, c.Left);
    EXPECT_EQ(p.ViewportRight, c.Right);
    EXPECT_EQ(p.ViewportBottom, c.Bottom);
    EXPECT_EQ(p.ViewportTop, c.Top);
    // The scale comes from the rounded edges, not from the fractions: half of 401 is 200.5, the
    // left edge becomes 200, and 401 - 200 = 201 pixels cover the one unit. In the last case 0.1
    // and 0.2 of 2 both round to column 0, which is accepted and gives a scale of 0.
    EXPECT_EQ(p.ScaleX, c.ScaleX);
    EXPECT_EQ(p.ScaleY, c.ScaleY);
}

// Limits are the canvas size minus one: 401 for a canvas of 402, 403 for one of 404.
INSTANTIATE_TEST_SUITE_P(
    Rounding, PantoGraphViewport,
    ::testing::Values(
        ViewportCase{"HalfOf401RoundsDownToEven", 402, 0.5, 1, 0, 1, 200, 401, 0, 401, 201, 401},
        ViewportCase{"HalfOf403RoundsUpToEven", 404, 0.5, 1, 0.5, 1, 202, 403, 202, 403, 201, 201},
        ViewportCase{"QuartersAndEighths", 401, 0.25, 0.75, 0.125, 0.875, 100, 300, 50, 350, 200, 300},
        ViewportCase{"EdgesThatCoincideAfterRounding", 3, 0.1, 0.2, 0, 1, 0, 0, 0, 2, 0, 2}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(PantoGraphCore, settingTheWindowOrTheViewportResetsTheLastPointAndThePenButNoMode)
{
    RecordingCanvas canvas(401, 401);
    TPantoGraph p(canvas);
    p.SetViewport(0.25, 0.75, 0.125, 0.875);
    p.EnableClipping(false);
    p.SetRelativeMode(true);
    p.SelectProjection(projOrthoXZ);
    p.LoadTransform(TranslationMatrix(MakeVector3D(1, 2, 3)));
    p.JumpTo(MakeVector3D(0.1, 0.2, 0.3));
    // Taken after the relative jump, so it is not the initial origin and a reset of it would show.
    const auto accumulated = testing_support::ComponentsOf(p.AccumulatedPoint);

    p.SetWorldWindow(-2, 2, 10, 20);
    EXPECT_EQ(p.CentreX, 0.0);
    EXPECT_EQ(p.CentreY, 15.0);
    EXPECT_EQ(p.HalfWidth, 2.0);
    EXPECT_EQ(p.HalfHeight, 5.0);
    EXPECT_EQ(p.ScaleX, 50.0); // 200 pixels over 4 units
    EXPECT_EQ(p.ScaleY, 30.0); // 300 pixels over 10 units
    // The last point returns to the window's lower left corner as a 2D point, and the pen to the
    // viewport's, (100, 50), so the two still agree.
    EXPECT_EQ(testing_support::ComponentsOf(p.LastPoint), (std::array<double, 5>{3, -2, 10, 1, 0}));
    EXPECT_EQ(p.PenX, 100);
    EXPECT_EQ(p.PenY, 50);
    EXPECT_FALSE(p.Clipping);
    EXPECT_TRUE(p.RelativeMode);
    EXPECT_EQ(p.Projection, projOrthoXZ);
    EXPECT_EQ(p.Transform3D.Size, 4);
    EXPECT_EQ(testing_support::ComponentsOf(p.AccumulatedPoint), accumulated);

    // Moves the last point off the corner again; otherwise the reset done by SetViewport could not
    // be told from the one before.
    p.JumpTo(MakeVector3D(0.1, 0.2, 0.3));
    p.SetViewport(0, 0.5, 0, 0.25);
    EXPECT_EQ(p.ScaleX, 50.0); // 200 pixels over the same 4 units
    EXPECT_EQ(p.ScaleY, 10.0); // 100 pixels over 10 units
    EXPECT_EQ(p.CentreY, 15.0);
    EXPECT_EQ(p.HalfHeight, 5.0);
    EXPECT_EQ(testing_support::ComponentsOf(p.LastPoint), (std::array<double, 5>{3, -2, 10, 1, 0}));
    EXPECT_EQ(p.PenX, 0);
    EXPECT_EQ(p.PenY, 0);
    EXPECT_TRUE(canvas.Lines.empty());
}

struct RejectedCase {
    const char* Name;
    bool Viewport;
    double XMin, XMax, YMin, YMax;
    const char* Message; // nullptr: only the heading is fixed (a NaN's text is the formatter's)
};

class PantoGraphRejected : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(PantoGraphRejected, aBadWindowOrViewportIsReportedThenRaisedAndChangesNothing)
{
    const RejectedCase& c = GetParam();
    RecordingCanvas canvas(401, 401);
    TPantoGraph p(canvas);
    p.SetViewport(0.25, 0.75, 0.125, 0.875);
    p.SetWorldWindow(-2, 2, 10, 20);
    // Puts the pen at (200, 200), away from the corner (100, 50), so a rejected call that had
    // already reset the pen or the last point would fail the comparison below.
    p.JumpTo(MakeVector3D(0, 0, 1));
    const auto before = StateOf(p);

    DialogRecorder dialogs;
    try {
        if (c.Viewport)
            p.SetViewport(c.XMin, c.XMax, c.YMin, c.YMax);
        else
            p.SetWorldWindow(c.XMin, c.XMax, c.YMin, c.YMax);
        ADD_FAILURE() << "no error raised";
    } catch (const EGraphicsError& e) {
        // The exception's text is the same for window and viewport; the heading and the four
        // bounds are in the dialog.
        EXPECT_STREQ(e.what(), "Window/Viewport Error");
    }
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    const std::string heading = c.Viewport ? "View parameter error(s):\r" : "Window parameter error(s):\r";
    if (c.Message)
        EXPECT_EQ(dialogs.Messages[0], heading + c.Message);
    else
        EXPECT_EQ(dialogs.Messages[0].substr(0, heading.size()), heading);
    EXPECT_EQ(StateOf(p), before);
}

INSTANTIATE_TEST_SUITE_P(
    Validation, PantoGraphRejected,
    ::testing::Values(
        RejectedCase{"WindowWithoutWidth", false, 0, 0, 0, 1, "xMin =0.00  xMax =0.00  \ryMin =0.00  yMax =1.00"},
        RejectedCase{"WindowReversedInX", false, 1, 0, 0, 1, "xMin =1.00  xMax =0.00  \ryMin =0.00  yMax =1.00"},
        RejectedCase{"WindowWithoutHeight", false, -3.5, 2, 7.25, 7.25, "xMin =-3.50  xMax =2.00  \ryMin =7.25  yMax =7.25"},
        RejectedCase{"WindowWithNaN", false, 0, NaN, 0, 1, nullptr},
        RejectedCase{"ViewportLeftOfTheCanvas", true, -0.01, 1, 0, 1, "xMin =-0.01  xMax =1.00  \ryMin =0.00  yMax =1.00"},
        RejectedCase{"ViewportRightOfTheCanvas", true, 0, 1.01, 0, 1, "xMin =0.00  xMax =1.01  \ryMin =0.00  yMax =1.00"},
        RejectedCase{"ViewportWithoutHeight", true, 0, 1, 0.5, 0.5, "xMin =0.00  xMax =1.00  \ryMin =0.50  yMax =0.50"},
        RejectedCase{"ViewportBelowTheCanvas", true, 0, 1, -0.5, 0.5, "xMin =0.00  xMax =1.00  \ryMin =-0.50  yMax =0.50"},
        RejectedCase{"ViewportAboveTheCanvas", true, 0, 1, 0, 2, "xMin =0.00  xMax =1.00  \ryMin =0.00  yMax =2.00"},
        RejectedCase{"ViewportReversedInX", true, 0.6, 0.4, 0, 1, "xMin =0.60  xMax =0.40  \ryMin =0.00  yMax =1.00"},
        RejectedCase{"ViewportWithNaN", true, 0, 1, NaN, 1, nullptr}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(PantoGraphCore, theErrorReportUsesTheUsersDecimalSeparator)
{
    DialogRecorder dialogs;
    SetDecimalSeparator(",");
    // Two decimals, rounded (1000.126 gives 1000,13), and no thousands separator.
    EXPECT_THROW(ReportWindowError("Heading:", -0.25, 1.5, 2, 1000.126), EGraphicsError);
    // The separator is set outside the pantograph and outlives this test, so it is put back before
    // an ASSERT can leave early.
    SetDecimalSeparator(".");
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0], "Heading:\rxMin =-0,25  xMax =1,50  \ryMin =2,00  yMax =1000,13");
}

struct OverflowCase {
    const char* Name;
    bool Viewport;
    double XMin, XMax, YMin, YMax;
};

class PantoGraphOverflow : public ::testing::TestWithParam<OverflowCase> {};

// These bounds are in order and so pass the validation that shows a dialog; the failure comes from
// the arithmetic after it. From 1e308 to 1.7e308 the width fits, but the sum of the two ends,
// needed for the centre, is 2.7e308.
TEST_P(PantoGraphOverflow, aValidWindowWhoseArithmeticOverflowsRaisesOverflowWithoutADialog)
{
    const OverflowCase& c = GetParam();
    RecordingCanvas canvas(401, 401);
    TPantoGraph p(canvas);
    if (c.Viewport) { // a window that only a narrow viewport can show without overflow
        // 0.001 of 400 pixels rounds to 0, so this viewport is 0 pixels wide and the scale is 0 /
        // 1e-306 = 0. The full viewport later asks for 400 / 1e-306 = 4e308, past the largest
        // double of about 1.8e308. The viewport must come first: setting this window on the full
        // canvas would already raise.
        p.SetViewport(0, 0.001, 0, 0.001);
        p.SetWorldWindow(0, 1e-306, 0, 1);
    }
    // The new values have to be computed in full before a field is stored, or a failure halfway
    // would leave new bounds with old scales.
    const auto before = StateOf(p);
    DialogRecorder dialogs;
    if (c.Viewport)
        EXPECT_THROW(p.SetViewport(c.XMin, c.XMax, c.YMin, c.YMax), EOverflow);
    else
        EXPECT_THROW(p.SetWorldWindow(c.XMin, c.XMax, c.YMin, c.YMax), EOverflow);
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_EQ(StateOf(p), before);
}

INSTANTIATE_TEST_SUITE_P(
    Overflow, PantoGraphOverflow,
    ::testing::Values(OverflowCase{"WidthBeyondTheLargestDouble", false, -1e308, 1e308, 0, 1},
                      OverflowCase{"HeightBeyondTheLargestDouble", false, 0, 1, -1e308, 1e308},
                      OverflowCase{"CentreBeyondTheLargestDouble", false, 1e308, 1.7e308, 0, 1},
                      OverflowCase{"TooManyPixelsPerUnit", false, 0, 1e-310, 0, 1},
                      OverflowCase{"ViewportTooWideForATinyWindow", true, 0, 1, 0, 1}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

struct ProjectionCase {
    const char* Name;
    TProjectionKind Kind;
    double WindowXMin, WindowXMax, WindowYMin, WindowYMax;
    double X, Y, Z;
    double U, V;
};

class PantoGraphProjection : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(PantoGraphProjection, projectPointGivesA2DPointOnTheWindowPlane)
{
    const ProjectionCase& c = GetParam();
    RecordingCanvas canvas(401, 401);
    TPantoGraph p(canvas);
    p.SetWorldWindow(c.WindowXMin, c.WindowXMax, c.WindowYMin, c.WindowYMax);
    // With half extents 2 and 5 and centre (0, 15), the point (1, 1, 2) gives u = 2 * 1 / 2 + 0 =
    // 1 and v = 5 * 1 / 2 + 15 = 17.5. The orthographic kinds copy two coordinates and do not use
    // the window.
    p.SelectProjection(c.Kind);

    const THVector P = MakeVector3D(c.X, c.Y, c.Z);
    // Size 7 and the 42s are markers: the call must set Size and three elements, and leave the
    // fourth as it was.
    THVector Q{7, {42, 42, 42, 42}};
    p.ProjectPoint(P, Q);
    EXPECT_EQ(testing_support::ComponentsOf(Q), (std::array<double, 5>{3, c.U, c.V, 1, 42}));

    THVector inPlace = P;
    // With source and result the same object, the depth has to be read before the third element is
    // overwritten with 1.
    p.ProjectPoint(inPlace, inPlace);
    EXPECT_EQ(testing_support::ComponentsOf(inPlace), (std::array<double, 5>{3, c.U, c.V, 1, 1}));
}

// Perspective on the window 0..1: u = 0.5 x / z + 0.5. On the window -2..2 by 10..20 the half
// extents are 2 and 5 and the centre (0, 15).
INSTANTIATE_TEST_SUITE_P(
    Projections, PantoGraphProjection,
    ::testing::Values(
        ProjectionCase{"OrthoXYKeepsXAndY", projOrthoXY, 0, 1, 0, 1, 2, -3, 4, 2, -3},
        ProjectionCase{"OrthoXZKeepsXAndZ", projOrthoXZ, 0, 1, 0, 1, 2, -3, 4, 2, 4},
        ProjectionCase{"OrthoYZKeepsYAndZ", projOrthoYZ, 0, 1, 0, 1, 2, -3, 4, -3, 4},
        ProjectionCase{"PerspectiveDividesByDepth", projPerspective, 0, 1, 0, 1, 2, -3, 4, 0.75, 0.125},
        ProjectionCase{"PerspectiveBehindTheEyeTurnsTheSigns", projPerspective, 0, 1, 0, 1, 2, -3, -4, 0.25, 0.875},
        ProjectionCase{"PerspectiveOnTheWindowsOwnExtent", projPerspective, -2, 2, 10, 20, 1, 1, 2, 1, 17.5},
        ProjectionCase{"PerspectiveOnThePyramidsCorner", projPerspective, -2, 2, 10, 20, -3, 3, 3, -2, 20},
        ProjectionCase{"DepthBelowTheToleranceGivesTheCentre", projPerspective, -2, 2, 10, 20, 2, -3, 9.9e-7, 0, 15},
        ProjectionCase{"NegativeDepthBelowTheToleranceGivesTheCentre", projPerspective, 0, 1, 0, 1, 2, -3, -9.9e-7, 0.5, 0.5},
        ProjectionCase{"DepthOfExactlyTheToleranceIsDividedBy", projPerspective, 0, 1, 0, 1, 1e-6, -1e-6, 1e-6, 1, 0}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(PantoGraphCore, projectingAPointThatIsNot3DOnlyMarksTheResultUndefined)
{
    RecordingCanvas canvas;
    TPantoGraph p(canvas);
    for (const std::uint8_t size : {std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3}, std::uint8_t{5}}) {
        THVector P{size, {2, -3, 4, 5}};
        THVector Q{9, {42, 43, 44, 45}};
        p.ProjectPoint(P, Q);
        // Just Size becomes 1; the old elements stay, so a caller must test Size before using
        // them.
        EXPECT_EQ(testing_support::ComponentsOf(Q), (std::array<double, 5>{1, 42, 43, 44, 45}))
            << "size " << int(size);
    }
}

TEST(PantoGraphCore, aPerspectiveDivisionThatOverflowsRaisesOverflow)
{
    RecordingCanvas canvas;
    TPantoGraph p(canvas);
    THVector Q{};
    // 0.001 is above the depth tolerance, so it is divided by: 0.5 * 1e308 / 0.001 is about 5e310.
    EXPECT_THROW(p.ProjectPoint(MakeVector3D(1e308, 0, 1e-3), Q), EOverflow);
    EXPECT_THROW(p.ProjectPoint(MakeVector3D(0, -1e308, 1e-3), Q), EOverflow);
    std::int32_t x, y;
    EXPECT_THROW(p.WorldToPixel(MakeVector3D(1e308, 0, 1e-3), x, y), EOverflow);
    EXPECT_THROW(p.WorldToPixel(MakeVector3D(0, -1e308, 1e-3), x, y), EOverflow);
    // The across value is checked before the up value, which is not a number here.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(p.WorldToPixel(MakeVector3D(1e308, nan, 1e-3), x, y), EOverflow);
    // With a finite across value the NaN is reached, and is reported as an invalid operation
    // instead of an overflow.
    EXPECT_THROW(p.WorldToPixel(MakeVector3D(0, nan, 1e-3), x, y), EInvalidOp);
}

// A viewport from column and row 200 (200.5 rounded to even) showing a window 201 units wide, so
// one world unit is one pixel and the rounding of the offset shows directly.
TEST(PantoGraphCore, worldToPixelRoundsTheOffsetToEvenBeforeAddingTheViewportEdge)
{
    RecordingCanvas canvas(402, 402);
    TPantoGraph p(canvas);
    p.SetViewport(0.5, 1, 0.5, 1);
    p.SetWorldWindow(0, 201, 0, 201);
    ASSERT_EQ(p.ViewportLeft, 200);
    ASSERT_EQ(p.ScaleX, 1.0);

    // Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, giving 202 and 204, while
    // -2.5 becomes -2 and gives 198.
    const struct {
        double Offset;
        std::int32_t Pixel;
    } cases[] = {{2.5, 202}, {3.5, 204}, {-2.5, 198}, {0.49, 200}, {2.51, 203}, {-0.5, 200}};
    for (const auto& c : cases) {
        std::int32_t x, y;
        p.WorldToPixel(MakeVector2D(c.Offset, c.Offset), x, y);
        EXPECT_EQ(x, c.Pixel) << c.Offset;
        EXPECT_EQ(y, c.Pixel) << c.Offset;
    }
}

TEST(PantoGraphCore, pixelsBeyondThe32BitRangeSaturate)
{
    RecordingCanvas canvas(402, 402);
    TPantoGraph p(canvas);
    p.SetViewport(0.5, 1, 0.5, 1);
    p.SetWorldWindow(0, 201, 0, 201);
    std::int32_t x, y;
    // The rounded offset saturates first; the viewport edge is then added to it.
    p.WorldToPixel(MakeVector2D(1e12, -1e12), x, y);
    // Int32Max + 200 saturates again, whereas Int32Min + 200 fits and is kept.
    EXPECT_EQ(x, Int32Max);
    EXPECT_EQ(y, Int32Min + 200);
    // The offset itself fits; adding the viewport edge would not.
    p.WorldToPixel(MakeVector2D(2147483600, -2147483600), x, y);
    EXPECT_EQ(x, Int32Max);
    EXPECT_EQ(y, -2147483400);

    // With clipping on, the line would be cut at the window and the far pixel not reached.
    p.EnableClipping(false);
    p.DrawTo(MakeVector2D(1e12, -1e12));
    ASSERT_EQ(canvas.Lines.size(), 1u);
    // The row flip 401 - (Int32Min + 200) saturates as well.
    EXPECT_EQ(canvas.Lines[0], (RecordedLine{0, 200, 201, Int32Max, Int32Max}));
    EXPECT_EQ(p.PenX, Int32Max);
    // The pen keeps the viewport row; the flip applies to the drawn line alone.
    EXPECT_EQ(p.PenY, Int32Min + 200);
}

// On a canvas one pixel wide every column scale is 0; only an offset that overflows to
// infinity can then turn the product into NaN.
TEST(PantoGraphCore, anInfiniteOffsetTimesAZeroScaleIsAnInvalidOperation)
{
    RecordingCanvas canvas(1, 1);
    TPantoGraph p(canvas);
    // These bounds keep the width finite at 1e308, while the offset 1e308 - (-1e308) overflows to
    // infinity; (-3 + 1e308) * 0 is still plain 0.
    p.SetWorldWindow(-1e308, 0, -1e308, 0);
    ASSERT_EQ(p.ScaleX, 0.0);
    std::int32_t x = 5, y = 5;
    p.WorldToPixel(MakeVector2D(-3, 7), x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_THROW(p.WorldToPixel(MakeVector2D(1e308, 0), x, y), EInvalidOp);
    EXPECT_THROW(p.WorldToPixel(MakeVector2D(NaN, 0), x, y), EInvalidOp);
}

TEST(PantoGraphCore, pixelLinesFlipTheRowsAndStartAtThePenWhateverElseWasDrawnOnTheCanvas)
{
    RecordingCanvas canvas(401, 401);
    TPantoGraph p(canvas);
    p.PixelMoveTo(10, 20);
    EXPECT_EQ(p.PenX, 10);
    EXPECT_EQ(p.PenY, 20);
    EXPECT_TRUE(canvas.Lines.empty());

    // Lines drawn past the pantograph must not shift its start: the next one begins at its own
    // pen, (10, 20), on canvas row 400 - 20 = 380.
    canvas.DrawLine(333, 333, 1, 2);
    p.PixelLineTo(30, 40);
    canvas.DrawLine(1, 2, 3, 4);
    // Pixel lines are not clipped, though clipping is on by default: row 500 becomes 400 - 500 =
    // -100.
    p.PixelLineTo(-5, 500);
    ASSERT_EQ(canvas.Lines.size(), 4u);
    EXPECT_EQ(canvas.Lines[1], (RecordedLine{0, 10, 380, 30, 360}));
    EXPECT_EQ(canvas.Lines[3], (RecordedLine{0, 30, 360, -5, -100}));
    EXPECT_EQ(p.PenX, -5);
    EXPECT_EQ(p.PenY, 500);
}

TEST(PantoGraphCore, transformsAreLoadedAndClearedEachInItsOwnSpace)
{
    RecordingCanvas canvas;
    TPantoGraph p(canvas);
    const THMatrix M2 = TranslationMatrix(MakeVector2D(5, 7));
    const THMatrix M3 = TranslationMatrix(MakeVector3D(1, 2, 3));

    p.LoadTransform(M2);
    EXPECT_EQ(p.Transform2D.Size, 3);
    EXPECT_EQ(p.Transform2D.Elements[2][1], 7.0);
    EXPECT_EQ(p.Transform3D.Size, 1);

    p.LoadTransform(M3);
    EXPECT_EQ(p.Transform3D.Size, 4);
    EXPECT_EQ(p.Transform3D.Elements[3][2], 3.0);
    EXPECT_EQ(p.Transform2D.Elements[2][1], 7.0);

    // Size decides which transform is replaced, 3 for 2D and 4 for 3D. A matrix of size 5 is
    // neither and is ignored; the 99 would show if it were copied.
    THMatrix odd = M3;
    odd.Size = 5;
    odd.Elements[3][2] = 99;
    p.LoadTransform(odd);
    EXPECT_EQ(p.Transform3D.Elements[3][2], 3.0);
    EXPECT_EQ(p.Transform2D.Elements[2][1], 7.0);

    p.ClearTransform(space2D);
    // Clearing sets Size to 1 and leaves the elements, so Size, not the contents, tells whether a
    // transform applies.
    EXPECT_EQ(p.Transform2D.Size, 1);
    EXPECT_EQ(p.Transform2D.Elements[2][1], 7.0);
    EXPECT_EQ(p.Transform3D.Size, 4);
    p.ClearTransform(space3D);
    EXPECT_EQ(p.Transform3D.Size, 1);
    EXPECT_EQ(p.Transform3D.Elements[3][2], 3.0);
}

TEST(PantoGraphCore, thePenColourSetThroughThePantographOrOnItsCanvasColoursTheNextLines)
{
    RecordingCanvas canvas(401, 401);
    TPantoGraph p(canvas);
    p.EnableClipping(false);
    p.SetPenColor(clRed);
    p.DrawTo(MakeVector2D(0.5, 0.5));
    // Canvas is the caller's own canvas, so a colour set on it directly holds until the next
    // SetPenColor through either.
    p.Canvas.SetPenColor(clBlue);
    p.DrawTo(MakeVector2D(1, 1));
    p.SetPenColor(clGray);
    p.DrawTo(MakeVector2D(0, 1));
    ASSERT_EQ(canvas.Lines.size(), 3u);
    EXPECT_EQ(canvas.Lines[0].Color, clRed);
    EXPECT_EQ(canvas.Lines[1].Color, clBlue);
    EXPECT_EQ(canvas.Lines[2].Color, clGray);
}

} // namespace
} // namespace vexilo
