#include "DividedScene.h"

#include "FloatFormat.h"
#include "ObserverLabels.h"
#include "ObserverPainter.h"
#include "ObserverPen.h"
#include "SilentCanvas.h"
#include "VectorArithmetic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace vexilo {

namespace {

constexpr TColor clCaption = clLineOfSight;
// Below this many pixels on the shorter side the words would cover what they name.
constexpr int LeastSideForWords = 250;
// How near the eye the traced segment is followed, as a share of the box's front depth: what
// lies nearer goes off towards infinity once divided.
constexpr double TraceReach = 0.5;

// A segment of the figure as the main view keeps it, in the pyramid's frame.
struct TSeenPart {
    THVector From, To;
    TColor Color;
};

struct TSeen {
    std::vector<TSeenPart> Parts;
    double Nearest = std::numeric_limits<double>::infinity();
    double Farthest = -std::numeric_limits<double>::infinity();
};

// The parts of the outline that the main view keeps, cut by the engine's own clipping of the
// points that the main picture uses; their ends go to the pyramid's frame by their shares along
// the segment, which the parallel view's flattening keeps too.
TSeen SeenParts(const TFigureOutline& outline, const TSceneView& main)
{
    TSilentCanvas silent(2, 2);
    TPantoGraph engine(silent);
    engine.SetWorldWindow(-1, 1, -1, 1);
    engine.LoadTransform(main.Transform);
    engine.SelectProjection(main.Projection == viewParallel ? projOrthoXY : projPerspective);
    struct TPointWork {
        bool Known = false;
        THVector Clipped{}; // as the main view's clipping takes it
        THVector Frame{};   // in the pyramid's frame
        bool Inside = false;
    };
    std::vector<TPointWork> work(outline.Points.size());
    const auto worked = [&](std::int32_t k) -> const TPointWork& {
        TPointWork& w = work[static_cast<std::size_t>(k)];
        if (!w.Known) {
            const THVector& p = outline.Points[static_cast<std::size_t>(k)];
            engine.TransformPoint(p, w.Clipped);
            w.Frame = main.Projection == viewParallel ? Transform(p, main.EyeFrame) : w.Clipped;
            w.Inside = engine.RegionCode(w.Clipped) == 0;
            w.Known = true;
        }
        return w;
    };

    TSeen seen;
    for (const TOutlineSegment& segment : outline.Segments) {
        const TPointWork& a = worked(segment.From);
        const TPointWork& b = worked(segment.To);
        TSeenPart part{a.Frame, b.Frame, segment.Color};
        if (!a.Inside || !b.Inside) {
            THVector A = a.Clipped, B = b.Clipped;
            bool visible = true;
            engine.ClipSegment(A, B, visible);
            if (!visible)
                continue;
            part.From = Between(a.Frame, b.Frame, ShareAlong(A, a.Clipped, b.Clipped, 0.0));
            part.To = Between(a.Frame, b.Frame, ShareAlong(B, a.Clipped, b.Clipped, 1.0));
        }
        for (const THVector* end : {&part.From, &part.To}) {
            seen.Nearest = std::min(seen.Nearest, end->Elements[2]);
            seen.Farthest = std::max(seen.Farthest, end->Elements[2]);
        }
        seen.Parts.push_back(part);
    }
    return seen;
}

// The piece of the segment that lies at depth zMin or beyond; none where nothing does.
std::optional<std::array<THVector, 2>> FromDepth(const THVector& a, const THVector& b, double zMin)
{
    const double za = a.Elements[2], zb = b.Elements[2];
    if (za < zMin && zb < zMin)
        return std::nullopt;
    if (za >= zMin && zb >= zMin)
        return std::array<THVector, 2>{a, b};
    const THVector cut = Between(a, b, (zMin - za) / (zb - za));
    return za < zMin ? std::array<THVector, 2>{cut, b} : std::array<THVector, 2>{a, cut};
}

// The view's frame is the world of its camera: across, along the depth and up.
THVector Placed(const TDivision& d, const THVector& p)
{
    const THVector q = Divided(d, p);
    return MakeVector3D(DividedBoxHalf * q.Elements[0], DividedBoxHalf * q.Elements[2],
                        DividedBoxHalf * q.Elements[1]);
}

THVector FrameAt(double x, double y, double z) { return MakeVector3D(x, y, z); }

// The box's corners at its front and back depths, numbered as TEyeGeometry numbers a screen's:
// right-top, left-top, left-bottom, right-bottom.
std::array<THVector, 4> FaceCorners(const TDivision& d, double z)
{
    const double h = HalfSideAt(d, z);
    return {Placed(d, FrameAt(h, h, z)), Placed(d, FrameAt(-h, h, z)),
            Placed(d, FrameAt(-h, -h, z)), Placed(d, FrameAt(h, -h, z))};
}

// The eye has a place while the pyramid is not yet a box.
bool EyeHasPlace(const TDivision& d) { return d.Projection == viewPerspective && d.Share < 1; }

// The main eye as the trace's marks take it in this view: the box's front face is the screen's
// square, and the rays come from the eye's place, or, once it has none, run along the depth.
TMainEye MarksFrame(const TSceneView& main, const TDivision& d)
{
    TMainEye frame{main, {}};
    TEyeGeometry& g = frame.Geometry;
    const std::array<THVector, 4> corners = FaceCorners(d, d.Near);
    const double h = HalfSideAt(d, d.Near);
    g.ScreenCentre = Placed(d, FrameAt(0, 0, d.Near));
    g.ScreenRight = Minus(Placed(d, FrameAt(h, 0, d.Near)), g.ScreenCentre);
    g.ScreenUp = Minus(Placed(d, FrameAt(0, h, d.Near)), g.ScreenCentre);
    std::copy(corners.begin(), corners.end(), g.ScreenCorners);
    if (EyeHasPlace(d)) {
        g.Eye = Placed(d, FrameAt(0, 0, 0));
        std::fill(std::begin(g.EdgeStarts), std::end(g.EdgeStarts), g.Eye);
    } else {
        const THVector along = MakeVector3D(0, DividedBoxHalf, 0);
        g.Eye = Minus(g.ScreenCentre, along);
        for (int k = 0; k < 4; ++k)
            g.EdgeStarts[k] = Minus(g.ScreenCorners[k], along);
        frame.View.Projection = viewParallel;
    }
    return frame;
}

// The traced segment's ends in the pyramid's frame: the trace's own eye points, but for the
// parallel view, whose matrix flattens the depth, its world ends carried by the eye's frame.
std::array<THVector, 2> TraceEnds(const TSegmentTrace& t, const TSceneView& main)
{
    if (main.Projection == viewParallel)
        return {Transform(t.WorldFrom, main.EyeFrame), Transform(t.WorldTo, main.EyeFrame)};
    return {t.EyeFrom, t.EyeTo};
}

// The traced segment's points in this view, followed no nearer the eye than it can be drawn.
// The ends and the division must outlast the places.
TSegmentPlaces TracePlaces(const std::array<THVector, 2>& ends, const TDivision& d)
{
    const double reach = d.Projection == viewParallel ? -std::numeric_limits<double>::infinity()
                                                      : TraceReach * d.Near;
    return {[&ends, &d, reach](double share) -> std::optional<THVector> {
                const THVector p = Between(ends[0], ends[1], share);
                if (p.Elements[2] < reach)
                    return std::nullopt;
                return Placed(d, p);
            },
            [&ends, &d, reach](double from,
                               double to) -> std::optional<std::array<THVector, 2>> {
                const auto piece =
                    FromDepth(Between(ends[0], ends[1], from), Between(ends[0], ends[1], to), reach);
                if (!piece)
                    return std::nullopt;
                return std::array<THVector, 2>{Placed(d, (*piece)[0]), Placed(d, (*piece)[1])};
            }};
}

// A depth as short as it reads: 11, 9.3.
std::string Number(double value)
{
    const double whole = std::round(value);
    return std::abs(value - whole) < 0.05 && std::abs(whole) < 1e9
               ? std::to_string(static_cast<long long>(whole))
               : FormatFixed(value, 1);
}

// The words of the picture: lines of text at its top left, and names, each centred on the thing
// it names, moved inside the picture, and left out where it would meet a word placed before.
class TWords {
public:
    TWords(const TCanvas& canvas, int width, int height)
        : Canvas(canvas), Width(width), Height(height), Size(LabelPixelSize(width, height)),
          Margin(std::max(3, Size / 3))
    {
    }

    // Wrapped to the picture's width, each line below the one before.
    void Lines(const std::string& text, TColor color)
    {
        std::string line;
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = std::min(text.find(' ', at), text.size());
            const std::string word = text.substr(at, end - at);
            const std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && Canvas.TextExtent(longer, Size).Advance > Width - 2 * Margin) {
                Line(line, color);
                line = word;
            } else {
                line = longer;
            }
            at = end + 1;
        }
        if (!line.empty())
            Line(line, color);
    }

    // Beyond the point, away from the one given, a gap away from it.
    void Name(const std::optional<TObserverPen::TLanding>& at,
              const std::optional<TObserverPen::TLanding>& awayFrom, std::string text,
              TColor color)
    {
        if (!at || !at->InView)
            return;
        const TTextExtent extent = Canvas.TextExtent(text, Size);
        double ux = 0, uy = 0;
        if (awayFrom) {
            ux = static_cast<double>(at->X - awayFrom->X);
            uy = static_cast<double>(at->Row - awayFrom->Row);
            const double length = std::hypot(ux, uy);
            ux = length > 0 ? ux / length : 0;
            uy = length > 0 ? uy / length : 0;
        }
        const double halfWide = (extent.Box.Right - extent.Box.Left) / 2.0;
        const double halfHigh = (extent.Box.Bottom - extent.Box.Top) / 2.0;
        const double reach = Margin + halfWide * std::abs(ux) + halfHigh * std::abs(uy);
        const double cx = static_cast<double>(at->X) + ux * reach;
        const double cy = static_cast<double>(at->Row) + uy * reach;
        const int left = static_cast<int>(std::lround(cx - halfWide));
        const int top = static_cast<int>(std::lround(cy - halfHigh));
        TRect box{left, top, left + extent.Box.Right - extent.Box.Left,
                  top + extent.Box.Bottom - extent.Box.Top};
        const int dx = box.Left < 0 ? -box.Left : box.Right > Width ? Width - box.Right : 0;
        const int dy = box.Top < Top ? Top - box.Top : box.Bottom > Height ? Height - box.Bottom : 0;
        box = {box.Left + dx, box.Top + dy, box.Right + dx, box.Bottom + dy};
        const auto meets = [&box](const TObserverLabel& other) {
            return box.Left < other.Box.Right && other.Box.Left < box.Right &&
                   box.Top < other.Box.Bottom && other.Box.Top < box.Bottom;
        };
        if (std::any_of(Placed.begin(), Placed.end(), meets))
            return;
        const int start = box.Left - extent.Box.Left;
        Placed.push_back({std::move(text), color, start, box.Top - extent.Box.Top, anchorStart,
                          Size, box});
    }

    std::vector<TObserverLabel> Placed;

private:
    void Line(std::string text, TColor color)
    {
        const TTextExtent extent = Canvas.TextExtent(text, Size);
        const int baseline = Top - extent.Box.Top;
        TObserverLabel word{std::move(text), color, Margin, baseline, anchorStart, Size, {}};
        word.Box = {Margin + extent.Box.Left, baseline + extent.Box.Top, Margin + extent.Box.Right,
                    baseline + extent.Box.Bottom};
        Top = word.Box.Bottom + 1;
        Placed.push_back(std::move(word));
    }

    const TCanvas& Canvas;
    int Width, Height, Size, Margin;
    int Top = Margin; // below the lines written so far
};

// What the words say the picture shows, in order.
std::vector<std::string> Captions(const TDivision& d, const TSceneValues& values, double nearest,
                                  const TSegmentTrace* trace, bool viewMade)
{
    std::vector<std::string> lines;
    if (!viewMade)
        return lines;
    const int percent = static_cast<int>(std::lround(100 * d.Share));
    if (d.Projection == viewParallel) {
        const std::string z0 = Number(d.OriginDepth);
        lines.push_back("Parallel projection: the box is the one it keeps, |x| and |y| up to " +
                        z0 + ", the origin's depth, at every depth");
        lines.push_back(d.Share == 1 ? "After the division by " + z0 + ": x/" + z0 + " and y/" +
                                           z0 + " from -1 to +1"
                        : d.Share == 0
                            ? "Before the division by " + z0
                            : "Stretching the depth: " + std::to_string(percent) + "% of the way");
        lines.push_back("Depth along z, from " + Number(d.Near) + " (front) to " + Number(d.Far) +
                        " (back)");
    } else {
        lines.push_back(d.Share == 1   ? "After the division: x/z across, y/z up, depth -1/z"
                        : d.Share == 0 ? "The pyramid's frame: x, y scaled by 2D/W = " +
                                             Number(2.0 * values.ScreenToCamera /
                                                    values.ScreenWidthHeight) +
                                             "; sides x = +-z, y = +-z"
                                       : "Dividing by z: " + std::to_string(percent) +
                                             "% of the way");
        lines.push_back(d.Share == 1 ? "Depth -1/z, stretched to -1 at z = " + Number(d.Near) +
                                           " (front) and +1 at z = " + Number(d.Far) + " (back)"
                                     : "The box spans z = " + Number(d.Near) + " (front) to " +
                                           Number(d.Far) + " (back)");
        if (nearest < d.Near)
            lines.push_back("What lies nearer the eye than z = " + Number(d.Near) +
                            " is left out: the division sends the eye to infinity");
        if (trace != nullptr)
            for (const auto& [end, name] : {std::pair{&trace->EyeFrom, "start"},
                                            std::pair{&trace->EyeTo, "end"}})
                if (end->Size == 4 && !(end->Elements[2] > 0))
                    lines.push_back(std::string("The traced segment's ") + name +
                                    " lies behind the eye: after the division it has no place");
    }
    return lines;
}

} // namespace

TObserverEye DividedCameraStart() { return {330, 25, 50}; }

std::string RenderDividedScene(TCanvas& canvas, int width, int height, const TFigure* figure,
                               TOutlineMemo& outlines, const TSceneValues& values,
                               TViewProjection projection, const TObserverEye& camera,
                               const TDividedOptions& options)
{
    canvas.FillRect({0, 0, width, height});
    std::string note;
    std::optional<TSceneView> main;
    try {
        main = SceneViewOf(figure, values, projection);
    } catch (const std::exception& error) {
        note = std::string("No view to divide: ") + error.what() + ". The box is shown empty.";
    }
    std::shared_ptr<const TFigureOutline> outline;
    TSeen seen;
    if (figure != nullptr) {
        outline = outlines.Of(*figure);
        if (main)
            seen = SeenParts(*outline, *main);
    }
    const TDivision d = DivisionOf(main ? main->Projection : projection,
                                   main ? main->OriginDepth : 1.0, seen.Nearest, seen.Farthest,
                                   options.Share);

    const TSceneView own = ObserverViewOf(nullptr, camera, width, height);
    TColor canvasColor = canvas.PenColor() + 1; // none yet: the first line sets it
    TObserverPen pen(canvas, own, canvasColor);
    const std::array<THVector, 4> front = FaceCorners(d, d.Near), back = FaceCorners(d, d.Far);
    for (std::size_t k = 0; k < 4; ++k) {
        pen.Line(back[k], back[(k + 1) % 4], clViewEdge);
        pen.Line(front[k], back[k], clViewEdge);
    }
    for (std::size_t k = 0; k < 4; ++k)
        pen.Line(front[k], front[(k + 1) % 4], clScreenEdge);
    const THVector eye = Placed(d, FrameAt(0, 0, 0));
    if (EyeHasPlace(d))
        for (const THVector& corner : front)
            pen.Line(eye, corner, clViewEdge);

    for (const TSeenPart& part : seen.Parts) {
        const auto kept = d.Projection == viewParallel
                              ? std::optional(std::array<THVector, 2>{part.From, part.To})
                              : FromDepth(part.From, part.To, d.Near);
        if (kept)
            pen.Line(Placed(d, (*kept)[0]), Placed(d, (*kept)[1]), part.Color);
    }
    if (EyeHasPlace(d))
        pen.Marker(eye, clEyeMarker);

    const TSegmentTrace* trace = options.Trace.Segment;
    if (main && outline && trace != nullptr) {
        const std::array<THVector, 2> ends = TraceEnds(*trace, *main);
        const TSegmentPlaces places = TracePlaces(ends, d);
        DrawTraceMarks(canvas, own, MarksFrame(*main, d), *outline, options.Trace, places);
    }

    if (options.Labels && std::min(width, height) >= LeastSideForWords &&
        canvas.TextExtent("x", LabelPixelSize(width, height)).Advance > 0) {
        TWords words(canvas, width, height);
        for (const std::string& line : Captions(d, values, seen.Nearest, trace, main.has_value()))
            words.Lines(line, clCaption);
        // Each side's name beyond the front face's edge on that side, the face's own beyond a
        // corner.
        const double n = d.Near, h = HalfSideAt(d, n);
        const std::string across = d.Projection == viewParallel ? "x/" + Number(d.OriginDepth)
                                                                : std::string("x/z");
        const std::string up = d.Projection == viewParallel ? "y/" + Number(d.OriginDepth)
                                                            : std::string("y/z");
        const auto landing = [&](double x, double y, double z) {
            return pen.Landing(Placed(d, FrameAt(x, y, z)));
        };
        const auto centre = landing(0, 0, n);
        words.Name(landing(-h, 0, n), centre, across + " = -1", clViewEdge);
        words.Name(landing(h, 0, n), centre, across + " = +1", clViewEdge);
        words.Name(landing(0, -h, n), centre, up + " = -1", clViewEdge);
        words.Name(landing(0, h, n), centre, up + " = +1", clViewEdge);
        words.Name(landing(h, -h, n), centre, "screen's square", clScreenEdge);
        if (EyeHasPlace(d))
            words.Name(pen.Landing(eye), centre, "eye", clEyeMarker);
        DrawLabels(canvas, words.Placed);
    }
    if (outline && outline->Error)
        std::rethrow_exception(outline->Error);
    return note;
}

std::string RenderDividedScene(TCanvas& canvas, int width, int height, int figureIndex,
                               const TSceneValues& values, TViewProjection projection,
                               const TObserverEye& camera, const TDividedOptions& options)
{
    TOutlineMemo outlines;
    return RenderDividedScene(canvas, width, height, FigureAt(figureIndex), outlines, values,
                              projection, camera, options);
}

} // namespace vexilo
