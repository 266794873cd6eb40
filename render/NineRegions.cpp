#include "NineRegions.h"

#include "FloatFormat.h"
#include "GraphicsPrimitivesLibrary.h"
#include "ObserverPainter.h"
#include "ObserverTraceMarks.h"
#include "TraceStage.h"
#include "VectorArithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vexilo {

namespace {

constexpr TColor clRegionLine = 0xC0C0C0;
constexpr TColor clCode = 0x808080;
constexpr double LeastReach = 2;  // the plane shown, in halves of the square's side
constexpr double MostReach = 3;
constexpr std::int32_t MarkHalf = 3; // pixels

using TPlanePoint = std::array<double, 2>;

// The plane of the division on the canvas, drawn through a pantograph of its own so that a line
// that leaves the picture is clipped by the engine's own window.
class TPlane {
public:
    TPlane(TCanvas& canvas, double reach)
        : Canvas(canvas), Engine(canvas), Reach(reach), Width(canvas.ClipRect().Right),
          Height(canvas.ClipRect().Bottom)
    {
        Engine.SetViewport(0, 1, 0, 1);
        Engine.SetWorldWindow(-reach, reach, -reach, reach);
        Engine.EnableClipping(true);
    }

    void Line(TPlanePoint a, TPlanePoint b, TColor color)
    {
        Engine.SetPenColor(color);
        Engine.JumpTo(MakeVector2D(a[0], a[1]));
        Engine.DrawTo(MakeVector2D(b[0], b[1]));
    }

    // The pixel of a point, rows counted downward, kept on the picture.
    std::array<std::int32_t, 2> Pixel(TPlanePoint p) const
    {
        const double r = Reach;
        std::int32_t X, Y;
        Engine.WorldToPixel(MakeVector2D(std::clamp(p[0], -r, r), std::clamp(p[1], -r, r)), X, Y);
        return {X, Engine.BottomLimit - Y};
    }

    void Marker(TPlanePoint p, TColor color)
    {
        const auto [x, row] = Pixel(p);
        Canvas.SetPenColor(color);
        const std::int32_t s = MarkHalf;
        Canvas.DrawLine(x - s, row - s, x + s, row - s);
        Canvas.DrawLine(x + s, row - s, x + s, row + s);
        Canvas.DrawLine(x + s, row + s, x - s, row + s);
        Canvas.DrawLine(x - s, row + s, x - s, row - s);
        Canvas.DrawLine(x, row, x, row);
    }

    // Words beside the point: up and to the right of it, or where they meet no words placed
    // before, kept inside the picture.
    void Words(TPlanePoint p, const std::string& text, TColor color, int size)
    {
        const auto [x, row] = Pixel(p);
        const TTextExtent extent = Canvas.TextExtent(text, size);
        const int gap = MarkHalf + 2;
        const int high = extent.Box.Bottom - extent.Box.Top;
        const int starts[4][2] = {{x + gap, row - gap},
                                  {x + gap, row + gap + high},
                                  {x - gap - extent.Advance, row - gap},
                                  {x - gap - extent.Advance, row + gap + high}};
        TRect box{};
        int start = 0, baseline = 0;
        for (const auto& at : starts) {
            start = std::clamp(at[0], 0, std::max(0, Width - extent.Advance));
            baseline = std::clamp(at[1], -extent.Box.Top, Height - extent.Box.Bottom);
            box = {start + extent.Box.Left, baseline + extent.Box.Top, start + extent.Box.Right,
                   baseline + extent.Box.Bottom};
            if (std::none_of(Taken.begin(), Taken.end(), [&box](const TRect& r) {
                    return box.Left < r.Right && r.Left < box.Right && box.Top < r.Bottom &&
                           r.Top < box.Bottom;
                }))
                break;
        }
        Taken.push_back(box);
        Canvas.SetPenColor(color);
        Canvas.DrawText(start, baseline, text, anchorStart, size);
    }

    // Words centred on the point.
    void Centred(TPlanePoint p, const std::string& text, TColor color, int size)
    {
        const auto [x, row] = Pixel(p);
        const TTextExtent extent = Canvas.TextExtent(text, size);
        Canvas.SetPenColor(color);
        Canvas.DrawText(x, row - (extent.Box.Top + extent.Box.Bottom) / 2, text, anchorMiddle,
                        size);
    }

private:
    TCanvas& Canvas;
    TPantoGraph Engine;
    double Reach;
    int Width, Height;
    std::vector<TRect> Taken; // by the words beside the points
};

// The segment's points by their shares along it in the eye's frame, placed in the plane.
struct TEnds {
    THVector From, To;
    std::optional<TPlanePoint> At(double share) const
    {
        THVector p = From;
        for (int k = 0; k < 3; ++k)
            p.Elements[k] = From.Elements[k] + share * (To.Elements[k] - From.Elements[k]);
        return PlaceInDivisionPlane(p);
    }
};

void Say(std::string& note, const std::string& sentence)
{
    if (!note.empty())
        note += ' ';
    note += sentence;
}

// The piece of the segment between two shares as the plane shows it: the line between its
// places when both lie in front of the eye, or, when the piece reaches the eye's plane, the ray
// from the end in front towards where the piece runs off to infinity.
void DrawPiece(TPlane& plane, const TEnds& ends, double from, double to, TColor color,
               double reach)
{
    const double za = ends.From.Elements[2] + from * (ends.To.Elements[2] - ends.From.Elements[2]);
    const double zb = ends.From.Elements[2] + to * (ends.To.Elements[2] - ends.From.Elements[2]);
    const std::optional<TPlanePoint> a = ends.At(from), b = ends.At(to);
    if (a && b) {
        plane.Line(*a, *b, color);
        return;
    }
    if (!a && !b)
        return;
    // Where the piece meets z = 0, its x and y give the way it runs off.
    const double t0 = from + (to - from) * za / (za - zb);
    const double x0 = ends.From.Elements[0] + t0 * (ends.To.Elements[0] - ends.From.Elements[0]);
    const double y0 = ends.From.Elements[1] + t0 * (ends.To.Elements[1] - ends.From.Elements[1]);
    const double length = std::hypot(x0, y0);
    if (length == 0)
        return;
    const TPlanePoint start = a ? *a : *b;
    const double far = 4 * reach / length;
    plane.Line(start, {start[0] + far * x0, start[1] + far * y0}, color);
}

std::string CodeText(std::uint8_t code) { return std::to_string(code); }

std::string Coordinates(TPlanePoint p)
{
    std::string text = "(";
    return text.append(FormatFixed(p[0], 2)).append(", ").append(FormatFixed(p[1], 2)).append(")");
}

// How far the pipeline has taken the segment by a stage, as the plane shows it: whether the
// segment has its place there yet, how many rounds of clipping are done, and whether this is
// the last stage of a segment that clipping drops.
struct TPlaneStage {
    bool Placed = false;
    int RoundsDone = 0;
    bool Dropped = false;
};

TPlaneStage PlaneStageOf(const TSegmentTrace& t, int stageIndex)
{
    const int last = TraceStageCount(t) - 1;
    const int index = std::clamp(stageIndex, 0, last);
    const TTraceStage stage = TraceStageAt(t, index);
    return {stage.Kind != TTraceStage::World,
            stage.Kind == TTraceStage::ClipRound ? stage.Round + 1
            : stage.Kind == TTraceStage::Screen || stage.Kind == TTraceStage::Pixels
                ? static_cast<int>(t.Rounds.size())
                : 0,
            !t.Drawn() && index == last};
}

const char* EndName(bool start) { return start ? "A" : "B"; }

} // namespace

std::optional<std::array<double, 2>> PlaceInDivisionPlane(const THVector& eyePoint)
{
    if (eyePoint.Size != 4)
        return std::nullopt;
    const double z = eyePoint.Elements[2];
    if (!(z > 0))
        return std::nullopt;
    const TPlanePoint p{eyePoint.Elements[0] / z, eyePoint.Elements[1] / z};
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
        return std::nullopt;
    return p;
}

std::string DrawNineRegions(TCanvas& canvas, int width, int height, const TSegmentTrace& t,
                            int stageIndex)
{
    canvas.FillRect({0, 0, width, height});
    const auto [placed, roundsDone, dropped] = PlaneStageOf(t, stageIndex);
    const TEnds ends{t.EyeFrom, t.EyeTo};

    // Far enough out for every point the stage shows, within limits.
    struct TShown {
        TPlanePoint At;
        std::string Name;
    };
    std::vector<TShown> shown;
    if (placed) {
        for (const auto& [end, name] : {std::pair{&t.EyeFrom, "A"}, std::pair{&t.EyeTo, "B"}})
            if (const auto p = PlaceInDivisionPlane(*end))
                shown.push_back({*p, name});
        for (int r = 0; r < roundsDone; ++r)
            if (const auto p = PlaceInDivisionPlane(t.Rounds[static_cast<std::size_t>(r)].Point))
                shown.push_back({*p, std::to_string(r + 1)});
    }
    double reach = LeastReach;
    for (const TShown& p : shown)
        reach = std::max(reach, 1.15 * std::max(std::abs(p.At[0]), std::abs(p.At[1])));
    reach = std::min(reach, MostReach);
    TPlane plane(canvas, reach);
    const int size = NineRegionsWordSize(width, height);

    for (const double at : {-1.0, 1.0}) {
        plane.Line({at, -reach}, {at, reach}, clRegionLine);
        plane.Line({-reach, at}, {reach, at}, clRegionLine);
    }
    const TPlanePoint corners[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int k = 0; k < 4; ++k)
        plane.Line(corners[k], corners[(k + 1) % 4], clScreenEdge);
    // Each region's code (left 8 or right 4, and below 2 or above 1) near its outer edge, away
    // from the middle where segments most often pass; the square's in its upper left corner.
    const double outer = reach - 0.6 * (reach - 1);
    for (const int across : {-1, 0, 1})
        for (const int up : {-1, 0, 1}) {
            const auto code = static_cast<std::uint8_t>((across < 0 ? 8 : across > 0 ? 4 : 0) |
                                                        (up < 0 ? 2 : up > 0 ? 1 : 0));
            const TPlanePoint at = code == 0 ? TPlanePoint{-0.75, 0.75}
                                             : TPlanePoint{across * outer, up * outer};
            plane.Centred(at, CodeText(code), code == 0 ? clScreenEdge : clCode, size);
        }

    std::string note;
    const std::pair<const THVector*, const char*> named[2] = {{&t.EyeFrom, EndName(true)},
                                                              {&t.EyeTo, EndName(false)}};
    for (const auto& [end, name] : named)
        if (end->Size == 4 && !PlaceInDivisionPlane(*end))
            Say(note, std::string(name) + " lies behind the eye (z = " +
                          FormatFixed(end->Elements[2], 2) + "): it has no place in this plane.");
    if (!placed)
        return note;

    double from = 0, to = 1;
    for (int r = 0; r < roundsDone; ++r) {
        const TClipRound& round = t.Rounds[static_cast<std::size_t>(r)];
        (round.MovedStart ? from : to) = ShareAlong(round.Point, t.EyeFrom, t.EyeTo, round.MovedStart ? 0 : 1);
    }
    if (from > 0)
        DrawPiece(plane, ends, 0, from, clTraceCutAway, reach);
    if (to < 1)
        DrawPiece(plane, ends, to, 1, clTraceCutAway, reach);
    if (from < to || !dropped)
        DrawPiece(plane, ends, from, to, dropped ? clTraceCutAway : clTraceMark, reach);

    // The markers and their words last, over every line.
    const std::uint8_t codes[2] = {t.CodeFrom, t.CodeTo};
    for (int k = 0; k < 2; ++k)
        if (const auto p = PlaceInDivisionPlane(*named[k].first)) {
            plane.Marker(*p, clTraceMark);
            plane.Words(*p, std::string(named[k].second) + " " + CodeText(codes[k]), clTraceMark,
                        size);
        }
    for (int r = 0; r < roundsDone; ++r) {
        const TClipRound& round = t.Rounds[static_cast<std::size_t>(r)];
        if (const auto p = PlaceInDivisionPlane(round.Point)) {
            plane.Marker(*p, clTracePixel);
            plane.Words(*p, std::to_string(r + 1) + ": " + CodeText(round.Code), clTracePixel,
                        size);
        }
    }
    for (const TShown& p : shown)
        if (std::max(std::abs(p.At[0]), std::abs(p.At[1])) > reach)
            Say(note, p.Name + " lies at " + Coordinates(p.At) + ", beyond the edge.");
    return note;
}

int NineRegionsWordSize(int width, int height) { return std::max(11, std::min(width, height) / 22); }

std::string DescribeNineRegions(const TSegmentTrace& t, int stageIndex)
{
    const TPlaneStage stage = PlaneStageOf(t, stageIndex);
    std::string said = "The plane of the division, x/z across and y/z up: the square that the "
                       "screen shows and the eight regions round it, each with its code.";
    if (!stage.Placed) {
        Say(said, "The segment has its place there from its eye coordinates on.");
        return said;
    }
    const std::pair<const THVector*, std::uint8_t> ends[2] = {{&t.EyeFrom, t.CodeFrom},
                                                              {&t.EyeTo, t.CodeTo}};
    for (int k = 0; k < 2; ++k) {
        const std::string name = EndName(k == 0);
        const auto p = PlaceInDivisionPlane(*ends[k].first);
        Say(said, p ? name + ", code " + CodeText(ends[k].second) + ", at " + Coordinates(*p) + "."
                    : name + " lies behind the eye.");
    }
    for (int r = 0; r < stage.RoundsDone; ++r) {
        const TClipRound& round = t.Rounds[static_cast<std::size_t>(r)];
        const auto p = PlaceInDivisionPlane(round.Point);
        Say(said, "Round " + std::to_string(r + 1) + " moves " + EndName(round.MovedStart) +
                      (p ? " to " + Coordinates(*p) : std::string()) + ", code " +
                      CodeText(round.Code) + ", and the part it cuts away turns grey.");
    }
    if (stage.Dropped)
        Say(said, "Clipping drops the segment: it turns grey.");
    return said;
}

} // namespace vexilo
