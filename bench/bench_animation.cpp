// The rotation animation at its worst, the Surface with both speeds at 10, beside a window that
// only shows ready-made frames at the same rate.
//   bench_animation [benchmark options]   one tick that steps both axes, and its repaint, beside
//                                         showing a ready-made frame, with the Viewing Pipeline
//                                         open beside that, and following a segment in it beside
//                                         that; offscreen unless a platform is chosen
//   bench_animation --window SECONDS      the program's own window animating on the display,
//   bench_animation --pipeline SECONDS    or that window with the Viewing Pipeline open beside it,
//   bench_animation --frames SECONDS      or the frames-only window,
//   bench_animation --lines SECONDS       or that window drawing each frame's lines with a plain
//                                         loop,
//   bench_animation --fields SECONDS      or that window also showing the eye's two values in
//                                         line edits: each prints its share of one core over
//                                         that time (bench/animation_cpu.sh)
#include "FigureComboBox.h"
#include "ImageCanvas.h"
#include "LayoutFonts.h"
#include "PictureWidget.h"
#include "PlainLine.h"
#include "RatioReporter.h"
#include "RecordingCanvas.h"
#include "SceneRendering.h"
#include "SpinEdit.h"
#include "U_Vexilo2.h"
#include "WindowServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vexilo;
using bench::PixelOf;
using bench::PlainLine;
using testing_support::RecordedLine;

constexpr int Speed = 10;
constexpr std::int64_t MsPerStep = 100 / Speed; // the window's own interval at this speed
constexpr int SurfaceIndex = 3;

SpinEdit& Spin(QWidget& form, const char* name)
{
    return *form.findChild<SpinEdit*>(QString::fromLatin1(name));
}

void AnimateSurface(TFormVexilo& form)
{
    auto& figures = *form.findChild<FigureComboBox*>(QStringLiteral("ComboBoxFigure"));
    figures.setEditText(QStringLiteral("Surface"));
    form.ComboBoxFigureChange(&figures);
    Spin(form, "AzSpeed").SetValue(Speed);
    Spin(form, "Elspeed").SetValue(Speed);
    // The user sets the speeds in their fields, so the keyboard is there and not in the fields
    // that turn.
    Spin(form, "Elspeed").setFocus();
}

// The Surface's eye and screen values in the order the animation shows them, both axes stepping
// together.
std::vector<TSceneValues> SurfaceSteps(int count)
{
    std::vector<TSceneValues> steps;
    TSceneValues values = *FigurePreset(SurfaceIndex);
    int direction = 1;
    for (int i = 0; i < count; ++i) {
        values.Azimuth = (values.Azimuth + 1) % 360;
        if (values.Elevation + direction > 90 || values.Elevation + direction < -90)
            direction = -direction;
        values.Elevation += direction;
        steps.push_back(values);
    }
    return steps;
}

constexpr int CycleSteps = 360;

std::vector<QImage> SurfaceFrames(int count)
{
    std::vector<QImage> frames;
    for (const TSceneValues& values : SurfaceSteps(count)) {
        QImage frame(PictureSize, PictureSize, QImage::Format_RGB32);
        TImageCanvas canvas(frame);
        RenderScene(canvas, PictureSize, PictureSize, SurfaceIndex, values);
        frames.push_back(frame);
    }
    return frames;
}

// The lines of each of those pictures, as the pipeline hands them to the canvas.
std::vector<std::vector<RecordedLine>> SurfaceLines(int count)
{
    std::vector<std::vector<RecordedLine>> lines;
    for (const TSceneValues& values : SurfaceSteps(count)) {
        testing_support::RecordingCanvas recorder(PictureSize, PictureSize);
        RenderScene(recorder, PictureSize, PictureSize, SurfaceIndex, values);
        lines.push_back(std::move(recorder.Lines));
    }
    return lines;
}

// A counter that moves only when the benchmark moves it.
struct TFakeCounter {
    std::int64_t Now = 1'000'000'000;
};

// What the window may show beside the animating picture.
enum class TShown : std::uint8_t { Picture, Pipeline, PipelineFollowingASegment };

// The tick with the Viewing Pipeline open, and also following a segment through it: the cost of
// each beside the one before.
void Tick(benchmark::State& state, TShown shown)
{
    TFakeCounter counter;
    TWindowServices services; // nothing opened, asked for, recalled or remembered
    services.OpenLink = [](const QUrl&) {};
    services.CounterFrequency = [] { return std::int64_t{1000}; }; // a tick per millisecond
    services.CounterValue = [&counter] { return counter.Now; };
    TFormVexilo form(nullptr, services);
    form.show();
    AnimateSurface(form);
    if (shown == TShown::Pipeline)
        form.ViewingPipelineExecute(nullptr);
    if (shown == TShown::PipelineFollowingASegment)
        form.SegmentStep(nullptr, 1);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        counter.Now += MsPerStep + 1; // both axes are due
        form.Timer1Timer(nullptr);
        QCoreApplication::processEvents(); // the repaint it asked for
    }
}

// The floor: a window that only shows ready-made frames, one per step.
void ShowFrame(benchmark::State& state)
{
    const std::vector<QImage> frames = SurfaceFrames(64);
    PictureWidget picture;
    picture.resize(PictureSize, PictureSize);
    picture.CreatePicture(PictureSize, PictureSize);
    picture.show();
    QCoreApplication::processEvents();
    std::size_t next = 0;
    for (auto _ : state) {
        picture.Picture() = frames[next++ % frames.size()];
        picture.PictureChanged();
        QCoreApplication::processEvents();
    }
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the event loop for the given time after a second to settle, then prints the share of one
// core that the process used meanwhile and how many frames it showed a second.
int MeasureCpu(double seconds, const char* what, const std::int64_t& framesShown)
{
    double startCpu = 0;
    std::int64_t startFrames = 0;
    QElapsedTimer wall;
    QTimer::singleShot(1000, [&] {
        startCpu = CpuSeconds();
        startFrames = framesShown;
        wall.start();
        QTimer::singleShot(static_cast<int>(seconds * 1000), [&] {
            const double elapsed = double(wall.nsecsElapsed()) / 1e9;
            const double share = (CpuSeconds() - startCpu) / elapsed;
            std::printf("%s: %.2f %% of a core, %.1f frames a second\n", what, 100 * share,
                        double(framesShown - startFrames) / elapsed);
            QCoreApplication::quit();
        });
    });
    return QApplication::exec();
}

int RunWindow(double seconds, bool withPipeline)
{
    SubstituteLayoutFonts();
    TFormVexilo form;
    std::int64_t pictures = 0;
    QObject::connect(&form, &TFormVexilo::PictureBegun, [&pictures] { ++pictures; });
    form.show();
    AnimateSurface(form);
    if (withPipeline)
        form.ViewingPipelineExecute(nullptr);
    return MeasureCpu(seconds, withPipeline ? "pipeline" : "window", pictures);
}

using TNextPicture = std::function<void(std::size_t step, QImage& picture)>;

// Steps as the window's timer does: a 5 ms precise timer, a step on the first tick past the
// step's moment, the next one an interval later, both read from the window's own counter, so
// that both show as many frames a second. Each step puts the next picture into the widget and,
// where the window has them, the step's azimuth and elevation into two plain line edits.
int RunSteps(double seconds, const char* what, const TNextPicture& nextPicture,
             bool showsValues = false)
{
    constexpr int FieldWidth = 60, FieldHeight = 36; // the window's eye fields
    QWidget window;
    window.setFixedSize(PictureSize + (showsValues ? FieldWidth : 0), PictureSize);
    auto* picture = new PictureWidget(&window);
    picture->setGeometry(0, 0, PictureSize, PictureSize);
    picture->CreatePicture(PictureSize, PictureSize);
    QLineEdit* fields[2] = {};
    if (showsValues)
        for (int i = 0; i < 2; ++i) {
            fields[i] = new QLineEdit(&window);
            fields[i]->setGeometry(PictureSize, i * FieldHeight, FieldWidth, FieldHeight);
        }
    window.show();
    const std::vector<TSceneValues> steps = SurfaceSteps(CycleSteps);
    const TWindowServices services = DefaultWindowServices();
    const std::int64_t interval = services.CounterFrequency() / 1000 * MsPerStep;
    std::int64_t nextStep = services.CounterValue() + interval;
    std::int64_t shown = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const std::int64_t now = services.CounterValue();
        if (now <= nextStep)
            return;
        nextStep = now + interval;
        const auto step = static_cast<std::size_t>(shown++);
        if (showsValues) {
            fields[0]->setText(QString::number(steps[step % steps.size()].Azimuth));
            fields[1]->setText(QString::number(steps[step % steps.size()].Elevation));
        }
        nextPicture(step, picture->Picture());
        picture->PictureChanged();
    });
    timer.start();
    return MeasureCpu(seconds, what, shown);
}

// The floor: ready-made frames.
int RunFrames(double seconds)
{
    const std::vector<QImage> frames = SurfaceFrames(CycleSteps);
    return RunSteps(seconds, "frames", [&frames](std::size_t step, QImage& picture) {
        picture = frames[step % frames.size()];
    });
}

// Each step clears the picture and draws the step's lines, found beforehand, with a plain loop.
TNextPicture PlainLinesOf(const std::vector<std::vector<RecordedLine>>& lines)
{
    return [&lines](std::size_t step, QImage& picture) {
        auto* const pixels = reinterpret_cast<QRgb*>(picture.bits());
        const qsizetype stride = picture.bytesPerLine() / qsizetype{sizeof(QRgb)};
        std::fill(pixels, pixels + stride * picture.height(), PixelOf(clWhite));
        for (const RecordedLine& line : lines[step % lines.size()])
            PlainLine(pixels, stride, PixelOf(line.Color), line.X0, line.Y0, line.X1, line.Y1);
    };
}

// What no window that draws its own pictures can do without.
int RunPlainLines(double seconds)
{
    const std::vector<std::vector<RecordedLine>> lines = SurfaceLines(CycleSteps);
    return RunSteps(seconds, "lines", PlainLinesOf(lines));
}

// What no such window can do without that also shows the eye's two values in Qt's line edits.
int RunPlainLinesAndFields(double seconds)
{
    const std::vector<std::vector<RecordedLine>> lines = SurfaceLines(CycleSteps);
    return RunSteps(seconds, "fields", PlainLinesOf(lines), true);
}

} // namespace

int main(int argc, char** argv)
{
    using TRun = int (*)(double);
    const std::pair<const char*, TRun> modes[] = {
        {"--window", [](double seconds) { return RunWindow(seconds, false); }},
        {"--pipeline", [](double seconds) { return RunWindow(seconds, true); }},
        {"--frames", RunFrames}, {"--lines", RunPlainLines}, {"--fields", RunPlainLinesAndFields}};
    TRun run = nullptr;
    for (const auto& [option, mode] : modes)
        if (argc == 3 && std::strcmp(argv[1], option) == 0)
            run = mode;
    if (run == nullptr && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (run != nullptr)
        return run(std::atof(argv[2]));
    benchmark::RegisterBenchmark("Tick/Surface", Tick, TShown::Picture)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("TickPipeline/Surface", Tick, TShown::Pipeline)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("TickTracing/Surface", Tick, TShown::PipelineFollowingASegment)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ShowFrame/Surface", ShowFrame)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter([](const std::string& kind) -> std::string {
        if (kind == "Tick")
            return "ShowFrame";
        if (kind == "TickPipeline")
            return "Tick";
        return kind == "TickTracing" ? "TickPipeline" : "";
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
