#include "ObserverGeometry.h"

#include "AffineInverse.h"
#include "ObserverFraming.h"
#include "Sine.h"
#include "VectorArithmetic.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

namespace vexilo {

namespace {

// The observer's screen, at distance 1 from its eye, is as wide as the slope says.
constexpr double ObserverScreen = 2 * ObserverHalfSlope;
constexpr int ObserverStartElevation = 15;

THVector PlacementOf(const TFigure* figure)
{
    return figure != nullptr && figure->Placement ? *figure->Placement : MakeVector3D(0, 0, 0);
}

THVector TargetOf(const TObserverEye& observer)
{
    return MakeVector3D(observer.Target[0], observer.Target[1], observer.Target[2]);
}

// The frame scales x and y by D / (W / 2); every product snaps magnitudes below the zero
// tolerance to zero, so a screen far wider than its distance flattens the frame as surely as a
// screen at the eye does.
std::string NoInverseReason(const TSceneValues& values)
{
    const std::string start = "The view has no inverse: ";
    if (values.ScreenToCamera == 0)
        return start + "the screen lies at the eye, at distance 0";
    return start + "the screen, " + std::to_string(values.ScreenWidthHeight) +
           " wide, is too wide for its distance " + std::to_string(values.ScreenToCamera) +
           " from the eye";
}

} // namespace

int ClampedObserverDistance(long long distance)
{
    return static_cast<int>(std::clamp<long long>(distance, ObserverDistanceRange.Min,
                                                  ObserverDistanceRange.Max));
}

TEyeGeometry EyeGeometryOf(const TSceneView& view, const TSceneValues& values)
{
    const std::optional<TInverseFrame> frame = InverseOf(view.EyeFrame);
    if (!frame)
        throw EMatrixError(NoInverseReason(values));
    // The frame scales x and y so that the screen's edges lie on x = ±z and y = ±z: at the
    // screen's distance D they are at ±D. The box of the parallel view has its sides where the
    // origin's depth puts them.
    const double D = values.ScreenToCamera;
    const bool parallel = view.Projection == viewParallel;
    const double half = parallel ? std::abs(view.OriginDepth) : D;
    const double across[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

    TEyeGeometry g{};
    g.Eye = WorldOf(*frame, 0, 0, 0);
    g.ScreenCentre = WorldOf(*frame, 0, 0, D);
    g.ScreenRight = Minus(WorldOf(*frame, half, 0, D), g.ScreenCentre);
    g.ScreenUp = Minus(WorldOf(*frame, 0, half, D), g.ScreenCentre);
    for (int k = 0; k < 4; ++k) {
        const double x = across[k][0] * half, y = across[k][1] * half;
        g.ScreenCorners[k] = WorldOf(*frame, x, y, D);
        g.EdgeStarts[k] = parallel ? WorldOf(*frame, x, y, 0) : g.Eye;
    }
    return g;
}

THVector ObserverEyePosition(const TFigure* figure, const TObserverEye& observer)
{
    const double azimuth = DegToRad(observer.Azimuth), elevation = DegToRad(observer.Elevation);
    const double rho = observer.Distance;
    double sinAzimuth, cosAzimuth, sinElevation, cosElevation;
    SineAndCosine(azimuth, sinAzimuth, cosAzimuth);
    SineAndCosine(elevation, sinElevation, cosElevation);
    const THVector placed = MakeVector3D(rho * cosElevation * sinAzimuth,
                                         -rho * cosElevation * cosAzimuth, rho * sinElevation);
    return Minus(Plus(placed, TargetOf(observer)), PlacementOf(figure));
}

double PictureAspect(int width, int height)
{
    // The pantograph maps the window onto its limits, one less than the canvas's size.
    return static_cast<double>(std::max(width - 1, 1)) / std::max(height - 1, 1);
}

TSceneView ObserverViewOf(const TFigure* figure, const TObserverEye& observer, int width,
                          int height)
{
    // The projection spreads the pyramid |x|, |y| <= z over the whole picture, whatever its
    // shape: a screen of the picture's shape keeps a pixel as wide as it is high.
    const double aspect = PictureAspect(width, height);
    const THMatrix V = ViewingMatrix(coordSpherical, DegToRad(observer.Azimuth),
                                     DegToRad(observer.Elevation), observer.Distance,
                                     ObserverScreen * std::max(aspect, 1.0),
                                     ObserverScreen / std::min(aspect, 1.0), 1);
    // The figure is placed first, then the point looked at is moved to the origin.
    const THVector toTarget = Minus(PlacementOf(figure), TargetOf(observer));
    const THMatrix M = MultiplyMatrices(TranslationMatrix(toTarget), V);
    return {M, {-1, 1, -1, 1}, viewPerspective, M, V.Elements[3][2]};
}

std::vector<THVector> ScenePoints(const TFigure* figure, TOutlineMemo& outlines,
                                  const TSceneValues& values, TViewProjection projection)
{
    const THVector placement = PlacementOf(figure);
    std::vector<THVector> points;
    if (figure != nullptr) {
        const std::shared_ptr<const TFigureOutline> outline = outlines.Of(*figure);
        if (outline->Error)
            std::rethrow_exception(outline->Error);
        points = outline->Points;
    }
    try {
        const TEyeGeometry g = EyeGeometryOf(SceneViewOf(figure, values, projection), values);
        points.push_back(g.Eye);
        for (int k = 0; k < 4; ++k) {
            points.push_back(g.ScreenCorners[k]);
            points.push_back(g.EdgeStarts[k]);
        }
    } catch (const std::exception&) { // no main view: the figure alone is to fit
    }
    for (THVector& p : points)
        p = Plus(p, placement);
    return points;
}

TObserverEye ObserverStart(const TFigure* figure, TOutlineMemo& outlines,
                           const TSceneValues& values, TViewProjection projection)
{
    const TObserverEye start{WrappedAzimuth(static_cast<long long>(values.Azimuth) + 90),
                             ObserverStartElevation, ObserverDistanceRange.Min};
    return FittedObserver(start, ScenePoints(figure, outlines, values, projection), 1.0);
}

TObserverEye ObserverStart(int figureIndex, const TSceneValues& values, TViewProjection projection)
{
    TOutlineMemo outlines;
    return ObserverStart(FigureAt(figureIndex), outlines, values, projection);
}

} // namespace vexilo
