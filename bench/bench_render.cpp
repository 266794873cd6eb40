#include "DividedScene.h"
#include "ImageCanvas.h"
#include "RatioReporter.h"
#include "ObserverScene.h"
#include "PlainEngine.h"
#include "PlainLine.h"
#include "PictureFile.h"
#include "RecordingCanvas.h"
#include "SceneRendering.h"
#include "PictureFont.h"
#include "SegmentMark.h"
#include "SvgCanvas.h"
#include "WireFrame.h"

#include <QImage>
#include <QScopeGuard>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace vexilo;
using testing_support::RecordedLine;
using bench::PixelOf;
using bench::PlainEngine;
using bench::PlainFigure;
using bench::PlainLine;

// Spaces are dropped from a copy of the name, so "Wire Frame Grid" is registered as
// "WireFrameGrid".
std::string BenchName(const TFigure& figure)
{
    std::string name = figure.Name;
    std::erase(name, ' ');
    return name;
}

// What every redraw of the window costs: clear the picture, run the whole pipeline.
void Redraw(benchmark::State& state, const TFigure* figure)
{
    // Made once, outside the loop, so that allocating the picture is not part of a redraw's time.
    QImage image(PictureSize, PictureSize, QImage::Format_RGB32);
    TImageCanvas canvas(image);
    for (auto _ : state) {
        RenderScene(canvas, PictureSize, PictureSize, figure, figure->Preset);
        // Nothing reads the pixels, so the pointer is let escape and memory is clobbered; without
        // the pair the compiler could drop writes to the picture.
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}

// The plain line loop does not clip: every line it is given must lie on the picture.
bool OnPicture(const std::vector<RecordedLine>& lines)
{
    const auto onPicture = [](int x, int y) {
        return x >= 0 && x < PictureSize && y >= 0 && y < PictureSize;
    };
    return std::all_of(lines.begin(), lines.end(), [&](const RecordedLine& line) {
        return onPicture(line.X0, line.Y0) && onPicture(line.X1, line.Y1);
    });
}

// Times draw(pixels, stride) on a picture of plain 32-bit rows, cleared to white before each
// redraw as the window's picture is.
template <typename Draw>
void PlainRedraws(benchmark::State& state, Draw draw)
{
    QImage image(PictureSize, PictureSize, QImage::Format_RGB32);
    QRgb* const pixels = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / qsizetype{sizeof(QRgb)};
    for (auto _ : state) {
        std::fill(pixels, pixels + stride * PictureSize, PixelOf(clWhite));
        draw(pixels, stride);
        benchmark::DoNotOptimize(pixels);
        benchmark::ClobberMemory();
    }
}

// A redraw while the window follows a segment: the segment traced, and, where marked, the
// picture copied for the screen with the segment's mark over it.
void Traced(benchmark::State& state, const TFigure* figure, bool marked)
{
    QImage image(PictureSize, PictureSize, QImage::Format_RGB32);
    TImageCanvas canvas(image);
    for (auto _ : state) {
        TSegmentRecorder recorder(1);
        RenderScene(canvas, PictureSize, PictureSize, figure, figure->Preset, viewPerspective,
                    &recorder);
        if (marked && !recorder.Traces().empty() && recorder.Traces().front().Line) {
            QImage shown = image.copy();
            TImageCanvas mark(shown);
            DrawSegmentMark(mark, *recorder.Traces().front().Line, 1);
            benchmark::DoNotOptimize(shown.constBits());
        }
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}

// The floor under a redraw: the same clear and the figure's own lines, recorded once, drawn by a
// plain loop, without the pipeline that finds them.
void Floor(benchmark::State& state, const TFigure* figure)
{
    testing_support::RecordingCanvas recorder(PictureSize, PictureSize);
    RenderScene(recorder, PictureSize, PictureSize, figure, figure->Preset);
    if (!OnPicture(recorder.Lines)) {
        state.SkipWithError("a recorded line leaves the picture");
        return;
    }
    PlainRedraws(state, [&](QRgb* pixels, qsizetype stride) {
        for (const RecordedLine& line : recorder.Lines)
            PlainLine(pixels, stride, PixelOf(line.Color), line.X0, line.Y0, line.X1, line.Y1);
    });
    state.counters["lines"] = static_cast<double>(recorder.Lines.size());
}

// What a figure asks of the engine, told by the engine's own tracer while it draws on a
// recording canvas: each point as the preparation left it, whether it is drawn to, the pen's
// colour, and which steps go back to a point the figure kept.
class FigureRecorder : public TSegmentTracer {
public:
    explicit FigureRecorder(const testing_support::RecordingCanvas& canvas) : Canvas(canvas) {}

    void PointGiven(const THVector& world, const TKeptPoint* kept) override
    {
        AllThreeD = AllThreeD && world.Size == 4;
        const int point = static_cast<int>(Figure.World.size() / 3);
        Figure.World.insert(Figure.World.end(),
                            {world.Elements[0], world.Elements[1], world.Elements[2]});
        if (kept != nullptr)
            Kept[kept] = point;
        Figure.Steps.push_back({false, true, point, PixelOf(Canvas.Color)});
    }
    void KeptPointGiven(const TKeptPoint& kept) override
    {
        Figure.Steps.push_back({false, false, Kept.at(&kept), PixelOf(Canvas.Color)});
    }
    void Segment(const THVector& /*from*/, const THVector& /*to*/) override
    {
        Figure.Steps.back().Draws = true;
    }

    PlainFigure Figure;
    bool AllThreeD = true;

private:
    const testing_support::RecordingCanvas& Canvas;
    std::unordered_map<const TKeptPoint*, int> Kept;
};

// The floor under the engine: the same redraw by the plain engine, from the same world points
// through the same matrix onto the same picture. It must draw the very lines the engine draws.
void Plain(benchmark::State& state, const TFigure* figure)
{
    testing_support::RecordingCanvas recorder(PictureSize, PictureSize);
    FigureRecorder asked(recorder);
    const TSceneView view = RenderScene(recorder, PictureSize, PictureSize, figure,
                                        figure->Preset, viewPerspective, &asked);
    if (!asked.AllThreeD || asked.Figure.Steps.empty() || asked.Figure.Steps.front().Draws) {
        state.SkipWithError("the plain engine takes 3D figures that start with a jump");
        return;
    }
    bench::PlainView plainView{{}, view.Window.XMin, view.Window.XMax, view.Window.YMin,
                               view.Window.YMax, PictureSize};
    std::copy(&view.Transform.Elements[0][0], &view.Transform.Elements[0][0] + 16,
              &plainView.M[0][0]);
    PlainEngine engine(asked.Figure, plainView);

    std::vector<RecordedLine> lines;
    engine.Draw([&](QRgb pixel, int x0, int y0, int x1, int y1) {
        lines.push_back({static_cast<TColor>(pixel), x0, y0, x1, y1});
    });
    std::vector<RecordedLine> expected = recorder.Lines;
    for (RecordedLine& line : expected)
        line.Color = static_cast<TColor>(PixelOf(line.Color));
    if (lines != expected) {
        state.SkipWithError("the plain engine draws other lines than the engine");
        return;
    }
    if (!OnPicture(lines)) {
        state.SkipWithError("a line leaves the picture");
        return;
    }
    PlainRedraws(state, [&](QRgb* pixels, qsizetype stride) {
        engine.Draw([&](QRgb pixel, int x0, int y0, int x1, int y1) {
            PlainLine(pixels, stride, pixel, x0, y0, x1, y1);
        });
    });
    state.counters["lines"] = static_cast<double>(lines.size());
}

// Between the two: the recorded lines through the picture's own canvas, which tells the line
// routine's share from the pipeline's.
void Lines(benchmark::State& state, const TFigure* figure)
{
    testing_support::RecordingCanvas recorder(PictureSize, PictureSize);
    RenderScene(recorder, PictureSize, PictureSize, figure, figure->Preset);
    QImage image(PictureSize, PictureSize, QImage::Format_RGB32);
    TImageCanvas canvas(image);
    for (auto _ : state) {
        // Cleared on every pass, as in Redraw and Floor, so that the three differ only in how the
        // lines are found and drawn.
        canvas.FillRect({0, 0, PictureSize, PictureSize});
        for (const RecordedLine& line : recorder.Lines) {
            // Each recorded line carries its own colour, so the pen is set for every line, even
            // where the colour does not change.
            canvas.SetPenColor(line.Color);
            canvas.DrawLine(line.X0, line.Y0, line.X1, line.Y1);
        }
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}

// The observer's view of the same scene, with the view's edges and the picture on the screen,
// at the window's picture size. It follows every main redraw, so beside Redraw of the same
// figure it must stay within 3 x for both to keep up with the fastest animation.
// Unlabelled, its words left out: beside Observer it tells what the words cost. Large is the
// same in a window of 1600 x 1000, beside LargeUnlabelled.
void Observer(benchmark::State& state, const TFigure* figure, bool labels, int width, int height)
{
    TOutlineMemo outlines;
    const TObserverEye observer = ObserverStart(figure, outlines, figure->Preset, viewPerspective);
    QImage image(width, height, QImage::Format_RGB32);
    TImageCanvas canvas(image);
    for (auto _ : state) {
        RenderObserverScene(canvas, width, height, figure, outlines, figure->Preset,
                            viewPerspective, observer, {.Labels = labels});
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}

// The scene after the division, words and all, halfway through its sweep: it follows every main
// redraw and every step of the sweep, so beside Redraw of the same figure it too must stay
// within 3 x.
void AfterTheDivision(benchmark::State& state, const TFigure* figure)
{
    TOutlineMemo outlines;
    QImage image(PictureSize, PictureSize, QImage::Format_RGB32);
    TImageCanvas canvas(image);
    for (auto _ : state) {
        RenderDividedScene(canvas, PictureSize, PictureSize, figure, outlines, figure->Preset,
                           viewPerspective, DividedCameraStart(), {.Share = 0.5});
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}

// The export without the file: the picture drawn and encoded in memory.
void ExportPng(benchmark::State& state, const TFigure* figure)
{
    const TSceneValues values = figure->Preset;
    qsizetype bytes = 0;
    for (auto _ : state) {
        // Unlike in Redraw, the picture is made anew on each pass, so its allocation counts
        // towards the export.
        QImage image(PictureSize, PictureSize, QImage::Format_RGB32);
        TImageCanvas canvas(image);
        RenderScene(canvas, PictureSize, PictureSize, figure, values);
        const QByteArray data = EncodePng(image);
        bytes = data.size();
        benchmark::DoNotOptimize(data.constData());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void ExportSvg(benchmark::State& state, const TFigure* figure)
{
    const TSceneValues values = figure->Preset;
    std::size_t bytes = 0;
    for (auto _ : state) {
        TSvgCanvas canvas(PictureSize, PictureSize, PictureSvgFont);
        RenderScene(canvas, PictureSize, PictureSize, figure, values);
        const std::string svg = canvas.ToSvg();
        bytes = svg.size();
        benchmark::DoNotOptimize(svg.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// A model of many megabytes: a 224 x 224 grid of squares, each cut into two triangles, over a
// gentle wave, written to a file as a modelling program would.
std::string WriteGridModel()
{
    // 224 squares need 225 points a side: 50,625 vertices and 100,352 triangles.
    constexpr int Squares = 224;
    std::ostringstream text;
    text << "# " << 2 * Squares * Squares << " triangles\n";
    for (int i = 0; i <= Squares; ++i)
        for (int j = 0; j <= Squares; ++j)
            text << "v " << i * 0.01 << " " << j * 0.01 << " "
                 << 0.1 * std::sin(i * 0.05) * std::cos(j * 0.05) << "\n";
    // OBJ faces number vertices from 1, in the order written above, with j running fastest:
    // vertex(0, 0) is 1, vertex(1, 0) is 226 and vertex(224, 224) is 50,625. Changing the order of
    // the vertex loops would break this.
    const auto vertex = [](int i, int j) { return i * (Squares + 1) + j + 1; };
    for (int i = 0; i < Squares; ++i)
        for (int j = 0; j < Squares; ++j) {
            // The two triangles share the diagonal from (i, j) to (i + 1, j + 1) and turn the same
            // way: the first square gives 1 226 227 and 1 227 2.
            text << "f " << vertex(i, j) << " " << vertex(i + 1, j) << " " << vertex(i + 1, j + 1)
                 << "\nf " << vertex(i, j) << " " << vertex(i + 1, j + 1) << " " << vertex(i, j + 1)
                 << "\n";
        }
    // The clock reading in the name keeps one run from picking up another's file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("vexilo-bench-grid-" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".obj");
    // The unnamed stream closes at the end of this statement, so the text is flushed before the
    // path is handed out.
    std::ofstream(path) << text.str();
    return path.string();
}

// Each pass reads the model from its path again, and the size is asked for after the loop, so the
// file must exist until the benchmark ends.
void Load(benchmark::State& state, const std::string& path)
{
    std::size_t edges = 0;
    for (auto _ : state) {
        const TWireFrame frame = LoadWireFrame(path);
        edges = frame.Edges.size();
        benchmark::DoNotOptimize(frame.Vertices.data());
    }
    state.counters["edges"] = static_cast<double>(edges);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

} // namespace

int main(int argc, char** argv)
{
    const std::string gridPath = WriteGridModel();
    const auto removeGrid = qScopeGuard([&] { std::filesystem::remove(gridPath); });
    const auto grid = std::make_shared<const TWireFrame>(LoadWireFrame(gridPath));
    const TFigure gridFigure{"Wire Frame Grid", FigureAt(0)->Preset, FigureAt(0)->Window,
                             std::nullopt,
                             [grid](TPantoGraph& p) { DrawWireFrame(p, *grid, clRed); }};

    std::vector<const TFigure*> figures;
    for (const TFigure& figure : Figures())
        figures.push_back(&figure);
    figures.push_back(&gridFigure);

    for (const TFigure* figure : figures) {
        const std::string name = BenchName(*figure);
        benchmark::RegisterBenchmark(("Redraw/" + name).c_str(), Redraw, figure)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Floor/" + name).c_str(), Floor, figure)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Plain/" + name).c_str(), Plain, figure)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Lines/" + name).c_str(), Lines, figure)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Traced/" + name).c_str(), Traced, figure, false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Marked/" + name).c_str(), Traced, figure, true)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark(("Load/" + BenchName(gridFigure)).c_str(), Load, gridPath)
        ->Unit(benchmark::kMicrosecond);
    for (const TFigure* figure : figures) {
        const std::string name = BenchName(*figure);
        if (name != "Surface" && figure != &gridFigure)
            continue;
        if (figure != &gridFigure) {
            benchmark::RegisterBenchmark(("Observer/" + name).c_str(), Observer, figure, true,
                                         PictureSize, PictureSize)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Unlabelled/" + name).c_str(), Observer, figure, false,
                                         PictureSize, PictureSize)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Large/" + name).c_str(), Observer, figure, true, 1600,
                                         1000)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("LargeUnlabelled/" + name).c_str(), Observer, figure,
                                         false, 1600, 1000)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Divided/" + name).c_str(), AfterTheDivision, figure)
                ->Unit(benchmark::kMicrosecond);
        }
        benchmark::RegisterBenchmark(("ExportPng/" + name).c_str(), ExportPng, figure)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("ExportSvg/" + name).c_str(), ExportSvg, figure)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter([](const std::string& kind) -> RatioReporter::Floors {
        if (kind == "Redraw")
            return {"Floor", "Plain"};
        if (kind == "Lines" || kind == "Load" || kind == "Plain")
            return {"Floor"};
        if (kind == "Unlabelled")
            return {"Observer"};
        if (kind == "Marked")
            return {"Traced"};
        if (kind == "Large")
            return {"LargeUnlabelled"};
        if (kind == "LargeUnlabelled")
            return {};
        return kind == "Floor" ? RatioReporter::Floors{} : RatioReporter::Floors{"Redraw"};
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
