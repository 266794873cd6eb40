#include "SceneRendering.h"

namespace vexilo {

TSceneView SceneViewOf(const TFigure* figure, const TSceneValues& values)
{
    // The one screen value stands for both the width and the height: the screen is square.
    const double screen = values.ScreenWidthHeight;
    const THMatrix V = ViewingMatrix(coordSpherical, DegToRad(values.Azimuth),
                                     DegToRad(values.Elevation), values.Distance, screen, screen,
                                     values.ScreenToCamera);
    if (figure == nullptr)
        return {V, {0, 1, 0, 1}};
    if (figure->Placement) // every point is placed first and then viewed
        return {MultiplyMatrices(TranslationMatrix(*figure->Placement), V), figure->Window};
    return {V, figure->Window};
}

void SetUpPantograph(TPantoGraph& pantograph, const TSceneView& view)
{
    pantograph.SetViewport(0, 1, 0, 1);
    pantograph.SetWorldWindow(view.Window.XMin, view.Window.XMax, view.Window.YMin,
                              view.Window.YMax);
    pantograph.LoadTransform(view.Transform);
    pantograph.EnableClipping(true); // a new pantograph clips already; every figure is clipped
}

TSceneView RenderScene(TCanvas& canvas, int width, int height, const TFigure* figure,
                       const TSceneValues& values)
{
    canvas.FillRect({0, 0, width, height});
    TPantoGraph pantograph(canvas); // destroyed on every path, also when a figure raises
    const TSceneView view = SceneViewOf(figure, values);
    SetUpPantograph(pantograph, view);
    if (figure != nullptr)
        figure->Draw(pantograph);
    return view;
}

TSceneView RenderScene(TCanvas& canvas, int width, int height, int figureIndex,
                       const TSceneValues& values)
{
    return RenderScene(canvas, width, height, FigureAt(figureIndex), values);
}

} // namespace vexilo
