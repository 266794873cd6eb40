#include "ObserverScene.h"

#include "GraphicsPrimitivesLibrary.h"
#include "SilentCanvas.h"

#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <vector>

namespace vexilo {

namespace {

// The observer's screen is as wide as it is far from its eye: a field of view of 53 degrees
// across the shorter side of its picture.
constexpr double ObserverScreen = 1.0;
constexpr int ObserverStartElevation = 15;
// The slope of the start's view, a little inside the observer's pyramid |x|, |y| <= z / 2.
constexpr double FitSlope = 0.9 * 0.5 * ObserverScreen / ObserverScreen;
constexpr int MarkerHalfSize = 3; // pixels
constexpr double AxisShare = 0.35; // of the figure's half diagonal
// A clipped end closer than this to an end of its segment (as a share of it) is that end.
constexpr double SameEnd = 1e-9;

// With row vectors a world point p reaches the eye as e = p · A + t; back again, p = (e - t) · A⁻¹.
struct TInverseFrame {
    double A[3][3];
    double T[3];
};

TInverseFrame InverseOf(const THMatrix& M)
{
    const auto& m = M.Elements;
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (det == 0.0 || !std::isfinite(det))
        throw EMatrixError("The view has no inverse: the screen lies at the eye");
    TInverseFrame inverse{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The cofactor of m[j][i]: its minor from the rows and columns it is not on.
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            inverse.A[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
        }
    for (int j = 0; j < 3; ++j)
        inverse.T[j] = m[3][j];
    return inverse;
}

THVector WorldOf(const TInverseFrame& frame, double x, double y, double z)
{
    const double e[3] = {x - frame.T[0], y - frame.T[1], z - frame.T[2]};
    double p[3];
    for (int j = 0; j < 3; ++j)
        p[j] = CheckFinite(e[0] * frame.A[0][j] + e[1] * frame.A[1][j] + e[2] * frame.A[2][j]);
    return MakeVector3D(p[0], p[1], p[2]);
}

THVector Plus(const THVector& a, const THVector& b)
{
    return MakeVector3D(a.Elements[0] + b.Elements[0], a.Elements[1] + b.Elements[1],
                        a.Elements[2] + b.Elements[2]);
}

THVector Minus(const THVector& a, const THVector& b)
{
    return MakeVector3D(a.Elements[0] - b.Elements[0], a.Elements[1] - b.Elements[1],
                        a.Elements[2] - b.Elements[2]);
}

THVector Times(double k, const THVector& a)
{
    return MakeVector3D(k * a.Elements[0], k * a.Elements[1], k * a.Elements[2]);
}

double Length(const THVector& a)
{
    return std::hypot(a.Elements[0], a.Elements[1], a.Elements[2]);
}

bool SamePoint(const THVector& a, const THVector& b)
{
    return a.Elements[0] == b.Elements[0] && a.Elements[1] == b.Elements[1] &&
           a.Elements[2] == b.Elements[2];
}

// Where a point of the segment from a to b lies along it, 0 at a and 1 at b, read off the
// coordinate in which the segment runs farthest. Every map on the way is affine, so the share
// is the same in the world as in the eye's coordinates.
double ShareAlong(const THVector& p, const THVector& a, const THVector& b, double whenLevel)
{
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (std::abs(b.Elements[k] - a.Elements[k]) > std::abs(b.Elements[axis] - a.Elements[axis]))
            axis = k;
    const double run = b.Elements[axis] - a.Elements[axis];
    if (run == 0.0)
        return whenLevel;
    return std::clamp((p.Elements[axis] - a.Elements[axis]) / run, 0.0, 1.0);
}

THVector Between(const THVector& a, const THVector& b, double share)
{
    return Plus(a, Times(share, Minus(b, a)));
}

// The box round every point the figure draws through, in world coordinates.
class TBounds {
public:
    void Add(const THVector& p)
    {
        for (int k = 0; k < 3; ++k) {
            Low[k] = Any ? std::min(Low[k], p.Elements[k]) : p.Elements[k];
            High[k] = Any ? std::max(High[k], p.Elements[k]) : p.Elements[k];
        }
        Any = true;
    }
    bool Empty() const { return !Any; }
    THVector Middle() const
    {
        return MakeVector3D(0.5 * (Low[0] + High[0]), 0.5 * (Low[1] + High[1]),
                            0.5 * (Low[2] + High[2]));
    }
    double HalfDiagonal() const
    {
        return Any ? 0.5 * std::hypot(High[0] - Low[0], High[1] - Low[1], High[2] - Low[2]) : 0.0;
    }

private:
    bool Any = false;
    double Low[3] = {};
    double High[3] = {};
};

// A pantograph that draws from world point to world point and remembers where its pen is, so
// that a polyline is drawn as one without a jump before every piece.
class TPen {
public:
    // The pens of one picture share its canvas, and with it the colour of its pen.
    TPen(TCanvas& canvas, const TSceneView& view, TColor& canvasColor)
        : Engine(canvas), CanvasColor(canvasColor)
    {
        SetUpPantograph(Engine, view);
    }

    // The pen must not stand on a place that only its owner knows (see Settle).
    void Line(const THVector& from, const THVector& to, TColor color)
    {
        if (!StandsOn(from))
            Engine.JumpTo(from);
        if (CanvasColor != color)
            Engine.SetPenColor(CanvasColor = color);
        Engine.DrawTo(to);
        CopyVector(At, to);
        Known = true;
    }

    // A line between places that come back: what the engine works out of each is kept with it,
    // so that the next line to or from it costs neither transform nor pixel again. The owner
    // says whether the pen stands on from already, and names the place it ends on by a number
    // of its own: the pen does not copy it.
    void Line(bool onFrom, const THVector& from, TKeptPoint& fromKept, const THVector& to,
              TKeptPoint& toKept, std::int32_t place, TColor color)
    {
        if (!onFrom) {
            if (fromKept.Holds())
                Engine.JumpTo(fromKept);
            else
                Engine.JumpTo(from, fromKept);
        }
        if (CanvasColor != color)
            Engine.SetPenColor(CanvasColor = color);
        if (toKept.Holds())
            Engine.DrawTo(toKept);
        else
            Engine.DrawTo(to, toKept);
        Place = place;
        Known = true;
    }

    // The owner's number for the place the pen stands on, or NoPlace where the pen knows it.
    std::int32_t OwnersPlace() const { return Place; }
    // Tells the pen the place it stands on, which the owner numbered.
    void Settle(const THVector& place)
    {
        CopyVector(At, place);
        Place = NoPlace;
    }
    bool StandsOn(const THVector& p) const { return Known && SamePoint(At, p); }

    static constexpr std::int32_t NoPlace = -1;

    void DrawsInEyeCoordinates() { Engine.ClearTransform(space3D); }

    // A square of pixels round the point, where the point lies in front and inside the view.
    void Marker(const THVector& p, TColor color)
    {
        THVector e;
        Engine.TransformPoint(p, e);
        Known = false;
        if (e.Size != 4 || Engine.RegionCode(e) != 0 || !(e.Elements[2] > 0.0))
            return;
        std::int32_t X, Y;
        Engine.WorldToPixel(e, X, Y);
        Engine.SetPenColor(CanvasColor = color);
        const std::int32_t s = MarkerHalfSize;
        Engine.PixelMoveTo(X - s, Y - s);
        Engine.PixelLineTo(X + s, Y - s);
        Engine.PixelLineTo(X + s, Y + s);
        Engine.PixelLineTo(X - s, Y + s);
        Engine.PixelLineTo(X - s, Y - s);
        Engine.PixelMoveTo(X, Y);
        Engine.PixelLineTo(X, Y);
    }

private:
    TPantoGraph Engine;
    TColor& CanvasColor;
    THVector At{};
    bool Known = false;
    std::int32_t Place = NoPlace;
};

// Draws the figure's outline in the observer's view: each segment cut as the main view cuts it,
// with the engine's own clipping of the very eye coordinates that the main picture used, what
// the main view keeps in the figure's colour, the rest grey, and the kept part once more where
// its rays cross the screen.
class TObserverPainter {
public:
    TObserverPainter(TCanvas& canvas, const TSceneView& observerView, const TSceneView* mainView,
                     const TEyeGeometry* geometry, bool pictureOnScreen)
        : CanvasColor(canvas.PenColor() + 1), Figure(canvas, observerView, CanvasColor),
          Screen(canvas, observerView, CanvasColor), MainEngine(Silent), Main(mainView),
          Geometry(geometry), PictureOnScreen(pictureOnScreen && geometry != nullptr)
    {
        // The main view's transform and projection, so that each point is carried exactly as
        // the main picture carries it; the window -1 to 1 turns an eye point into its place
        // across the picture.
        MainEngine.SetWorldWindow(-1, 1, -1, 1);
        if (mainView != nullptr)
            MainEngine.LoadTransform(mainView->Transform);
        MainEngine.SelectProjection(mainView != nullptr && mainView->Projection == viewParallel
                                       ? projOrthoXY
                                       : projPerspective);
        SetUpScreenFrame(observerView);
    }

    // The segments in the figure's order; then the error that stopped the figure, if any.
    void Paint(const TFigureOutline& outline)
    {
        Points = outline.Points.data();
        Work.clear();
        Work.resize(outline.Points.size()); // each made in place: a copy of one would wait on it
        for (const TOutlineSegment& segment : outline.Segments)
            Segment(segment);
        if (outline.Error)
            std::rethrow_exception(outline.Error);
    }

    TPen& GeometryPen()
    {
        SettlePens();
        return Figure;
    }

private:
    // What is worked out of a world point, kept for the segments that come back to it.
    struct TPointWork {
        TPointWork() {} // the eye point is worked out when first needed
        bool EyeKnown = false;
        THVector Eye;        // in the main eye's coordinates
        bool InView = false; // inside the main view's pyramid or box
        TKeptPoint Seen;     // in the observer's view
        TKeptPoint OnScreen; // where its ray crosses the screen, once drawn to or from there
    };

    void Segment(const TOutlineSegment& segment)
    {
        const std::int32_t fromIndex = segment.From, toIndex = segment.To;
        const THVector& From = Points[fromIndex];
        const THVector& To = Points[toIndex];
        TPointWork& from = Work[static_cast<std::size_t>(fromIndex)];
        TPointWork& to = Work[static_cast<std::size_t>(toIndex)];
        const TColor color = segment.Color;

        if (Main == nullptr) {
            Figure.Line(FigureOn(fromIndex, From), From, from.Seen, To, to.Seen, toIndex, color);
            return;
        }
        SeenByTheMainEye(from, From);
        SeenByTheMainEye(to, To);
        if (from.InView && to.InView) { // as DrawTo: no clip
            Figure.Line(FigureOn(fromIndex, From), From, from.Seen, To, to.Seen, toIndex, color);
            if (PictureOnScreen) {
                THVector a, b;
                const THVector& start = OnScreen(from, a);
                Screen.Line(ScreenOn(fromIndex, start), start, from.OnScreen, OnScreen(to, b),
                            to.OnScreen, toIndex, color);
            }
            return;
        }
        THVector A = from.Eye, B = to.Eye;
        bool visible = true;
        MainEngine.ClipSegment(A, B, visible);
        if (!visible) {
            Figure.Line(FigureOn(fromIndex, From), From, from.Seen, To, to.Seen, toIndex,
                        clClippedAway);
            return;
        }
        SettlePens();
        const double start = ShareAlong(A, from.Eye, to.Eye, 0.0);
        const double end = ShareAlong(B, from.Eye, to.Eye, 1.0);
        const THVector keptFrom = start > SameEnd ? Between(From, To, start) : From;
        const THVector keptTo = end < 1.0 - SameEnd ? Between(From, To, end) : To;
        if (start > SameEnd)
            Figure.Line(From, keptFrom, clClippedAway);
        Figure.Line(keptFrom, keptTo, color);
        if (end < 1.0 - SameEnd)
            Figure.Line(keptTo, To, clClippedAway);
        if (PictureOnScreen) {
            THVector a, b;
            PlaceOnScreen(A, a);
            PlaceOnScreen(B, b);
            Screen.Line(a, b, color);
        }
    }

    void SeenByTheMainEye(TPointWork& work, const THVector& p) const
    {
        if (work.EyeKnown)
            return;
        MainEngine.TransformPoint(p, work.Eye);
        work.InView = MainEngine.RegionCode(work.Eye) == 0;
        work.EyeKnown = true;
    }

    // Whether a pen stands on the place of a point: its own, or one equal to it.
    bool FigureOn(std::int32_t index, const THVector& world) const
    {
        const std::int32_t at = Figure.OwnersPlace();
        if (at == TPen::NoPlace)
            return Figure.StandsOn(world);
        return at == index || SamePoint(Points[at], world);
    }

    bool ScreenOn(std::int32_t index, const THVector& place) const
    {
        const std::int32_t at = Screen.OwnersPlace();
        if (at == TPen::NoPlace)
            return Screen.StandsOn(place);
        return at == index || SamePoint(Work[static_cast<std::size_t>(at)].OnScreen.Point, place);
    }

    // Before a pen draws a line of its own between points that do not come back.
    void SettlePens()
    {
        if (Figure.OwnersPlace() != TPen::NoPlace)
            Figure.Settle(Points[Figure.OwnersPlace()]);
        if (Screen.OwnersPlace() != TPen::NoPlace)
            Screen.Settle(Work[static_cast<std::size_t>(Screen.OwnersPlace())].OnScreen.Point);
    }

    // The screen pen draws without a transform: a kept place is the place itself.
    const THVector& OnScreen(const TPointWork& work, THVector& place) const
    {
        if (work.OnScreen.Holds())
            return work.OnScreen.Point;
        PlaceOnScreen(work.Eye, place);
        return place;
    }

    // The picture point (u, v) of an eye point, -1 to 1 across the picture, laid onto the
    // screen: its centre plus u times its half width to the right and v times its half height
    // upward, straight in the observer's eye coordinates, the frame the screen's pen draws in.
    // Written into q in place: a returned record would be copied in wide loads right after its
    // narrow stores. For the same reason u and v are read one at a time, the fence keeping the
    // compiler from reading both in one go.
    void PlaceOnScreen(const THVector& eyePoint, THVector& q) const
    {
        MainEngine.ProjectPoint(eyePoint, q);
        const double u = q.Elements[0];
        std::atomic_signal_fence(std::memory_order_seq_cst);
        const double v = q.Elements[1];
        for (int k = 0; k < 3; ++k)
            q.Elements[k] = ScreenCentre[k] + u * ScreenRight[k] + v * ScreenUp[k];
        q.Size = 4;
        q.Elements[3] = 1;
    }

    void SetUpScreenFrame(const TSceneView& observerView)
    {
        Screen.DrawsInEyeCoordinates();
        if (Geometry == nullptr)
            return;
        const THVector c = Transform(Geometry->ScreenCentre, observerView.Transform);
        const THVector r = Transform(Plus(Geometry->ScreenCentre, Geometry->ScreenRight), observerView.Transform);
        const THVector u = Transform(Plus(Geometry->ScreenCentre, Geometry->ScreenUp), observerView.Transform);
        for (int k = 0; k < 3; ++k) {
            ScreenCentre[k] = c.Elements[k];
            ScreenRight[k] = r.Elements[k] - c.Elements[k];
            ScreenUp[k] = u.Elements[k] - c.Elements[k];
        }
    }

    TColor CanvasColor; // none yet: unlike the canvas's own, so the first line sets it
    TPen Figure;
    TPen Screen;
    SilentCanvas Silent{2, 2};
    TPantoGraph MainEngine;
    double ScreenCentre[3] = {}, ScreenRight[3] = {}, ScreenUp[3] = {};
    const TSceneView* Main;
    const TEyeGeometry* Geometry;
    bool PictureOnScreen;
    const THVector* Points = nullptr; // the outline's, by number
    std::vector<TPointWork> Work;      // likewise
};

// The box round the outline's points, added in the order the figure first reached them.
TBounds BoundsOf(const TFigureOutline& outline)
{
    TBounds bounds;
    for (const THVector& p : outline.Points)
        bounds.Add(p);
    return bounds;
}

void DrawGeometry(TPen& pen, const TEyeGeometry& g)
{
    for (int k = 0; k < 4; ++k)
        pen.Line(g.ScreenCorners[k], g.ScreenCorners[(k + 1) % 4], clScreenEdge);
    for (int k = 0; k < 4; ++k)
        pen.Line(g.EdgeStarts[k], g.ScreenCorners[k], clViewEdge);
    pen.Line(g.Eye, g.ScreenCentre, clLineOfSight);
}

void DrawAxes(TPen& pen, double length)
{
    const THVector origin = MakeVector3D(0, 0, 0);
    pen.Line(origin, MakeVector3D(length, 0, 0), clAxisX);
    pen.Line(origin, MakeVector3D(0, length, 0), clAxisY);
    pen.Line(origin, MakeVector3D(0, 0, length), clAxisZ);
}

THVector PlacementOf(const TFigure* figure)
{
    return figure != nullptr && figure->Placement ? *figure->Placement : MakeVector3D(0, 0, 0);
}

} // namespace

int ClampedObserverDistance(long long distance)
{
    return static_cast<int>(std::clamp<long long>(distance, ObserverDistanceRange.Min,
                                                  ObserverDistanceRange.Max));
}

TEyeGeometry EyeGeometryOf(const TSceneView& view, const TSceneValues& values)
{
    const TInverseFrame frame = InverseOf(view.EyeFrame);
    // The frame scales x and y so that the screen's edges lie on x = ±z and y = ±z: at the
    // screen's distance D they are at ±D. The box of the parallel view has its sides where the
    // origin's depth puts them.
    const double D = values.ScreenToCamera;
    const bool parallel = view.Projection == viewParallel;
    const double half = parallel ? std::abs(view.OriginDepth) : D;
    const double across[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

    TEyeGeometry g{};
    g.Eye = WorldOf(frame, 0, 0, 0);
    g.ScreenCentre = WorldOf(frame, 0, 0, D);
    g.ScreenRight = Minus(WorldOf(frame, half, 0, D), g.ScreenCentre);
    g.ScreenUp = Minus(WorldOf(frame, 0, half, D), g.ScreenCentre);
    for (int k = 0; k < 4; ++k) {
        g.ScreenCorners[k] = WorldOf(frame, across[k][0] * half, across[k][1] * half, D);
        g.EdgeStarts[k] = parallel ? WorldOf(frame, across[k][0] * half, across[k][1] * half,
                                             0)
                                   : g.Eye;
    }
    return g;
}

THVector ObserverEyePosition(const TFigure* figure, const TObserverEye& observer)
{
    const double azimuth = DegToRad(observer.Azimuth), elevation = DegToRad(observer.Elevation);
    const double rho = observer.Distance;
    const THVector placed = MakeVector3D(rho * std::cos(elevation) * std::sin(azimuth),
                                         -rho * std::cos(elevation) * std::cos(azimuth),
                                         rho * std::sin(elevation));
    const THVector target = MakeVector3D(observer.Target[0], observer.Target[1], observer.Target[2]);
    return Minus(Plus(placed, target), PlacementOf(figure));
}

TSceneView ObserverViewOf(const TFigure* figure, const TObserverEye& observer, int width,
                          int height)
{
    const THMatrix V = ViewingMatrix(coordSpherical, DegToRad(observer.Azimuth),
                                     DegToRad(observer.Elevation), observer.Distance,
                                     ObserverScreen, ObserverScreen, ObserverScreen);
    // The figure is placed first, then the point looked at is moved to the origin.
    const THVector toTarget = Minus(
        PlacementOf(figure), MakeVector3D(observer.Target[0], observer.Target[1], observer.Target[2]));
    const THMatrix M = MultiplyMatrices(TranslationMatrix(toTarget), V);
    // The pantograph maps the window onto its limits, one less than the canvas's size.
    const double across = std::max(width - 1, 1), down = std::max(height - 1, 1);
    const double aspect = across / down;
    const TWorldWindow window = aspect >= 1 ? TWorldWindow{-aspect, aspect, -1, 1}
                                            : TWorldWindow{-1, 1, -1 / aspect, 1 / aspect};
    return {M, window, viewPerspective, M, V.Elements[3][2]};
}

TObserverEye ObserverStart(const TFigure* figure, const TSceneValues& values,
                           TViewProjection projection)
{
    TObserverEye start{WrappedAzimuth(static_cast<long long>(values.Azimuth) + 90),
                       ObserverStartElevation, 0};

    // Every point that is to fit, in the scene's coordinates (the figure placed).
    const THVector placement = PlacementOf(figure);
    std::vector<THVector> points;
    if (figure != nullptr) {
        const std::shared_ptr<const TFigureOutline> outline = figure->Outline();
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
    TBounds bounds;
    for (THVector& p : points)
        bounds.Add(p = Plus(p, placement));
    const THVector middle = bounds.Middle();
    for (int k = 0; k < 3; ++k)
        start.Target[k] = std::isfinite(middle.Elements[k]) ? middle.Elements[k] : 0.0;

    // The observer's frame at the point it looks at, unscaled: how far each point lies across
    // and along its line of sight.
    const THMatrix turn = ViewingMatrix(coordSpherical, DegToRad(start.Azimuth),
                                        DegToRad(start.Elevation), 0, 2, 2, 1);
    const THVector target = MakeVector3D(start.Target[0], start.Target[1], start.Target[2]);
    double distance = 0;
    for (const THVector& p : points) {
        const THVector e = Transform(Minus(p, target), turn);
        const double across = std::max(std::abs(e.Elements[0]), std::abs(e.Elements[1]));
        distance = std::max(distance, across / FitSlope - e.Elements[2]);
    }
    start.Distance = std::isfinite(distance)
                         ? ClampedObserverDistance(static_cast<long long>(
                               std::ceil(std::clamp(distance, 0.0, 1e12))))
                         : ObserverDistanceRange.Max;
    return start;
}

TObserverEye ObserverStart(int figureIndex, const TSceneValues& values, TViewProjection projection)
{
    return ObserverStart(FigureAt(figureIndex), values, projection);
}

std::string RenderObserverScene(TCanvas& canvas, int width, int height, const TFigure* figure,
                                const TSceneValues& values, TViewProjection projection,
                                const TObserverEye& observer, const TObserverOptions& options)
{
    canvas.FillRect({0, 0, width, height});
    const auto drawnOut = qScopeGuard([&canvas] { canvas.Flush(); });
    const TSceneView own = ObserverViewOf(figure, observer, width, height);

    std::string note;
    TSceneView main{};
    TEyeGeometry geometry{};
    bool hasMain = true;
    try {
        main = SceneViewOf(figure, values, projection);
        geometry = EyeGeometryOf(main, values);
    } catch (const std::exception& error) {
        hasMain = false;
        note = std::string("No main picture to show: ") + error.what() + ". The figure is shown alone.";
    }

    const THVector observerEye = ObserverEyePosition(figure, observer);
    if (SnapToZero(observer.Distance) == 0.0)
        note = "The observer's eye stands on the point it looks at: move it out with the wheel.";
    else if (hasMain &&
             Length(Minus(observerEye, geometry.Eye)) <= 1e-9 * std::max(1.0, Length(geometry.Eye)))
        note = "The observer's eye stands on the main eye: turn it or move it to see the eye and "
               "its view.";

    TObserverPainter painter(canvas, own, hasMain ? &main : nullptr, hasMain ? &geometry : nullptr,
                             options.PictureOnScreen);
    TBounds bounds;
    if (figure != nullptr) {
        const std::shared_ptr<const TFigureOutline> outline = figure->Outline();
        painter.Paint(*outline);
        bounds = BoundsOf(*outline);
    }

    TPen& pen = painter.GeometryPen();
    DrawAxes(pen, bounds.Empty() ? 1.0 : AxisShare * bounds.HalfDiagonal());
    if (hasMain) {
        DrawGeometry(pen, geometry);
        pen.Marker(geometry.Eye, clEyeMarker);
    }
    return note;
}

std::string RenderObserverScene(TCanvas& canvas, int width, int height, int figureIndex,
                                const TSceneValues& values, TViewProjection projection,
                                const TObserverEye& observer, const TObserverOptions& options)
{
    return RenderObserverScene(canvas, width, height, FigureAt(figureIndex), values, projection,
                               observer, options);
}

} // namespace vexilo
