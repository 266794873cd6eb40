// The desktop's pictures for the browser page's tests: for each view read from standard input,
// one per line as "figure azimuth elevation distance screen to-camera parallel observer size",
// the export's PNG decoded to bytes R, G, B, A is written to standard output. With --hash, one
// line per view instead: the 32-bit FNV-1a hash of those bytes in hexadecimal, for sweeps. With
// --figure-file FILE, figure 5 is that model, and with --formula EXPR RANGE GRID the surface of
// that formula, made as the export makes them.

#include "FigureOutline.h"
#include "FigureTable.h"
#include "FormulaSurface.h"
#include "ObserverScene.h"
#include "PictureFile.h"
#include "RuntimeFolder.h"
#include "SceneRendering.h"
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
#include <string>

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

// 32 bits, so that the page's script works it out with plain numbers.
std::uint32_t Fnv1a(const unsigned char* bytes, std::size_t count)
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const vexilo::testing_support::RuntimeFolder runtime;
    QGuiApplication application(argc, argv);
    bool hashes = false;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--hash") == 0) {
            hashes = true;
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
    TView view{};
    while (std::cin >> view.Figure >> view.Azimuth >> view.Elevation >> view.Distance >>
           view.Screen >> view.ToCamera >> view.Parallel >> view.Observer >> view.Size) {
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
