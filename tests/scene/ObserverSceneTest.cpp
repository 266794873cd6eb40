#include "ObserverScene.h"

#include "PictureFile.h"
#include "PipelineReadout.h"
#include "SceneTestSupport.h"
#include "SilentCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <utility>
#include <string>
#include <vector>

namespace vexilo {
namespace {

using testing_support::Pixel;
using testing_support::RecordedLine;
using testing_support::RecordingCanvas;

constexpr int Width = 640, Height = 480;

bool Near(Pixel a, int column, int row, int tolerance = 1)
{
    return std::abs(a.Column - column) <= tolerance && std::abs(a.Row - row) <= tolerance;
}

// Where the observer's own pipeline puts a world point on a canvas of Width x Height.
Pixel PixelInView(const TSceneView& view, const THVector& world)
{
    return testing_support::PixelInView(view, Width, Height, world);
}

THVector At(double x, double y, double z) { return MakeVector3D(x, y, z); }
THVector Sum(const THVector& a, const THVector& b, double k = 1)
{
    return At(a.Elements[0] + k * b.Elements[0], a.Elements[1] + k * b.Elements[1],
              a.Elements[2] + k * b.Elements[2]);
}

// The main eye's frame from the angles alone: right along (cos θ, sin θ, 0), up square to it
// and to the line of sight, which runs from the eye to the origin.
struct Frame {
    THVector Eye, Sight, Right, Up;
};

Frame FrameOf(const TSceneValues& v)
{
    // With both angles 0 and distance r the eye is at (0, -r, 0), the sight is (0, 1, 0), right is
    // (1, 0, 0) and up is (0, 0, 1). The distance must not be 0, since the sight divides by it.
    // For a figure placed away from the origin its offset is added to Eye, while the directions
    // stay.
    const double t = DegToRad(v.Azimuth), f = DegToRad(v.Elevation), r = v.Distance;
    const THVector eye = At(r * std::cos(f) * std::sin(t), -r * std::cos(f) * std::cos(t), r * std::sin(f));
    return {eye, At(-eye.Elements[0] / r, -eye.Elements[1] / r, -eye.Elements[2] / r),
            At(std::cos(t), std::sin(t), 0),
            At(-std::sin(t) * std::sin(f), std::cos(t) * std::sin(f), std::cos(f))};
}

std::vector<RecordedLine> LinesOf(const std::vector<RecordedLine>& lines, TColor color)
{
    std::vector<RecordedLine> chosen;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(chosen),
                 [color](const RecordedLine& l) { return l.Color == color; });
    return chosen;
}

struct ProjectionRow {
    const char* Name;
    TViewProjection Projection;
};

void PrintTo(const ProjectionRow& row, std::ostream* out) { *out << row.Name; }

class ObserverOfTheCube : public ::testing::TestWithParam<ProjectionRow> {};

// Perspective: four edges from the eye through the screen's corners, W x W at D. Parallel: four
// edges along the line of sight from the eye's plane, the box as wide as the perspective view is
// at the origin's depth, W times the eye's distance over D.
TEST_P(ObserverOfTheCube, marksTheEyeWhereTheObserverSeesItAndDrawsTheViewsEdgesToTheScreensCorners)
{
    const TSceneValues values = *FigurePreset(0);
    const TViewProjection projection = GetParam().Projection;
    const TObserverEye observer = ObserverStart(0, values, projection);
    RecordingCanvas canvas(Width, Height);
    EXPECT_EQ(RenderObserverScene(canvas, Width, Height, 0, values, projection, observer), "");

    const TSceneView view = ObserverViewOf(FigureAt(0), observer, Width, Height);
    const Frame f = FrameOf(values);
    const Pixel eye = PixelInView(view, f.Eye);

    const auto marker = LinesOf(canvas.Lines, clEyeMarker);
    ASSERT_FALSE(marker.empty());
    // The limits start at the far ends so that the first line replaces them. The marker has to be
    // symmetric about the eye, for its middle is compared without tolerance.
    int left = Width, right = 0, top = Height, bottom = 0;
    for (const RecordedLine& l : marker) {
        left = std::min({left, l.X0, l.X1});
        right = std::max({right, l.X0, l.X1});
        top = std::min({top, l.Y0, l.Y1});
        bottom = std::max({bottom, l.Y0, l.Y1});
    }
    EXPECT_EQ((left + right) / 2, eye.Column);
    EXPECT_EQ((top + bottom) / 2, eye.Row);

    const bool parallel = projection == viewParallel;
    // With W 10, D 30 and a distance of 60, half is 5 in perspective and 0.5 x 10 x 60 / 30 = 10
    // in parallel.
    const double half = 0.5 * values.ScreenWidthHeight *
                        (parallel ? double(values.Distance) / values.ScreenToCamera : 1.0);
    const THVector centre = Sum(f.Eye, f.Sight, values.ScreenToCamera);
    const double across[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    const auto edges = LinesOf(canvas.Lines, clViewEdge);
    ASSERT_EQ(edges.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        const THVector side = Sum(Sum(At(0, 0, 0), f.Right, across[k][0] * half), f.Up, across[k][1] * half);
        const Pixel corner = PixelInView(view, Sum(centre, side));
        const Pixel start = parallel ? PixelInView(view, Sum(f.Eye, side)) : eye;
        // The edges may come in any order, but each has to run from the eye's side to the screen,
        // as its ends are not tried reversed.
        const bool found = std::any_of(edges.begin(), edges.end(), [&](const RecordedLine& l) {
            return Near(start, l.X0, l.Y0) && Near(corner, l.X1, l.Y1);
        });
        EXPECT_TRUE(found) << "corner " << k << " at " << corner.Column << ", " << corner.Row;
    }
    EXPECT_EQ(LinesOf(canvas.Lines, clScreenEdge).size(), 4u);
    EXPECT_TRUE(LinesOf(canvas.Lines, clClippedAway).empty()); // the presets show the whole cube
}

INSTANTIATE_TEST_SUITE_P(ObserverScene, ObserverOfTheCube,
                         ::testing::Values(ProjectionRow{"perspective", viewPerspective},
                                           ProjectionRow{"parallel", viewParallel}),
                         [](const ::testing::TestParamInfo<ProjectionRow>& row) {
                             return std::string(row.param.Name);
                         });

// The main picture's lines, each end taken back from its pixel to its place across the screen,
// against the lines that the observer draws on the screen, in the same order.
TEST(ObserverScene, cutsTheFieldSeenFromCloseByAsTheMainPictureDoesAndShowsThatPictureOnTheScreen)
{
    constexpr int FieldIndex = 4;
    const TSceneValues values{90, 30, 60, 5, 2};
    const TObserverEye observer = ObserverStart(FieldIndex, values, viewPerspective);
    RecordingCanvas with(Width, Height), without(Width, Height);
    RenderObserverScene(with, Width, Height, FieldIndex, values, viewPerspective, observer);
    RenderObserverScene(without, Width, Height, FieldIndex, values, viewPerspective, observer,
                        {.PictureOnScreen = false});

    // The chosen values must cut part of the field and keep part, or the comparison would say
    // nothing about cutting.
    EXPECT_FALSE(LinesOf(without.Lines, clClippedAway).empty());
    EXPECT_FALSE(LinesOf(without.Lines, clLime).empty());

    // What the picture on the screen adds, in order: every line of `with` that `without` lacks.
    std::vector<RecordedLine> onScreen;
    // A line equal to the next unmatched one of `without` is passed over and the others are kept:
    // A P B Q against A B leaves P and Q, with k = 2. Reaching the end of `without` proves that
    // its lines all appear in `with` in the same order.
    std::size_t k = 0;
    for (const RecordedLine& line : with.Lines) {
        if (k < without.Lines.size() && line == without.Lines[k])
            ++k;
        else
            onScreen.push_back(line);
    }
    ASSERT_EQ(k, without.Lines.size());

    const auto picture = testing_support::RecordScene(FieldIndex, values);
    ASSERT_EQ(onScreen.size(), picture.size());
    const Frame f = FrameOf(values);
    const THVector placed = Sum(f.Eye, At(80, 180, 0)); // the field's own coordinates
    const THVector centre = Sum(placed, f.Sight, values.ScreenToCamera);
    const double half = 0.5 * values.ScreenWidthHeight;
    const TSceneView view = ObserverViewOf(FigureAt(FieldIndex), observer, Width, Height);
    const auto onTheScreen = [&](int column, int row) {
        // Pixels 0 to PictureSize - 1 are spread over -1 to 1: column 0 gives u = -1, the left
        // edge, and the last column gives 1. Rows count downward, so row 0 gives v = 1, the top.
        const double u = 2.0 * column / (PictureSize - 1) - 1, v = 1 - 2.0 * row / (PictureSize - 1);
        return PixelInView(view, Sum(Sum(centre, f.Right, u * half), f.Up, v * half));
    };
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const RecordedLine& main = picture[i];
        EXPECT_EQ(onScreen[i].Color, main.Color);
        EXPECT_TRUE(Near(onTheScreen(main.X0, main.Y0), onScreen[i].X0, onScreen[i].Y0) &&
                    Near(onTheScreen(main.X1, main.Y1), onScreen[i].X1, onScreen[i].Y1))
            << "line " << i;
    }
}

// A step to the observer's right and one upward, at the depth it looks at, land as far from the
// middle of its picture, whatever the picture's shape: a step of a unit at distance d spans the
// shorter side's pixels over d, the side spanning d / 2 each way.
TEST(ObserverScene, drawsItsPixelsAsWideAsTheyAreHighInAPictureOfAnyShape)
{
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{300, 700}, std::pair{500, 500}}) {
        const TObserverEye observer{0, 0, 20, {0, 0, 0}};
        TSilentCanvas canvas(width, height);
        TPantoGraph p(canvas);
        SetUpPantograph(p, ObserverViewOf(nullptr, observer, width, height));
        const auto pixel = [&](double x, double z) {
            THVector e;
            p.TransformPoint(At(x, 0, z), e);
            std::int32_t X, Y;
            p.WorldToPixel(e, X, Y);
            return Pixel{X, p.BottomLimit - Y};
        };
        const Pixel middle = pixel(0, 0), right = pixel(1, 0), up = pixel(0, 1);
        const double unit = (std::min(width, height) - 1) / 20.0;
        EXPECT_NEAR(right.Column - middle.Column, unit, 1.0) << width << " x " << height;
        EXPECT_EQ(right.Row, middle.Row);
        EXPECT_NEAR(middle.Row - up.Row, unit, 1.0) << width << " x " << height;
        EXPECT_EQ(up.Column, middle.Column);
    }
}

TEST(ObserverScene, startsWhereTheFigureTheEyeAndTheScreenAllLieInItsPicture)
{
    for (int index = 0; index < FigureCount; ++index)
        for (TViewProjection projection : {viewPerspective, viewParallel}) {
            const TSceneValues values = *FigurePreset(index);
            const TObserverEye observer = ObserverStart(index, values, projection);
            EXPECT_TRUE(ObserverDistanceRange.Holds(observer.Distance));
            RecordingCanvas canvas(Width, Height);
            RenderObserverScene(canvas, Width, Height, index, values, projection, observer);
            // Testing both ends is enough: the picture is a rectangle, so a straight line between
            // two points inside cannot leave it.
            const bool inside = std::all_of(canvas.Lines.begin(), canvas.Lines.end(), [](const RecordedLine& l) {
                return std::min({l.X0, l.X1, l.Y0, l.Y1}) >= 0 && std::max(l.X0, l.X1) < Width &&
                       std::max(l.Y0, l.Y1) < Height;
            });
            EXPECT_TRUE(inside) << FigureAt(index)->Name << " " << int(projection);
        }
}

TEST(ObserverScene, saysWhatItCannotShowInsteadOfRaising)
{
    const TSceneValues cube = *FigurePreset(0);
    // An observer with the cube's own angles and distance stands on the main eye, a distance of 0
    // puts it on its target, and a zero among the main view's values makes that view fail.
    struct Row {
        const char* Name;
        TSceneValues Values;
        TObserverEye Observer;
        const char* NoteHas;
        std::optional<bool> ShowsTheView; // none: from inside the figure it may or may not
    } rows[] = {
        {"the observer on the main eye", cube, {cube.Azimuth, cube.Elevation, cube.Distance},
         "on the main eye", true},
        {"the observer on the point it looks at", cube, {0, 0, 0}, "on the point it looks at",
         std::nullopt},
        {"a main view that fails", {30, 45, 11, 0, 30}, {120, 15, 60}, "division by zero", false},
    };
    for (const Row& row : rows) {
        RecordingCanvas canvas(Width, Height);
        // The note is assigned inside the macro so that an exception is reported with the row's
        // name and the remaining rows still run.
        std::string note;
        EXPECT_NO_THROW(note = RenderObserverScene(canvas, Width, Height, 0, row.Values,
                                                   viewPerspective, row.Observer))
            << row.Name;
        EXPECT_NE(note.find(row.NoteHas), std::string::npos) << row.Name << ": " << note;
        if (row.ShowsTheView) {
            EXPECT_EQ(LinesOf(canvas.Lines, clViewEdge).empty(), !*row.ShowsTheView) << row.Name;
        }
    }
    // With no main view the figure is drawn alone, in its own colour.
    RecordingCanvas canvas(Width, Height);
    // The third row is taken by its index, so rows added to the table belong after it. Twelve
    // lines are the cube's edges, none of them cut in two.
    RenderObserverScene(canvas, Width, Height, 0, rows[2].Values, viewPerspective, rows[2].Observer);
    EXPECT_EQ(LinesOf(canvas.Lines, clRed).size(), 12u);
}

TEST(ObserverScene, keepsTheObserversDistanceInItsRange)
{
    EXPECT_EQ(ClampedObserverDistance(-5), ObserverDistanceRange.Min);
    EXPECT_EQ(ClampedObserverDistance(50), 50);
    // 1LL << 40 is 1099511627776, whose low 32 bits are all 0. Narrowed to 32 bits before the
    // clamp it would become 0 and miss Max, so the argument has to stay wide until it is compared.
    EXPECT_EQ(ClampedObserverDistance(1LL << 40), ObserverDistanceRange.Max);
}

// The direction of a line, made to point rightward (or down) so that reversed lines agree.
std::pair<double, double> DirectionOf(const RecordedLine& l)
{
    // A line from (10, 10) to (0, 0) has dx = dy = -10, is turned to 10 and 10, and gives about
    // (0.71, 0.71), as its reverse does. The ends must differ, since the length is a divisor.
    double dx = l.X1 - l.X0, dy = l.Y1 - l.Y0;
    if (dx < 0 || (dx == 0 && dy < 0))
        dx = -dx, dy = -dy;
    const double length = std::hypot(dx, dy);
    return {dx / length, dy / length};
}

// Takes the first line without a class, gathers the later unclassed lines parallel to it, and
// repeats. The cross product of two unit directions is the sine of their angle, so 0.01 is about
// 0.6 degrees, room for ends rounded to whole pixels. Its absolute value also matches
// near-vertical lines that DirectionOf turned opposite ways. The sizes are appended in class
// order, so the vector has to come in empty.
int ParallelClasses(const std::vector<RecordedLine>& lines, std::vector<int>& sizes)
{
    std::vector<int> classOf(lines.size(), -1);
    int classes = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (classOf[i] >= 0)
            continue;
        classOf[i] = classes;
        sizes.push_back(1);
        const auto a = DirectionOf(lines[i]);
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            const auto b = DirectionOf(lines[j]);
            if (classOf[j] < 0 && std::abs(a.first * b.second - a.second * b.first) < 0.01) {
                classOf[j] = classes;
                ++sizes.back();
            }
        }
        ++classes;
    }
    return classes;
}

TEST(ParallelProjection, keepsTheCubesTwelveEdgesInThreeSetsOfFourParallelLines)
{
    const TSceneValues cube = *FigurePreset(0);
    const auto svg = testing_support::ReadSvg(
        MakePicture(TPictureKind::Svg, PictureSize, 0, cube, viewParallel).Data);
    ASSERT_EQ(svg.Lines.size(), 12u);
    std::vector<int> sizes;
    EXPECT_EQ(ParallelClasses(svg.Lines, sizes), 3);
    EXPECT_EQ(sizes, (std::vector<int>{4, 4, 4}));

    // The perspective picture of the same cube foreshortens: its edges converge.
    const auto perspective = testing_support::ReadSvg(
        MakePicture(TPictureKind::Svg, PictureSize, 0, cube, viewPerspective).Data);
    std::vector<int> perspectiveSizes;
    EXPECT_GT(ParallelClasses(perspective.Lines, perspectiveSizes), 3);
}

// Points of the plane through the origin square to the line of sight land on the same pixels in
// both projections; a point nearer the eye is drawn larger only in perspective.
TEST(ParallelProjection, showsThePlaneThroughTheOriginAtTheSizeThePerspectiveShowsIt)
{
    for (int index : {0, 4}) {
        const TSceneValues values = *FigurePreset(index);
        const Frame f = FrameOf(values);
        // Figure 4 stands around (80, 180, 0), so points worked out about the origin are moved
        // there before they are read.
        const THVector placement = index == 4 ? At(80, 180, 0) : At(0, 0, 0);
        const auto readout = [&](TViewProjection projection, const THVector& p) {
            const TFigure* figure = FigureAt(index);
            const TPipelineScene scene{figure, values, SceneViewOf(figure, values, projection),
                                       PictureSize, PictureSize, ""};
            return ReadPipeline(scene, Sum(placement, p)).Point;
        };
        // The view is Distance times W over D wide at the origin's depth; 0.3 of that is 0.6 of
        // the way from its middle to its edge, so factors of at most 1 keep the points in view.
        const double reach = 0.3 * values.Distance * values.ScreenWidthHeight / values.ScreenToCamera;
        for (const auto& [a, b] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-0.7, 0.4}, {0.5, -0.9}}) {
            const THVector p = Sum(Sum(At(0, 0, 0), f.Right, a * reach), f.Up, b * reach);
            const TPointReadout perspective = readout(viewPerspective, p);
            const TPointReadout parallel = readout(viewParallel, p);
            EXPECT_LE(std::abs(perspective.Column - parallel.Column), 1) << index;
            EXPECT_LE(std::abs(perspective.Row - parallel.Row), 1) << index;

            // Going 0.3 of the distance towards the eye leaves 0.7 of the depth, so perspective
            // spreads the point 1 / 0.7, about 1.43 times, as far: 0.6 of the half width becomes
            // about 0.86, still in view. Parallel leaves it in place, and the margin of 2 pixels
            // keeps rounding from deciding the result.
            const THVector nearer = Sum(p, f.Sight, -0.3 * values.Distance);
            const auto centre = readout(viewPerspective, At(0, 0, 0));
            const auto spread = [&](const TPointReadout& r) {
                return std::hypot(double(r.Column - centre.Column), double(r.Row - centre.Row));
            };
            EXPECT_GT(spread(readout(viewPerspective, nearer)), spread(readout(viewParallel, nearer)) + 2)
                << index;
        }
    }
}

TEST(ParallelProjection, needsTheEyeAwayFromTheOrigin)
{
    // The parallel view's width is W times the distance over D, so a distance of 0 would leave it
    // no width. The perspective screen keeps its size W at D whatever the distance.
    EXPECT_THROW(SceneViewOf(FigureAt(0), {30, 45, 0, 10, 30}, viewParallel), Exception);
    EXPECT_NO_THROW(SceneViewOf(FigureAt(0), {30, 45, 0, 10, 30}, viewPerspective));
}

} // namespace
} // namespace vexilo
