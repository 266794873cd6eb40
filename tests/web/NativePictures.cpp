// The desktop's pictures for the browser page's tests: for each view read from standard input,
// one per line as "figure azimuth elevation distance screen to-camera parallel observer size",
// the export's PNG decoded to bytes R, G, B, A is written to standard output. With --hash, one
// line per view instead: the 32-bit FNV-1a hash of those bytes in hexadecimal, for sweeps. With
// --figure-file FILE, figure 5 is that model, and with --formula EXPR RANGE GRID the surface of
// that formula, made as the export makes them.
// Two more kinds of line draw what no export draws, with the page's canvas and the desktop's
// words: "divided" and the seven values of the scene, then the share, the camera's azimuth,
// elevation and distance, the width, the height, a segment and a stage, for After the Division
// with segment K of the main redraw marked up to that stage (as traced on a square picture of
// the width); and "plane", the seven values, a segment, a stage and a size, for that segment's
// plane of the division.
// With --decode, each line is instead the name of a PNG file, and its bytes are written.

#include "DividedScene.h"
#include "FigureOutline.h"
#include "FigureTable.h"
#include "NineRegions.h"
#include "FormulaSurface.h"
#include "ObserverScene.h"
#include "PictureFile.h"
#include "PictureFont.h"
#include "PixelCanvas.h"
#include "RedrawTrace.h"
#include "RuntimeFolder.h"
#include "SceneRendering.h"
#include "SilentCanvas.h"
#include "UserFigures.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace vexilo;

namespace {

struct TView {
    int Figure, Azimuth, Elevation, Distance, Screen, ToCamera, Parallel, Observer, Size;
};

std::optional<TFigure> Model;

QImage ExportedPicture(const TView& view)
{
    const TSceneValues values{view.Azimuth, view.Elevation, view.Distance, view.Screen,
                              view.ToCamera};
    const TViewProjection projection = view.Parallel != 0 ? viewParallel : viewPerspective;
    const TFigure* figure = view.Figure == FigureCount && Model ? &*Model : FigureAt(view.Figure);
    TPicture picture;
    try {
        if (view.Observer == 0) {
            picture = MakePicture(TPictureKind::Png, view.Size, figure, values, projection);
        } else {
            TOutlineMemo outlines;
            const TObserverEye observer = ObserverStart(figure, outlines, values, projection);
            picture = MakePicture(TPictureKind::Png, view.Size, [&](TCanvas& canvas, int w, int h) {
                RenderObserverScene(canvas, w, h, figure, outlines, values, projection, observer);
            });
        }
    } catch (const std::exception&) {
        return {}; // a view that cannot be drawn: no picture, which the test reads as such
    }
    return QImage::fromData(picture.Data, "PNG").convertToFormat(QImage::Format_RGBA8888);
}

struct TScene {
    int Figure, Azimuth, Elevation, Distance, Screen, ToCamera, Parallel;
    TSceneValues Values() const { return {Azimuth, Elevation, Distance, Screen, ToCamera}; }
    TViewProjection Projection() const { return Parallel != 0 ? viewParallel : viewPerspective; }
};

std::istream& operator>>(std::istream& in, TScene& s)
{
    return in >> s.Figure >> s.Azimuth >> s.Elevation >> s.Distance >> s.Screen >> s.ToCamera >>
           s.Parallel;
}

std::optional<TSegmentTrace> TracedSegment(const TScene& scene, int segment, int side)
{
    TSilentCanvas silent(side, side);
    TRedrawTrace trace = TraceRedraw(silent, side, side, FigureAt(scene.Figure), scene.Values(),
                                     scene.Projection(), segment);
    if (trace.Segments.empty())
        return std::nullopt;
    return std::move(trace.Segments.front());
}

// What the page's canvas draws, bytes R, G, B, A, with the words the desktop writes.
std::vector<TPixel> PagePicture(int width, int height, const TPictureDrawing& draw)
{
    std::vector<TPixel> pixels(std::size_t(width) * std::size_t(height));
    TWordsCanvas canvas(pixels.data(), width, height, width, pixelRgbaBytes, PictureGlyphs());
    draw(canvas, width, height);
    return pixels;
}

std::vector<TPixel> DividedPicture(std::istream& in)
{
    TScene scene{};
    double share = 1;
    TObserverEye camera = DividedCameraStart();
    int width = 0, height = 0, segment = 0, stage = 0;
    in >> scene >> share >> camera.Azimuth >> camera.Elevation >> camera.Distance >> width >>
        height >> segment >> stage;
    const auto traced = TracedSegment(scene, segment, width);
    return PagePicture(width, height, [&](TCanvas& canvas, int w, int h) {
        TOutlineMemo outlines;
        RenderDividedScene(canvas, w, h, FigureAt(scene.Figure), outlines, scene.Values(),
                           scene.Projection(), camera,
                           {.Share = share,
                            .Trace = {traced ? &*traced : nullptr, stage, width, width}});
    });
}

std::vector<TPixel> PlanePicture(std::istream& in)
{
    TScene scene{};
    int segment = 0, stage = 0, size = 0;
    in >> scene >> segment >> stage >> size;
    const auto traced = TracedSegment(scene, segment, size);
    return PagePicture(size, size, [&](TCanvas& canvas, int w, int h) {
        if (traced)
            DrawNineRegions(canvas, w, h, *traced, stage);
    });
}

// 32 bits, so that the page's script works it out with plain numbers.
std::uint32_t Fnv1a(const unsigned char* bytes, std::size_t count)
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

std::vector<TPixel> DecodedPng(const std::string& file)
{
    const QImage image =
        QImage(QString::fromStdString(file), "PNG").convertToFormat(QImage::Format_RGBA8888);
    std::vector<TPixel> pixels(std::size_t(image.width()) * std::size_t(image.height()));
    if (!pixels.empty())
        std::memcpy(pixels.data(), image.constBits(), pixels.size() * sizeof(TPixel));
    return pixels;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const vexilo::testing_support::RuntimeFolder runtime;
    QGuiApplication application(argc, argv);
    bool hashes = false, decode = false;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--hash") == 0) {
            hashes = true;
        } else if (std::strcmp(argv[k], "--decode") == 0) {
            decode = true;
        } else if (std::strcmp(argv[k], "--figure-file") == 0 && k + 1 < argc) {
            const std::string file = argv[++k];
            Model = UserFigure(std::filesystem::path(file).filename().string(),
                               LoadWireFrame(file));
        } else if (std::strcmp(argv[k], "--formula") == 0 && k + 3 < argc) {
            const std::string expression = argv[k + 1];
            const double range = std::strtod(argv[k + 2], nullptr);
            const int grid = std::atoi(argv[k + 3]);
            Model = UserFigure(FormulaFigureName(expression, range, grid),
                               MakeFormulaSurface(expression, range, grid));
            k += 3;
        }
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (decode || kind == "divided" || kind == "plane") {
            const std::vector<TPixel> pixels =
                decode ? DecodedPng(line) : kind == "divided" ? DividedPicture(in) : PlanePicture(in);
            std::fwrite(pixels.data(), sizeof(TPixel), pixels.size(), stdout);
            continue;
        }
        TView view{};
        in.str(line);
        in.clear();
        if (!(in >> view.Figure >> view.Azimuth >> view.Elevation >> view.Distance >>
              view.Screen >> view.ToCamera >> view.Parallel >> view.Observer >> view.Size))
            continue;
        const QImage image = ExportedPicture(view);
        const std::size_t count = image.isNull() ? 0 : std::size_t(image.sizeInBytes());
        if (hashes) {
            std::printf("%08x\n", static_cast<unsigned>(Fnv1a(image.constBits(), count)));
        } else {
            const std::string blank(std::size_t(view.Size) * std::size_t(view.Size) * 4, '\0');
            std::fwrite(count != 0 ? static_cast<const void*>(image.constBits()) : blank.data(), 1,
                        count != 0 ? count : blank.size(), stdout);
        }
    }
    return 0;
}
