#include "DividedScene.h"

#include "ObserverPainter.h"
#include "PictureFile.h"
#include "RecordingCanvas.h"
#include "RedrawTrace.h"
#include "SceneTestSupport.h"
#include "SilentCanvas.h"
#include "TraceStage.h"
#include "TwoSegmentsFigure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace vexilo {
namespace {

using namespace testing_support;

constexpr int Width = 1280, Height = 960;

THVector At(double x, double y, double z) { return MakeVector3D(x, y, z); }

// Where the view's camera puts a point of its world (across, depth, up, the box's half side 10).
Pixel CameraPixel(const THVector& p, const TObserverEye& camera = DividedCameraStart())
{
    return PixelInView(ObserverViewOf(nullptr, camera, Width, Height), Width, Height, p);
}

// The camera's world of a divided point: x/z across, the depth along, y/z up.
THVector Camera(double across, double up, double depth)
{
    return At(DividedBoxHalf * across, DividedBoxHalf * depth, DividedBoxHalf * up);
}

bool Near(int x, int y, Pixel p, int tolerance)
{
    return std::abs(x - p.Column) <= tolerance && std::abs(y - p.Row) <= tolerance;
}

// A line of the colour from one pixel to the other, either way round, within a pixel.
bool HasLine(const std::vector<RecordedLine>& lines, TColor color, Pixel a, Pixel b)
{
    return std::any_of(lines.begin(), lines.end(), [&](const RecordedLine& l) {
        return l.Color == color && ((Near(l.X0, l.Y0, a, 1) && Near(l.X1, l.Y1, b, 1)) ||
                                    (Near(l.X0, l.Y0, b, 1) && Near(l.X1, l.Y1, a, 1)));
    });
}

// A short line of the colour with both ends close round the pixel: a piece of a marker.
bool MarkerAt(const std::vector<RecordedLine>& lines, TColor color, Pixel p)
{
    return std::any_of(lines.begin(), lines.end(), [&](const RecordedLine& l) {
        return l.Color == color && Near(l.X0, l.Y0, p, 4) && Near(l.X1, l.Y1, p, 4);
    });
}

std::vector<RecordedLine> LinesOf(const std::vector<RecordedLine>& lines, TColor color)
{
    std::vector<RecordedLine> chosen;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(chosen),
                 [color](const RecordedLine& l) { return l.Color == color; });
    return chosen;
}

std::vector<RecordedLine> Drawn(const TFigure* figure, const TSceneValues& values,
                                TViewProjection projection, const TDividedOptions& options)
{
    TOutlineMemo outlines;
    RecordingCanvas canvas(Width, Height);
    RenderDividedScene(canvas, Width, Height, figure, outlines, values, projection,
                       DividedCameraStart(), options);
    return canvas.Lines;
}

// ---- The figure's seen parts ----

// The cube's edges clipped by hand: the parameter interval of each edge kept by the four half
// spaces of the view (x + z >= 0 and so on, or x + z0 >= 0 in parallel), and its ends divided by
// the formulas themselves, with the depth stretched over the kept ends' depths.
struct KeptEdge {
    THVector From, To; // in the pyramid's frame
};

std::vector<KeptEdge> CubeKeptByHand(const TSceneValues& v, TViewProjection projection)
{
    const THMatrix V = ViewingMatrix(coordSpherical, DegToRad(v.Azimuth), DegToRad(v.Elevation),
                                     v.Distance, v.ScreenWidthHeight, v.ScreenWidthHeight,
                                     v.ScreenToCamera);
    const bool parallel = projection == viewParallel;
    const double z0 = v.Distance;
    std::vector<KeptEdge> kept;
    for (int a = 0; a < 8; ++a)
        for (int bit = 1; bit < 8; bit <<= 1) {
            const int b = a | bit;
            if (b == a)
                continue;
            const auto corner = [](int k) {
                return At(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
            };
            const THVector p = Transform(corner(a), V), q = Transform(corner(b), V);
            double t0 = 0, t1 = 1;
            for (int side = 0; side < 4; ++side) {
                const int axis = side / 2;
                const double sign = side % 2 == 0 ? 1 : -1;
                const auto g = [&](const THVector& e) {
                    return (parallel ? z0 : e.Elements[2]) + sign * e.Elements[axis];
                };
                const double g0 = g(p), g1 = g(q);
                if (g0 < 0 && g1 < 0)
                    t0 = 2; // wholly outside
                else if (g0 < 0)
                    t0 = std::max(t0, g0 / (g0 - g1));
                else if (g1 < 0)
                    t1 = std::min(t1, g0 / (g0 - g1));
            }
            if (t0 >= t1)
                continue;
            const auto along = [&](double t) {
                return At(p.Elements[0] + t * (q.Elements[0] - p.Elements[0]),
                          p.Elements[1] + t * (q.Elements[1] - p.Elements[1]),
                          p.Elements[2] + t * (q.Elements[2] - p.Elements[2]));
            };
            kept.push_back({along(t0), along(t1)});
        }
    return kept;
}

struct SeenRow {
    const char* Name;
    TSceneValues Values;
    TViewProjection Projection;
    bool Clipped; // whether the view cuts the cube
};

class SeenParts : public ::testing::TestWithParam<SeenRow> {};

TEST_P(SeenParts, areTheCubesEdgesKeptByTheViewAndDividedInTheFiguresColour)
{
    const SeenRow& row = GetParam();
    const std::vector<KeptEdge> kept = CubeKeptByHand(row.Values, row.Projection);
    double n = INFINITY, f = -INFINITY;
    for (const KeptEdge& e : kept)
        for (const THVector* p : {&e.From, &e.To}) {
            n = std::min(n, p->Elements[2]);
            f = std::max(f, p->Elements[2]);
        }
    const double z0 = row.Values.Distance;
    const auto divided = [&](const THVector& p) {
        const double x = p.Elements[0], y = p.Elements[1], z = p.Elements[2];
        if (row.Projection == viewParallel)
            return Camera(x / z0, y / z0, (2 * z - n - f) / (f - n));
        return Camera(x / z, y / z, -1 + 2 * (1 / n - 1 / z) / (1 / n - 1 / f));
    };

    const std::vector<RecordedLine> red =
        LinesOf(Drawn(FigureAt(0), row.Values, row.Projection, {.Labels = false}), clRed);
    EXPECT_EQ(red.size(), kept.size());
    bool cut = kept.size() < 12;
    for (const KeptEdge& e : kept) {
        EXPECT_TRUE(HasLine(red, clRed, CameraPixel(divided(e.From)), CameraPixel(divided(e.To))));
        for (const THVector* p : {&e.From, &e.To}) {
            const double h = row.Projection == viewParallel ? z0 : p->Elements[2];
            cut = cut || std::abs(std::abs(p->Elements[0]) - h) < 1e-9 ||
                  std::abs(std::abs(p->Elements[1]) - h) < 1e-9;
        }
    }
    EXPECT_EQ(cut, row.Clipped);
}

INSTANTIATE_TEST_SUITE_P(
    DividedScene, SeenParts,
    ::testing::Values(SeenRow{"theCubeAtItsPresets", {30, 45, 11, 10, 30}, viewPerspective, false},
                      SeenRow{"theCubeAtItsPresetsInParallel", {30, 45, 11, 10, 30}, viewParallel,
                              false},
                      SeenRow{"theCubeAtDistanceThreeClipped", {30, 45, 3, 10, 30}, viewPerspective,
                              true},
                      SeenRow{"theCubeAtDistanceThreeInParallel", {30, 45, 3, 10, 30}, viewParallel,
                              true}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

// ---- The box ----

TEST(DividedScene, theBoxHasTheScreensSquareInFrontAndItsCornersAtPlusMinusOne)
{
    for (const TViewProjection projection : {viewPerspective, viewParallel}) {
        const std::vector<RecordedLine> lines =
            Drawn(FigureAt(0), *FigurePreset(0), projection, {.Labels = false});
        const auto corner = [](int k, double depth) {
            const double across[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
            return CameraPixel(Camera(across[k][0], across[k][1], depth));
        };
        EXPECT_EQ(LinesOf(lines, clScreenEdge).size(), 4u);
        EXPECT_EQ(LinesOf(lines, clViewEdge).size(), 8u) << "no edge runs to an eye";
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(HasLine(lines, clScreenEdge, corner(k, -1), corner((k + 1) % 4, -1)));
            EXPECT_TRUE(HasLine(lines, clViewEdge, corner(k, 1), corner((k + 1) % 4, 1)));
            EXPECT_TRUE(HasLine(lines, clViewEdge, corner(k, -1), corner(k, 1)));
        }
    }
}

// The cube at its presets is seen from z = n to z = f; its nearest and farthest corners by hand.
TEST(DividedScene, atShareZeroThePyramidRunsFromTheEyeToTheBoxsFaces)
{
    const TSceneValues v = *FigurePreset(0);
    const THMatrix V = ViewingMatrix(coordSpherical, DegToRad(v.Azimuth), DegToRad(v.Elevation),
                                     v.Distance, 10, 10, 30);
    double n = INFINITY, f = -INFINITY;
    for (int k = 0; k < 8; ++k) {
        const double z =
            Transform(At(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1), V).Elements[2];
        n = std::min(n, z);
        f = std::max(f, z);
    }
    const std::vector<RecordedLine> lines =
        Drawn(FigureAt(0), v, viewPerspective, {.Share = 0, .Labels = false});
    const double m = (n + f) / 2;
    const Pixel eye = CameraPixel(Camera(0, 0, -m / f));
    EXPECT_TRUE(MarkerAt(lines, clEyeMarker, eye));
    for (const double sx : {-1.0, 1.0})
        for (const double sy : {-1.0, 1.0}) {
            const Pixel front = CameraPixel(Camera(sx * n / f, sy * n / f, (n - m) / f));
            const Pixel back = CameraPixel(Camera(sx, sy, (f - m) / f));
            EXPECT_TRUE(HasLine(lines, clViewEdge, eye, front));
            EXPECT_TRUE(HasLine(lines, clViewEdge, front, back));
        }
}

// ---- The traced segment ----

// The screen, 5 wide at 5, scales x by 2, so segment 1, from (-10, 0, 0) to (10, 0, 0), runs
// from x = -20 to 20 at z = 10 in the pyramid's frame and clipping cuts it at x = -10 and 10: x/z
// from -2 to 2, cut at -1 and 1. Segment 2 lies wholly beyond the right side, so the box spans
// z = 9 to 10 and the segment lies on its back face.
TSegmentTrace FirstSegment()
{
    TSilentCanvas canvas(PictureSize, PictureSize);
    const TRedrawTrace traced = TraceRedraw(canvas, PictureSize, PictureSize, &TwoSegments(),
                                            TwoSegmentValues, viewPerspective, 1);
    return traced.Segments.at(0);
}

TEST(DividedScene, theTracedSegmentIsMarkedStageByStageOnTheBoxsFaces)
{
    const TSegmentTrace trace = FirstSegment();
    ASSERT_EQ(trace.Rounds.size(), 2u);
    const int last = TraceStageCount(trace) - 1;
    for (int stage = 0; stage <= last; ++stage) {
        SCOPED_TRACE(stage);
        const TTraceStage kind = TraceStageAt(trace, stage);
        const std::vector<RecordedLine> lines =
            Drawn(&TwoSegments(), TwoSegmentValues, viewPerspective,
                  {.Labels = false, .Trace = {&trace, stage}});
        EXPECT_TRUE(MarkerAt(lines, clTraceMark, CameraPixel(Camera(-2, 0, 1))));
        EXPECT_TRUE(MarkerAt(lines, clTraceMark, CameraPixel(Camera(2, 0, 1))));
        const int rounds = kind.Kind == TTraceStage::ClipRound ? kind.Round + 1
                           : kind.Kind == TTraceStage::Screen || kind.Kind == TTraceStage::Pixels
                               ? 2
                               : 0;
        for (int r = 0; r < 2; ++r) {
            const double x = trace.Rounds[static_cast<std::size_t>(r)].MovedStart ? -1 : 1;
            EXPECT_EQ(MarkerAt(lines, clTraceMark, CameraPixel(Camera(x, 0, 1))), r < rounds)
                << "round " << r;
        }
        // Once divided the rays through the eye run along the depth: each from the screen's
        // square, in front, to its kept end.
        const bool rays = kind.Kind == TTraceStage::Screen || kind.Kind == TTraceStage::Pixels;
        for (const double x : {-1.0, 1.0})
            EXPECT_EQ(MarkerAt(lines, clTraceMark, CameraPixel(Camera(x, 0, -1))), rays) << x;
    }
}

TEST(DividedScene, theTracedSegmentsRaysComeFromTheEyeBeforeTheDivision)
{
    const TSegmentTrace trace = FirstSegment();
    const int screen = TraceStageCount(trace) - 2;
    const std::vector<RecordedLine> lines =
        Drawn(&TwoSegments(), TwoSegmentValues, viewPerspective,
              {.Share = 0, .Labels = false, .Trace = {&trace, screen}});
    // Shrunk by the far depth 10 about the middle depth 9.5: the eye at depth -0.95, the kept
    // ends at (+-1, 0, 0.05), the screen's square at the front, z = 9, its points at x = +-0.9.
    const Pixel eye = CameraPixel(Camera(0, 0, -0.95));
    for (const double x : {-1.0, 1.0}) {
        EXPECT_TRUE(MarkerAt(lines, clTraceMark, CameraPixel(Camera(x, 0, 0.05)))) << x;
        EXPECT_TRUE(MarkerAt(lines, clTraceMark, CameraPixel(Camera(0.9 * x, 0, -0.05)))) << x;
        EXPECT_TRUE(HasLine(lines, clTraceMark, eye, CameraPixel(Camera(x, 0, 0.05)))) << x;
    }
}

// The marks are bold, two pixels across their line, as in the Observer View: the kept piece in
// the figure's colour over its one-pixel line, and a piece that clipping cut away.
TEST(DividedScene, theTracedSegmentsMarksAreTwoPixelsAcross)
{
    const TSegmentTrace trace = FirstSegment();
    const struct {
        const char* Name;
        int Stage;
        TColor Color;
        double Across;
    } rows[] = {{"kept", 4, clLime, 0.5}, {"cut away", 4, clTraceCutAway, -1.5}};
    for (const auto& row : rows) {
        const QImage picture = PictureFromLines(
            Drawn(&TwoSegments(), TwoSegmentValues, viewPerspective,
                  {.Labels = false, .Trace = {&trace, row.Stage}}),
            Width, Height);
        EXPECT_EQ(WidthAcross(picture, row.Color, CameraPixel(Camera(row.Across, 0, 1)),
                              CameraPixel(Camera(row.Across + 0.2, 0, 1))),
                  2)
            << row.Name;
    }
}

// ---- The words ----

std::vector<std::string> WordsOf(int size, const TFigure* figure, const TSceneValues& values,
                                 TViewProjection projection, const TDividedOptions& options = {})
{
    const TPicture svg = MakePicture(TPictureKind::Svg, size, [&](TCanvas& canvas, int w, int h) {
        TOutlineMemo outlines;
        RenderDividedScene(canvas, w, h, figure, outlines, values, projection,
                           DividedCameraStart(), options);
    });
    std::vector<std::string> words;
    for (const testing_support::SvgText& text : testing_support::ReadSvg(svg.Data).Texts)
        words.push_back(text.Words.toStdString());
    return words;
}

bool Has(const std::vector<std::string>& words, const std::string& part)
{
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& w) { return w.find(part) != std::string::npos; });
}

TEST(DividedScene, itsWordsNameTheFacesAndSayWhatIsShownWhereThereIsRoom)
{
    const TSceneValues cube = *FigurePreset(0);
    const std::vector<std::string> divided = WordsOf(560, FigureAt(0), cube, viewPerspective);
    for (const char* name : {"x/z = -1", "x/z = +1", "y/z = -1", "y/z = +1", "screen's square",
                             "After the division", "-1/z"})
        EXPECT_TRUE(Has(divided, name)) << name;
    EXPECT_FALSE(Has(divided, "eye"));

    const std::vector<std::string> pyramid =
        WordsOf(560, FigureAt(0), cube, viewPerspective, {.Share = 0});
    EXPECT_TRUE(Has(pyramid, "The pyramid's frame"));
    EXPECT_TRUE(Has(pyramid, "2D/W = 6"));
    EXPECT_TRUE(Has(pyramid, "eye"));

    const std::vector<std::string> parallel = WordsOf(560, FigureAt(0), cube, viewParallel);
    EXPECT_TRUE(Has(parallel, "the box is the one it keeps"));
    EXPECT_TRUE(Has(parallel, "x/11 = -1"));

    EXPECT_TRUE(WordsOf(249, FigureAt(0), cube, viewPerspective).empty());
    EXPECT_TRUE(WordsOf(560, FigureAt(0), cube, viewPerspective, {.Labels = false}).empty());
}

TEST(DividedScene, aSegmentEndBehindTheEyeIsSaidToHaveNoPlace)
{
    // From the origin to a point beyond the eye, which stands 10 away along -y.
    static const TFigure through{"through the eye", TwoSegmentValues, {-3, 5, 10, 12},
                                 std::nullopt, [](TPantoGraph& p) {
                                     p.SetPenColor(clLime);
                                     p.JumpTo(At(0, 0, 0));
                                     p.DrawTo(At(1, -30, 0));
                                 }};
    TSilentCanvas canvas(PictureSize, PictureSize);
    const TRedrawTrace traced = TraceRedraw(canvas, PictureSize, PictureSize, &through,
                                            TwoSegmentValues, viewPerspective, 1);
    ASSERT_EQ(traced.Segments.size(), 1u);
    ASSERT_LT(traced.Segments[0].EyeTo.Elements[2], 0);
    const std::vector<std::string> words =
        WordsOf(560, &through, TwoSegmentValues, viewPerspective,
                {.Trace = {&traced.Segments[0], 0}});
    EXPECT_TRUE(Has(words, "The traced segment's end lies behind the eye")) << words.size();
}

TEST(DividedScene, withoutAMainViewTheBoxIsShownEmptyAndTheNoteSaysWhy)
{
    RecordingCanvas canvas(Width, Height);
    const std::string note = RenderDividedScene(canvas, Width, Height, 0, {30, 45, 11, 0, 30},
                                                viewPerspective, DividedCameraStart());
    EXPECT_NE(note.find("No view to divide"), std::string::npos) << note;
    EXPECT_EQ(LinesOf(canvas.Lines, clRed).size(), 0u);
    EXPECT_EQ(LinesOf(canvas.Lines, clScreenEdge).size(), 4u);
}

} // namespace
} // namespace vexilo
