#include "ObserverPainter.h"

#include "VectorArithmetic.h"

#include <exception>

namespace vexilo {

namespace {

// A clipped end closer than this to an end of its segment (as a share of it) is that end.
constexpr double SameEnd = 1e-9;

} // namespace

TObserverPainter::TObserverPainter(TCanvas& canvas, const TSceneView& observerView,
                                   const TMainEye* main, bool pictureOnScreen)
    : CanvasColor(canvas.PenColor() + 1), Figure(canvas, observerView, CanvasColor),
      Screen(canvas, observerView, CanvasColor), MainEngine(Silent), HasMain(main != nullptr),
      PictureOnScreen(pictureOnScreen && main != nullptr)
{
    // The main view's transform and projection, so that each point is carried exactly as
    // the main picture carries it; the window -1 to 1 turns an eye point into its place
    // across the picture.
    MainEngine.SetWorldWindow(-1, 1, -1, 1);
    if (main != nullptr)
        MainEngine.LoadTransform(main->View.Transform);
    MainEngine.SelectProjection(main != nullptr && main->View.Projection == viewParallel
                                    ? projOrthoXY
                                    : projPerspective);
    Screen.DrawsInEyeCoordinates();
    if (main != nullptr)
        SetUpScreenFrame(observerView, main->Geometry);
}

void TObserverPainter::Outline(const TFigureOutline& outline)
{
    Work.assign(outline.Points.size(), {});
    for (const TOutlineSegment& segment : outline.Segments) {
        const auto from = static_cast<std::size_t>(segment.From);
        const auto to = static_cast<std::size_t>(segment.To);
        Segment(outline.Points[from], Work[from], outline.Points[to], Work[to], segment.Color);
    }
    if (outline.Error)
        std::rethrow_exception(outline.Error);
}

void TObserverPainter::Axes(double length)
{
    const THVector origin = MakeVector3D(0, 0, 0);
    Figure.Line(origin, MakeVector3D(length, 0, 0), clAxisX);
    Figure.Line(origin, MakeVector3D(0, length, 0), clAxisY);
    Figure.Line(origin, MakeVector3D(0, 0, length), clAxisZ);
}

void TObserverPainter::MainEye(const TEyeGeometry& g)
{
    for (int k = 0; k < 4; ++k)
        Figure.Line(g.ScreenCorners[k], g.ScreenCorners[(k + 1) % 4], clScreenEdge);
    for (int k = 0; k < 4; ++k)
        Figure.Line(g.EdgeStarts[k], g.ScreenCorners[k], clViewEdge);
    Figure.Line(g.Eye, g.ScreenCentre, clLineOfSight);
    Figure.Marker(g.Eye, clEyeMarker);
}

void TObserverPainter::Segment(const THVector& from, TPointWork& fromWork, const THVector& to,
                               TPointWork& toWork, TColor color)
{
    if (!HasMain) {
        Figure.Line(from, fromWork.Seen, to, toWork.Seen, color);
        return;
    }
    SeenByTheMainEye(fromWork, from);
    SeenByTheMainEye(toWork, to);
    if (!fromWork.InView || !toWork.InView) {
        ClippedSegment(from, fromWork, to, toWork, color);
        return;
    }
    Figure.Line(from, fromWork.Seen, to, toWork.Seen, color);
    if (PictureOnScreen)
        Screen.Line(OnScreen(fromWork), fromWork.OnScreen, OnScreen(toWork), toWork.OnScreen, color);
}

// The ends of the cut lie between the figure's points: nothing of them comes back to keep.
void TObserverPainter::ClippedSegment(const THVector& from, TPointWork& fromWork,
                                      const THVector& to, TPointWork& toWork, TColor color)
{
    THVector A = fromWork.Eye, B = toWork.Eye;
    bool visible = true;
    MainEngine.ClipSegment(A, B, visible);
    if (!visible) {
        Figure.Line(from, fromWork.Seen, to, toWork.Seen, clClippedAway);
        return;
    }
    const double start = ShareAlong(A, fromWork.Eye, toWork.Eye, 0.0);
    const double end = ShareAlong(B, fromWork.Eye, toWork.Eye, 1.0);
    const THVector keptFrom = start > SameEnd ? Between(from, to, start) : from;
    const THVector keptTo = end < 1.0 - SameEnd ? Between(from, to, end) : to;
    if (start > SameEnd)
        Figure.Line(from, keptFrom, clClippedAway);
    Figure.Line(keptFrom, keptTo, color);
    if (end < 1.0 - SameEnd)
        Figure.Line(keptTo, to, clClippedAway);
    if (PictureOnScreen)
        Screen.Line(PlaceOnScreen(A), PlaceOnScreen(B), color);
}

void TObserverPainter::SeenByTheMainEye(TPointWork& work, const THVector& p) const
{
    if (work.EyeKnown)
        return;
    MainEngine.TransformPoint(p, work.Eye);
    work.InView = MainEngine.RegionCode(work.Eye) == 0;
    work.EyeKnown = true;
}

// The screen's pen draws without a transform: a kept place is the place itself.
THVector TObserverPainter::OnScreen(const TPointWork& work) const
{
    return work.OnScreen.Holds() ? work.OnScreen.Point : PlaceOnScreen(work.Eye);
}

// The picture point (u, v) of an eye point, -1 to 1 across the picture, laid onto the screen:
// its centre plus u times its half width to the right and v times its half height upward.
THVector TObserverPainter::PlaceOnScreen(const THVector& eyePoint) const
{
    THVector q;
    MainEngine.ProjectPoint(eyePoint, q);
    return Plus(Plus(ScreenCentre, Times(q.Elements[0], ScreenRight)),
                Times(q.Elements[1], ScreenUp));
}

void TObserverPainter::SetUpScreenFrame(const TSceneView& observerView, const TEyeGeometry& g)
{
    ScreenCentre = Transform(g.ScreenCentre, observerView.Transform);
    ScreenRight = Minus(Transform(Plus(g.ScreenCentre, g.ScreenRight), observerView.Transform),
                        ScreenCentre);
    ScreenUp = Minus(Transform(Plus(g.ScreenCentre, g.ScreenUp), observerView.Transform),
                     ScreenCentre);
}

} // namespace vexilo
