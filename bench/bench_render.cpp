#include "ImageCanvas.h"
#include "RecordingCanvas.h"
#include "SceneRendering.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace vexilo;

// What every redraw of the window costs: clear the picture, run the whole pipeline.
void Redraw(benchmark::State& state, int figureIndex)
{
    const TSceneValues values = *FigurePreset(figureIndex);
    QImage image(PictureSize, PictureSize, QImage::Format_RGB32);
    ImageCanvas canvas(image);
    for (auto _ : state) {
        RenderScene(canvas, PictureSize, PictureSize, figureIndex, values);
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}

// The floor under a redraw: the same clear and the same lines through the same line routine,
// without the pipeline that finds them.
void Floor(benchmark::State& state, int figureIndex)
{
    testing_support::RecordingCanvas recorder(PictureSize, PictureSize);
    RenderScene(recorder, PictureSize, PictureSize, figureIndex, *FigurePreset(figureIndex));
    QImage image(PictureSize, PictureSize, QImage::Format_RGB32);
    ImageCanvas canvas(image);
    for (auto _ : state) {
        canvas.FillRect({0, 0, PictureSize, PictureSize});
        TColor color = ~TColor{0};
        for (const testing_support::RecordedLine& line : recorder.Lines) {
            if (line.Color != color)
                canvas.SetPenColor(color = line.Color);
            canvas.MoveTo(line.X0, line.Y0);
            canvas.LineTo(line.X1, line.Y1);
        }
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
    state.counters["lines"] = static_cast<double>(recorder.Lines.size());
}

} // namespace

int main(int argc, char** argv)
{
    for (int index = 0; index < FigureCount; ++index) {
        std::string name = FigureAt(index)->Name;
        std::erase(name, ' ');
        benchmark::RegisterBenchmark(("Redraw/" + name).c_str(), Redraw, index)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Floor/" + name).c_str(), Floor, index)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
