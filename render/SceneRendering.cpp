#include "SceneRendering.h"

#include "Exceptions.h"

#include <cmath>

namespace vexilo {

namespace {

constexpr TWorldWindow ParallelWindow{-1, 1, -1, 1};

// Perspective shows an eye point (x, y, z) at x / z; at the origin's depth z0 the parallel view
// must show it at x / z0 for every depth. The depth column becomes 1 for every point.
THMatrix ParallelFlattening(double originDepth)
{
    const double k = 1.0 / originDepth;
    return MakeMatrix3D(k, 0, 0, 0, 0, k, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
}

} // namespace

TSceneView SceneViewOf(const TFigure* figure, const TSceneValues& values,
                       TViewProjection projection)
{
    // The one screen value stands for both the width and the height: the screen is square.
    const double screen = values.ScreenWidthHeight;
    const THMatrix V = ViewingMatrix(coordSpherical, DegToRad(values.Azimuth),
                                     DegToRad(values.Elevation), values.Distance, screen, screen,
                                     values.ScreenToCamera);
    // The bottom row of the viewing matrix is where the world origin lands: the eye looks at
    // the origin, so its depth there is the eye's distance.
    TSceneView view{V, {0, 1, 0, 1}, viewPerspective, V, V.Elements[3][2]};
    if (figure != nullptr) {
        view.Window = figure->Window;
        if (figure->Placement) // every point is placed first and then viewed
            view.Transform = view.EyeFrame =
                MultiplyMatrices(TranslationMatrix(*figure->Placement), V);
    }
    if (projection != viewParallel)
        return view;
    const double originDepth = std::abs(view.OriginDepth);
    if (SnapToZero(originDepth) == 0.0)
        throw Exception("The parallel projection needs the eye away from the origin");
    view.Transform = MultiplyMatrices(view.EyeFrame, ParallelFlattening(originDepth));
    view.Window = ParallelWindow;
    view.Projection = viewParallel;
    return view;
}

void SetUpPantograph(TPantoGraph& pantograph, const TSceneView& view)
{
    pantograph.SetViewport(0, 1, 0, 1);
    pantograph.SetWorldWindow(view.Window.XMin, view.Window.XMax, view.Window.YMin,
                              view.Window.YMax);
    pantograph.LoadTransform(view.Transform);
    pantograph.SelectProjection(view.Projection == viewParallel ? projOrthoXY : projPerspective);
    pantograph.EnableClipping(true); // a new pantograph clips already; every figure is clipped
}

TSceneView RenderScene(TCanvas& canvas, int width, int height, const TFigure* figure,
                       const TSceneValues& values, TViewProjection projection,
                       TSegmentTracer* tracer)
{
    canvas.FillRect({0, 0, width, height});
    TPantoGraph pantograph(canvas);
    const TSceneView view = SceneViewOf(figure, values, projection);
    SetUpPantograph(pantograph, view);
    pantograph.TraceSegments(tracer, true);
    if (figure != nullptr)
        figure->Draw(pantograph);
    return view;
}

TSceneView RenderScene(TCanvas& canvas, int width, int height, int figureIndex,
                       const TSceneValues& values, TViewProjection projection)
{
    return RenderScene(canvas, width, height, FigureAt(figureIndex), values, projection);
}

} // namespace vexilo
