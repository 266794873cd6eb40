#include "SceneRendering.h"

#include "Colors.h"
#include "DrawFigures.h"
#include "GraphicsPrimitivesLibrary.h"

namespace vexilo {

namespace {
constexpr int FootballFieldIndex = 4;
} // namespace

std::optional<TSceneValues> FigurePreset(int figureIndex)
{
    switch (figureIndex) {
    case 0:
    case 1:
    case 2:
        return TSceneValues{30, 45, 11, 10, 30};
    case 3:
        return TSceneValues{30, 45, 17, 10, 30};
    case 4:
        return TSceneValues{90, 30, 225, 5, 2};
    default:
        return std::nullopt;
    }
}

TSceneView RenderScene(TCanvas& canvas, int width, int height, int figureIndex,
                       const TSceneValues& values)
{
    canvas.FillRect({0, 0, width, height});

    TPantoGraph pantograph(canvas); // destroyed on every path, also when a figure raises
    pantograph.SetViewport(0, 1, 0, 1);

    // The one screen value stands for both the width and the height: the screen is square.
    const double screen = values.ScreenWidthHeight;
    const THMatrix V = ViewingMatrix(coordSpherical, DegToRad(values.Azimuth),
                                     DegToRad(values.Elevation), values.Distance, screen, screen,
                                     values.ScreenToCamera);

    TSceneView view{};
    if (figureIndex == FootballFieldIndex) {
        pantograph.SetWorldWindow(0, 5, 0, 1.5);
        // The field spans 160 x 360; its centre goes to the origin, about which the eye turns.
        const THMatrix T = TranslationMatrix(MakeVector3D(-80, -180, 0));
        view.Transform = MultiplyMatrices(T, V);
        pantograph.LoadTransform(view.Transform);
        pantograph.EnableClipping(true);
    } else {
        pantograph.SetWorldWindow(0, 1, 0, 1);
        view.Transform = V;
        pantograph.LoadTransform(V);
    }
    view.WindowXMin = pantograph.WindowXMin;
    view.WindowXMax = pantograph.WindowXMax;
    view.WindowYMin = pantograph.WindowYMin;
    view.WindowYMax = pantograph.WindowYMax;

    switch (figureIndex) {
    case 0:
        DrawCube(pantograph, clRed);
        break;
    case 1:
        DrawSphere(pantograph, clBlue, clLime, 9, 25, 40);
        break;
    case 2:
        DrawCube(pantograph, clRed);
        DrawSphere(pantograph, clBlue, clLime, 9, 25, 40);
        break;
    case 3:
        DrawSurface(pantograph);
        break;
    case FootballFieldIndex:
        DrawFootballField(pantograph, clLime, clPurple, clGray);
        break;
    default:
        break;
    }
    return view;
}

} // namespace vexilo
