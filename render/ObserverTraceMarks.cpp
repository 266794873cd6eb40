#include "ObserverTraceMarks.h"

#include "ObserverPen.h"
#include "SilentCanvas.h"
#include "TraceStage.h"
#include "VectorArithmetic.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vexilo {

namespace {

// The sides of the main view's pyramid (or box) as pairs of its corners, numbered as
// TEyeGeometry numbers them: right-top, left-top, left-bottom, right-bottom.
struct TSide {
    std::uint8_t Code;
    int Corners[2];
};
constexpr TSide Sides[] = {{8, {1, 2}}, {4, {0, 3}}, {2, {2, 3}}, {1, {0, 1}}};

// The outline has no segment from the corner where a pantograph's pen starts, so a figure that
// draws before it first jumps has its segments one place earlier there than in the redraw.
std::optional<TColor> FigureColourOf(const TFigureOutline& outline, const TSegmentTrace& trace)
{
    for (const int place : {trace.Segment - 1, trace.Segment - 2}) {
        if (place < 0 || static_cast<std::size_t>(place) >= outline.Segments.size())
            continue;
        const TOutlineSegment& s = outline.Segments[static_cast<std::size_t>(place)];
        if (SamePoint(outline.Points[static_cast<std::size_t>(s.From)], trace.WorldFrom) &&
            SamePoint(outline.Points[static_cast<std::size_t>(s.To)], trace.WorldTo))
            return s.Color;
    }
    return std::nullopt;
}

// Passes every line on with a second one a pixel across it (below a line that runs more across
// than up, right of one that runs more up, on the side away from the canvas's edge), so that it
// comes out two pixels wide whatever the pen's projection makes of the view.
class TBoldCanvas final : public TCanvas {
public:
    explicit TBoldCanvas(TCanvas& inner) : Inner(inner), Clip(inner.ClipRect()) {}

    TRect ClipRect() const override { return Clip; }
    void SetPenColor(TColor color) override { Inner.SetPenColor(color); }
    TColor PenColor() const override { return Inner.PenColor(); }
    void FillRect(const TRect& rect) override { Inner.FillRect(rect); }
    void DrawLine(int x0, int y0, int x1, int y1) override
    {
        Inner.DrawLine(x0, y0, x1, y1);
        if (std::abs(x1 - x0) >= std::abs(y1 - y0)) {
            const int down = std::max(y0, y1) + 1 < Clip.Bottom ? 1 : -1;
            Inner.DrawLine(x0, y0 + down, x1, y1 + down);
        } else {
            const int right = std::max(x0, x1) + 1 < Clip.Right ? 1 : -1;
            Inner.DrawLine(x0 + right, y0, x1 + right, y1);
        }
    }

private:
    TCanvas& Inner;
    TRect Clip;
};

// The pens of the marks: a thin one, and a bold one that draws on the bold canvas. They share
// the canvas's pen colour, which the bold canvas passes on.
class TTracePens {
public:
    TTracePens(TCanvas& canvas, const TSceneView& view)
        : CanvasColor(canvas.PenColor() + 1), Wide(canvas), Thin(canvas, view, CanvasColor),
          Bold(Wide, view, CanvasColor)
    {
    }

    void Line(const THVector& from, const THVector& to, TColor color) { Thin.Line(from, to, color); }
    void BoldLine(const THVector& from, const THVector& to, TColor color)
    {
        Bold.Line(from, to, color);
    }
    void Marker(const THVector& p, TColor color) { Thin.Marker(p, color); }
    void BoldMarker(const THVector& p, TColor color) { Bold.Marker(p, color); }

private:
    TColor CanvasColor; // none yet: unlike the canvas's own, so the first line sets it
    TBoldCanvas Wide;
    TObserverPen Thin, Bold;
};

// The main picture whose numbers the trace holds, laid onto the main eye's screen: a pantograph
// set up as the main redraw's takes a point's projection in the window's units, or a pixel's
// centre, back across the screen. The projection fills the window with the view: -1 to 1 from
// the screen's centre to its edges is the window's centre to its edges.
class TMainPicture {
public:
    TMainPicture(const TMainEye& main, const TObserverTrace& trace)
        : Canvas(std::max(trace.PictureWidth, 2), std::max(trace.PictureHeight, 2)),
          Engine(Canvas), Geometry(main.Geometry)
    {
        SetUpPantograph(Engine, main.View);
    }

    THVector OfProjection(double U, double V) const
    {
        const double u = (U - Engine.CentreX) / Engine.HalfWidth;
        const double v = (V - Engine.CentreY) / Engine.HalfHeight;
        return Plus(Plus(Geometry.ScreenCentre, Times(u, Geometry.ScreenRight)),
                    Times(v, Geometry.ScreenUp));
    }

    // Rows counted downward, as the canvas receives them.
    THVector OfPixel(std::int32_t X, std::int32_t row) const
    {
        const TPantoGraph& p = Engine;
        return OfProjection(p.WindowXMin + (X - p.ViewportLeft) / p.ScaleX,
                            p.WindowYMin + (p.BottomLimit - row - p.ViewportBottom) / p.ScaleY);
    }

private:
    TSilentCanvas Canvas;
    TPantoGraph Engine;
    const TEyeGeometry& Geometry;
};

// What clipping has kept of the segment by some round: the shares of its ends along it, and of
// the points where it cut.
struct TKeptPart {
    double From = 0, To = 1;
    std::vector<double> Cuts;
};

TKeptPart KeptPart(const TSegmentTrace& t, int roundsDone)
{
    TKeptPart kept;
    for (int r = 0; r < roundsDone; ++r) {
        const TClipRound& round = t.Rounds[static_cast<std::size_t>(r)];
        const double share = ShareAlong(round.Point, t.EyeFrom, t.EyeTo, round.MovedStart ? 0 : 1);
        (round.MovedStart ? kept.From : kept.To) = share;
        kept.Cuts.push_back(share);
    }
    return kept;
}

// A side of the view is marked by the screen's edge on that side, where the side's plane meets
// the screen.
void MarkSidesBeyond(TTracePens& pens, const TEyeGeometry& g, std::uint8_t codes)
{
    for (const TSide& side : Sides)
        if ((codes & side.Code) != 0)
            pens.BoldLine(g.ScreenCorners[side.Corners[0]], g.ScreenCorners[side.Corners[1]],
                          clTraceMark);
}

// Each ray runs through its kept end and its screen point, as far as the farther of them; a
// kept end that the picture cannot place ends its ray on the screen. Returns the screen points.
std::array<THVector, 2> DrawRays(TTracePens& pens, const TMainEye& main,
                                 const TMainPicture& picture, const TDrawnLine& line,
                                 const std::optional<THVector>& keptA,
                                 const std::optional<THVector>& keptB)
{
    const TEyeGeometry& g = main.Geometry;
    const bool parallel = main.View.Projection == viewParallel;
    const THVector sight = Minus(g.ScreenCentre, g.Eye);
    const std::array<THVector, 2> onScreen{picture.OfProjection(line.U0, line.V0),
                                           picture.OfProjection(line.U1, line.V1)};
    const std::optional<THVector>* kept[2] = {&keptA, &keptB};
    for (std::size_t k = 0; k < 2; ++k) {
        const THVector start = parallel ? Minus(onScreen[k], sight) : g.Eye;
        pens.Line(start, onScreen[k], clTraceMark);
        if (*kept[k])
            pens.Line(start, **kept[k], clTraceMark);
    }
    return onScreen;
}

// The segment's points in the world, where the observer's pens take them.
TSegmentPlaces WorldPlaces(const TSegmentTrace& t)
{
    return {[&t](double share) -> std::optional<THVector> {
                return Between(t.WorldFrom, t.WorldTo, share);
            },
            [&t](double from, double to) -> std::optional<std::array<THVector, 2>> {
                return std::array<THVector, 2>{Between(t.WorldFrom, t.WorldTo, from),
                                               Between(t.WorldFrom, t.WorldTo, to)};
            }};
}

} // namespace

void DrawTraceMarks(TCanvas& canvas, const TSceneView& observerView, const TMainEye& main,
                    const TFigureOutline& outline, const TObserverTrace& trace)
{
    if (trace.Segment != nullptr)
        DrawTraceMarks(canvas, observerView, main, outline, trace, WorldPlaces(*trace.Segment));
}

void DrawTraceMarks(TCanvas& canvas, const TSceneView& penView, const TMainEye& main,
                    const TFigureOutline& outline, const TObserverTrace& trace,
                    const TSegmentPlaces& places)
{
    if (trace.Segment == nullptr)
        return;
    const TSegmentTrace& t = *trace.Segment;
    if (t.WorldFrom.Size != 4 || t.WorldTo.Size != 4 || t.EyeFrom.Size != 4 || t.EyeTo.Size != 4)
        return;
    const std::optional<TColor> figureColour = FigureColourOf(outline, t);
    if (!figureColour)
        return;
    const int last = TraceStageCount(t) - 1;
    const int index = std::clamp(trace.Stage, 0, last);
    const TTraceStage stage = TraceStageAt(t, index);
    const bool onScreen = stage.Kind == TTraceStage::Screen || stage.Kind == TTraceStage::Pixels;
    const int roundsDone = stage.Kind == TTraceStage::ClipRound ? stage.Round + 1
                           : onScreen                           ? static_cast<int>(t.Rounds.size())
                                                                : 0;
    TTracePens pens(canvas, penView);
    const auto boldPiece = [&](double from, double to, TColor color) {
        if (const auto piece = places.Piece(from, to))
            pens.BoldLine((*piece)[0], (*piece)[1], color);
    };

    const TKeptPart kept = KeptPart(t, roundsDone);
    const std::optional<THVector> keptA = places.Point(kept.From);
    const std::optional<THVector> keptB = places.Point(kept.To);
    const bool dropped = !t.Drawn() && index == last;
    if (kept.From > 0)
        boldPiece(0, kept.From, clTraceCutAway);
    boldPiece(kept.From, kept.To, dropped ? clTraceCutAway : *figureColour);
    if (kept.To < 1)
        boldPiece(kept.To, 1, clTraceCutAway);
    // The codes are taken in the pyramid's frame: from there on the sides are marked.
    if (stage.Kind != TTraceStage::World && stage.Kind != TTraceStage::Eye)
        MarkSidesBeyond(pens, main.Geometry, static_cast<std::uint8_t>(t.CodeFrom | t.CodeTo));
    std::vector<double> markedShares{0, 1};
    markedShares.insert(markedShares.end(), kept.Cuts.begin(), kept.Cuts.end());
    std::vector<THVector> marked;
    for (const double share : markedShares)
        if (const std::optional<THVector> p = places.Point(share))
            marked.push_back(*p);
    const TMainPicture picture(main, trace);
    if (t.Line && onScreen) {
        const std::array<THVector, 2> screenPoints =
            DrawRays(pens, main, picture, *t.Line, keptA, keptB);
        marked.insert(marked.end(), screenPoints.begin(), screenPoints.end());
    }

    // The markers last, over every line.
    for (const THVector& p : marked)
        pens.Marker(p, clTraceMark);
    if (t.Line && stage.Kind == TTraceStage::Pixels) {
        pens.BoldMarker(picture.OfPixel(t.Line->X0, t.Line->Y0), clTracePixel);
        pens.BoldMarker(picture.OfPixel(t.Line->X1, t.Line->Y1), clTracePixel);
    }
}

} // namespace vexilo
