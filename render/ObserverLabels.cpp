#include "ObserverLabels.h"

#include "ObserverPainter.h"
#include "ObserverPen.h"
#include "SilentCanvas.h"
#include "Sine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace vexilo {

namespace {

constexpr TColor clLegendText = clLineOfSight;
constexpr std::size_t LegendColors = 4;
constexpr std::string_view Swatch = "\u2014"; // an em dash: a short line in the word's colour
// A direction that leans less than this (sin 22.5 degrees) across an axis counts as along it.
constexpr double Lean = 0.38;
// Below this many pixels on its shorter side a picture has no room for words that would help.
constexpr int LeastSideForWords = 250;

struct TPoint {
    double X, Y;
};

bool Meet(const TRect& a, const TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

TRect Shifted(const TRect& r, int dx, int dy)
{
    return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

TRect Union(const TRect& a, const TRect& b)
{
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

TRect BoxOf(const std::vector<TObserverLabel>& words)
{
    TRect box = words.front().Box;
    for (const TObserverLabel& word : words)
        box = Union(box, word.Box);
    return box;
}

std::vector<TObserverLabel> Moved(std::vector<TObserverLabel> words, int dx, int dy)
{
    for (TObserverLabel& word : words) {
        word.X += dx;
        word.Y += dy;
        word.Box = Shifted(word.Box, dx, dy);
    }
    return words;
}

TPoint Middle(const TRect& r) { return {(r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0}; }

// How far a rectangle reaches from its middle in the direction u.
double Reach(const TRect& r, TPoint u)
{
    return (r.Right - r.Left) / 2.0 * std::abs(u.X) + (r.Bottom - r.Top) / 2.0 * std::abs(u.Y);
}

double DistanceToBox(TPoint p, const TRect& r)
{
    const double dx = std::max({r.Left - p.X, 0.0, p.X - r.Right});
    const double dy = std::max({r.Top - p.Y, 0.0, p.Y - r.Bottom});
    return std::sqrt(dx * dx + dy * dy);
}

double DistanceToSegment(TPoint p, TPoint a, TPoint b)
{
    const double dx = b.X - a.X, dy = b.Y - a.Y, length = dx * dx + dy * dy;
    const double t = length > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length, 0.0, 1.0)
                                : 0.0;
    const double x = p.X - a.X - t * dx, y = p.Y - a.Y - t * dy;
    return std::sqrt(x * x + y * y);
}

// How far a box lies from a segment: none where the segment crosses it, else the least of the
// ends' distances to the box and the box's corners' distances to the segment.
double DistanceBetween(const TRect& r, TPoint a, TPoint b)
{
    const auto inside = [&](TPoint p) {
        return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom;
    };
    const TPoint corners[4] = {{double(r.Left), double(r.Top)},
                               {double(r.Right), double(r.Top)},
                               {double(r.Right), double(r.Bottom)},
                               {double(r.Left), double(r.Bottom)}};
    // The segment crosses the box where it enters it or the box's corners lie on both its sides.
    if (inside(a) || inside(b))
        return 0;
    double side[4];
    for (int k = 0; k < 4; ++k)
        side[k] = (b.X - a.X) * (corners[k].Y - a.Y) - (b.Y - a.Y) * (corners[k].X - a.X);
    const bool straddles = *std::min_element(side, side + 4) <= 0 && *std::max_element(side, side + 4) >= 0;
    const bool within = std::max(a.X, b.X) >= r.Left && std::min(a.X, b.X) <= r.Right &&
                        std::max(a.Y, b.Y) >= r.Top && std::min(a.Y, b.Y) <= r.Bottom;
    if (straddles && within)
        return 0;
    double least = std::min(DistanceToBox(a, r), DistanceToBox(b, r));
    for (const TPoint& c : corners)
        least = std::min(least, DistanceToSegment(c, a, b));
    return least;
}

// Whether the point lies inside the polygon, by the crossings of a ray to its right.
bool InsidePolygon(TPoint p, const std::vector<TPoint>& polygon)
{
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const TPoint a = polygon[i], b = polygon[j];
        if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < a.X + (p.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y))
            inside = !inside;
    }
    return inside;
}

// A word of that extent laid out with its start on the baseline at (start, baseline).
TObserverLabel Laid(std::string text, TColor color, int pixelSize, const TTextExtent& extent,
                    TTextAnchor anchor, int start, int baseline)
{
    const int x = anchor == anchorStart    ? start
                  : anchor == anchorMiddle ? start + extent.Advance / 2
                                           : start + extent.Advance;
    return {std::move(text), color, x, baseline, anchor, pixelSize,
            Shifted(extent.Box, start, baseline)};
}

TObserverLabel Laid(const TCanvas& words, std::string text, TColor color, int pixelSize,
                    TTextAnchor anchor, int start, int baseline)
{
    const TTextExtent extent = words.TextExtent(text, pixelSize);
    return Laid(std::move(text), color, pixelSize, extent, anchor, start, baseline);
}

// What a word names on the picture: the points that the word may stand beside, the polyline
// that it is to stand near (one point for a point, closed for an outline), and an area that the
// word is not to stand in.
struct TThing {
    std::vector<TPoint> Beside{};
    bool BesideInTurn = false; // each point's places before the next's, else the nearest first
    std::vector<TPoint> Line{};
    bool Closed = false;
    std::vector<TPoint> KeepOut{}; // a polygon, or empty

    double DistanceTo(const TRect& r) const
    {
        if (Line.size() == 1)
            return DistanceToBox(Line.front(), r);
        double least = std::numeric_limits<double>::max();
        const std::size_t ends = Closed ? Line.size() : Line.size() - 1;
        for (std::size_t k = 0; k < ends; ++k)
            least = std::min(least, DistanceBetween(r, Line[k], Line[(k + 1) % Line.size()]));
        return least;
    }
};

// The words' places on one picture: each covers as few of the lines' pixels as it may, never
// meets another word and stays inside the picture.
class TLabelPlaces {
public:
    TLabelPlaces(const TCanvas& words, const TLinePixels& lines, int width, int height)
        : Words(words), Lines(lines), Width(width), Height(height),
          Size(LabelPixelSize(width, height)), Gap(std::max(3, Size / 4)),
          Near(std::max(3 * Size, std::min(width, height) / 8))
    {
    }

    // The box moved by as little as keeps it inside the picture; none where it is larger than
    // the picture.
    std::optional<TRect> Inside(const TRect& box) const
    {
        if (box.Right - box.Left > Width || box.Bottom - box.Top > Height)
            return std::nullopt;
        const int dx = box.Left < 0 ? -box.Left : box.Right > Width ? Width - box.Right : 0;
        const int dy = box.Top < 0 ? -box.Top : box.Bottom > Height ? Height - box.Bottom : 0;
        return Shifted(box, dx, dy);
    }

    // Whether a word there would meet a word already placed, or come close to it.
    bool Free(const TRect& box) const
    {
        return std::none_of(Taken.begin(), Taken.end(), [&](const TRect& r) { return Meet(r, box); });
    }

    // Of the places offered, each as the box of the words laid there, the first that covers no
    // line, else the one that covers least; none that is not free.
    std::optional<std::size_t> Best(const std::vector<TRect>& offered) const
    {
        std::optional<std::size_t> best;
        std::int64_t bestCover = std::numeric_limits<std::int64_t>::max();
        for (std::size_t k = 0; k < offered.size() && bestCover > 0; ++k)
            if (const std::int64_t cover = Lines.In(offered[k], bestCover);
                Free(offered[k]) && cover < bestCover) {
                best = k;
                bestCover = cover;
            }
        return best;
    }

    void Take(const std::vector<TObserverLabel>& words)
    {
        // Words apart by less than a word's height would read as one.
        const TRect box = BoxOf(words);
        Taken.push_back({box.Left - Size, box.Top - Size / 2, box.Right + Size, box.Bottom + Size / 2});
        Placed.insert(Placed.end(), words.begin(), words.end());
    }

    // A word near the thing: laid a gap beyond each of its points in each direction, the
    // nearest first, and farther out ring by ring (or each point's rings before the next point's,
    // where the thing says so). The first place that covers no line is taken, else the one that
    // covers least. Words beside a thing grow away from it, also in a viewer whose font runs
    // wider.
    void PlaceNear(const TThing& thing, const std::vector<TPoint>& ways, std::string text,
                   TColor color)
    {
        const TTextExtent extent = Words.TextExtent(text, Size);
        if (!Inside(extent.Box))
            return;
        const TPoint own = Middle(extent.Box);
        const int step = std::max(2, Size / 3);
        const int rings = (Near - Gap) / step + 1;
        const int points = static_cast<int>(thing.Beside.size());
        // A place that covers a line is kept for the count, where no place covers none.
        struct TOffer {
            TRect Box;
            TTextAnchor Anchor;
        };
        std::vector<TOffer> covering;
        std::optional<TOffer> clear;
        for (int outer = 0; outer < (thing.BesideInTurn ? points : rings) && !clear; ++outer)
            for (int inner = 0; inner < (thing.BesideInTurn ? rings : points) && !clear; ++inner) {
                const int ring = thing.BesideInTurn ? inner : outer;
                const TPoint at = thing.Beside[std::size_t(thing.BesideInTurn ? outer : inner)];
                if (!OnPicture(at))
                    continue;
                for (std::size_t way = 0; way < ways.size() && !clear; ++way) {
                    const TPoint u = ways[way];
                    const double reach = Gap + ring * step + Reach(extent.Box, u);
                    const int start = static_cast<int>(std::lround(at.X + u.X * reach - own.X));
                    const int baseline = static_cast<int>(std::lround(at.Y + u.Y * reach - own.Y));
                    const TOffer offer{*Inside(Shifted(extent.Box, start, baseline)),
                                       u.X > Lean ? anchorStart : u.X < -Lean ? anchorEnd : anchorMiddle};
                    if ((!thing.KeepOut.empty() && InsidePolygon(Middle(offer.Box), thing.KeepOut)) ||
                        !Free(offer.Box) || thing.DistanceTo(offer.Box) > Near)
                        continue;
                    if (Lines.In(offer.Box, 1) == 0)
                        clear = offer;
                    else
                        covering.push_back(offer);
                }
            }
        if (!clear) {
            std::vector<TRect> boxes;
            for (const TOffer& offer : covering)
                boxes.push_back(offer.Box);
            if (const std::optional<std::size_t> least = Best(boxes))
                clear = covering[*least];
        }
        if (clear) {
            const TObserverLabel word = Laid(std::move(text), color, Size, extent, clear->Anchor, 0, 0);
            Take(Moved({word}, clear->Box.Left - word.Box.Left, clear->Box.Top - word.Box.Top));
        }
    }

    bool OnPicture(TPoint p) const { return p.X >= 0 && p.Y >= 0 && p.X < Width && p.Y < Height; }

    const TCanvas& Words; // the canvas the words go on, which measures them
    const TLinePixels& Lines;
    const int Width, Height, Size, Gap, Near;
    std::vector<TObserverLabel> Placed;

private:
    std::vector<TRect> Taken;
};

// Sixteen ways round a thing, the right first and on round.
std::vector<TPoint> Ways()
{
    std::vector<TPoint> ways;
    for (int k = 0; k < 16; ++k) {
        const double angle = k * std::numbers::pi / 8;
        double sine, cosine;
        SineAndCosine(angle, sine, cosine);
        ways.push_back({cosine, sine});
    }
    return ways;
}

// The ways, those square to the direction first.
std::vector<TPoint> WaysAcross(TPoint direction)
{
    std::vector<TPoint> ways = Ways();
    std::stable_sort(ways.begin(), ways.end(), [&](TPoint a, TPoint b) {
        return std::abs(a.X * direction.X + a.Y * direction.Y) <
               std::abs(b.X * direction.X + b.Y * direction.Y);
    });
    return ways;
}

// The ways, those that lead farthest from the point to shun first.
std::vector<TPoint> WaysFrom(TPoint at, const TPoint* shun)
{
    std::vector<TPoint> ways = Ways();
    if (shun) {
        const TPoint away{at.X - shun->X, at.Y - shun->Y};
        std::stable_sort(ways.begin(), ways.end(), [&](TPoint a, TPoint b) {
            return a.X * away.X + a.Y * away.Y > b.X * away.X + b.Y * away.Y;
        });
    }
    return ways;
}

// Points along the polyline, so many to each piece, the ends included.
std::vector<TPoint> AlongLine(const std::vector<TPoint>& line, bool closed, int pieces)
{
    std::vector<TPoint> along;
    const std::size_t ends = closed ? line.size() : line.size() - 1;
    for (std::size_t k = 0; k < ends; ++k) {
        const TPoint a = line[k], b = line[(k + 1) % line.size()];
        for (int i = 0; i < pieces; ++i) {
            const double t = double(i) / pieces;
            along.push_back({a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y)});
        }
    }
    if (!closed)
        along.push_back(line.back());
    return along;
}

// Two rows, "seen" after a short line of each of the figure's colours and "clipped away" after
// one of grey, with the words in one column; its top-left at (0, 0).
std::vector<TObserverLabel> Legend(const TCanvas& words, const std::vector<TColor>& figureColors,
                                   int size)
{
    const TTextExtent swatch = words.TextExtent(Swatch, size);
    const int step = swatch.Advance + std::max(1, size / 6);
    const int wordsAt = static_cast<int>(figureColors.size()) * step + size / 3;
    const int line = swatch.Box.Bottom - swatch.Box.Top + 1;
    std::vector<TObserverLabel> legend;
    int at = 0;
    for (const TColor color : figureColors) {
        legend.push_back(Laid(words, std::string(Swatch), color, size, anchorStart, at, -swatch.Box.Top));
        at += step;
    }
    legend.push_back(Laid(words, "seen", clLegendText, size, anchorStart, wordsAt, -swatch.Box.Top));
    legend.push_back(
        Laid(words, std::string(Swatch), clClippedAway, size, anchorStart, 0, line - swatch.Box.Top));
    legend.push_back(
        Laid(words, "clipped away", clLegendText, size, anchorStart, wordsAt, line - swatch.Box.Top));
    return legend;
}

// In a corner, the bottom left first.
void PlaceLegend(TLabelPlaces& places, const std::vector<TColor>& figureColors)
{
    const std::vector<TObserverLabel> legend = Legend(places.Words, figureColors, places.Size);
    const TRect box = BoxOf(legend);
    const int left = places.Gap - box.Left, right = places.Width - places.Gap - box.Right;
    const int top = places.Gap - box.Top, bottom = places.Height - places.Gap - box.Bottom;
    std::vector<TRect> corners;
    for (const auto& [dx, dy] : {std::pair{left, bottom}, std::pair{right, bottom},
                                std::pair{left, top}, std::pair{right, top}})
        if (const std::optional<TRect> inside = places.Inside(Shifted(box, dx, dy)))
            corners.push_back(*inside);
    if (const std::optional<std::size_t> best = places.Best(corners))
        places.Take(Moved(legend, corners[*best].Left - box.Left, corners[*best].Top - box.Top));
}

} // namespace

int LabelPixelSize(int width, int height) { return std::max(13, std::min(width, height) / 32); }

std::vector<TObserverLabel> ObserverLabels(const TCanvas& words, const TLinePixels& lines,
                                           const TSceneView& observerView, int width, int height,
                                           const TEyeGeometry& main, const TSceneValues& values,
                                           const std::vector<TColor>& figureColors)
{
    if (!WordsHelp(words, width, height))
        return {};
    TLabelPlaces places(words, lines, width, height);
    TSilentCanvas silent(width, height);
    TColor penColor = 0;
    TObserverPen pen(silent, observerView, penColor);
    const auto pointOf = [&](const THVector& p) -> std::optional<TPoint> {
        const auto at = pen.Landing(p);
        if (!at)
            return std::nullopt;
        return TPoint{static_cast<double>(at->X), static_cast<double>(at->Row)};
    };

    if (!figureColors.empty())
        PlaceLegend(places, figureColors);

    const auto eyeLanding = pen.Landing(main.Eye);
    const std::optional<TPoint> eye = pointOf(main.Eye);
    const std::optional<TPoint> centre = pointOf(main.ScreenCentre);
    if (eyeLanding && eyeLanding->InView && eye)
        places.PlaceNear({.Beside = {*eye}, .Line = {*eye}},
                         WaysFrom(*eye, centre ? &*centre : nullptr), "eye", clEyeMarker);

    // The screen, where its corners all lie in front, by its outline; the word stands outside it,
    // where it cannot be taken for part of the picture on it.
    std::vector<TPoint> screen;
    for (const THVector& corner : main.ScreenCorners)
        if (const auto at = pointOf(corner))
            screen.push_back(*at);
    if (screen.size() == 4 && centre) {
        const std::string text = "screen " + std::to_string(values.ScreenWidthHeight) + " x " +
                                 std::to_string(values.ScreenWidthHeight) + " at " +
                                 std::to_string(values.ScreenToCamera);
        places.PlaceNear({.Beside = AlongLine(screen, true, 4), .Line = screen, .Closed = true,
                          .KeepOut = screen},
                         WaysFrom(*centre, eye ? &*eye : nullptr), text, clScreenEdge);
    }

    // Beside its middle first, then toward either end, square to it first; seen end on, it is
    // no line to name.
    if (eye && centre && std::hypot(centre->X - eye->X, centre->Y - eye->Y) >= 1) {
        std::vector<TPoint> along;
        for (const double t : {0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8})
            along.push_back({eye->X + t * (centre->X - eye->X), eye->Y + t * (centre->Y - eye->Y)});
        places.PlaceNear({.Beside = along, .BesideInTurn = true, .Line = {*eye, *centre}},
                         WaysAcross({centre->X - eye->X, centre->Y - eye->Y}), "line of sight",
                         clLineOfSight);
    }
    return std::move(places.Placed);
}

bool WordsHelp(const TCanvas& words, int width, int height)
{
    return std::min(width, height) >= LeastSideForWords &&
           words.TextExtent("eye", LabelPixelSize(width, height)).Advance > 0;
}

std::vector<TColor> OutlineColors(const TFigureOutline& outline)
{
    const std::size_t shown = std::min(outline.Colors.size(), LegendColors);
    return {outline.Colors.begin(), outline.Colors.begin() + static_cast<std::ptrdiff_t>(shown)};
}

void DrawLabels(TCanvas& canvas, const std::vector<TObserverLabel>& labels)
{
    for (const TObserverLabel& label : labels) {
        canvas.SetPenColor(label.Color);
        canvas.DrawText(label.X, label.Y, label.Text, label.Anchor, label.PixelSize);
    }
}

} // namespace vexilo
