#include "ObserverLabels.h"

#include "ObserverPainter.h"
#include "ObserverPen.h"
#include "SilentCanvas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vexilo {

namespace {

constexpr TColor clLegendText = clLineOfSight;
constexpr std::size_t LegendColors = 4;
constexpr std::string_view Swatch = "\u2014"; // an em dash: a short line in the word's colour
// A direction that leans less than this (sin 22.5 degrees) across an axis counts as along it.
constexpr double Lean = 0.38;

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

// A word laid out with its start on the baseline at (start, baseline).
TObserverLabel Laid(const TCanvas& words, std::string text, TColor color, int pixelSize,
                    TTextAnchor anchor, int start, int baseline)
{
    const TTextExtent extent = words.TextExtent(text, pixelSize);
    const int x = anchor == anchorStart    ? start
                  : anchor == anchorMiddle ? start + extent.Advance / 2
                                           : start + extent.Advance;
    return {std::move(text), color, x, baseline, anchor, pixelSize,
            Shifted(extent.Box, start, baseline)};
}

// The words' places on one picture: each keeps clear of the eye's marker and of those before it.
class TLabelPlaces {
public:
    TLabelPlaces(const TCanvas& words, int width, int height)
        : Words(words), Width(width), Height(height), Size(LabelPixelSize(width, height)),
          Gap(std::max(3, Size / 4))
    {
    }

    void KeepClear(const TRect& r) { Taken.push_back(r); }

    // The word a gap beyond the thing in the direction u, a unit vector: the two lie apart along
    // u. Words beside a thing grow away from it, also in a viewer whose font runs wider.
    TObserverLabel Beyond(const TRect& thing, TPoint u, std::string text, TColor color) const
    {
        const TTextExtent extent = Words.TextExtent(text, Size);
        const double distance = Reach(thing, u) + Gap + Reach(extent.Box, u);
        const TPoint centre = Middle(thing), own = Middle(extent.Box);
        const int start = static_cast<int>(std::lround(centre.X + u.X * distance - own.X));
        const int baseline = static_cast<int>(std::lround(centre.Y + u.Y * distance - own.Y));
        const TTextAnchor anchor = u.X > Lean    ? anchorStart
                                   : u.X < -Lean ? anchorEnd
                                                 : anchorMiddle;
        return Laid(Words, std::move(text), color, Size, anchor, start, baseline);
    }

    // Takes the words' place where, moved inside the picture, they meet nothing kept clear.
    bool Place(const std::vector<TObserverLabel>& words)
    {
        const TRect box = BoxOf(words);
        if (box.Right - box.Left > Width || box.Bottom - box.Top > Height)
            return false;
        const int dx = box.Left < 0 ? -box.Left : box.Right > Width ? Width - box.Right : 0;
        const int dy = box.Top < 0 ? -box.Top : box.Bottom > Height ? Height - box.Bottom : 0;
        const TRect moved = Shifted(box, dx, dy);
        if (std::any_of(Taken.begin(), Taken.end(), [&](const TRect& r) { return Meet(r, moved); }))
            return false;
        Taken.push_back(moved);
        for (TObserverLabel& word : Moved(words, dx, dy))
            Placed.push_back(std::move(word));
        return true;
    }
    bool Place(TObserverLabel word) { return Place(std::vector<TObserverLabel>{std::move(word)}); }

    bool OnPicture(const TRect& r) const { return Meet(r, {0, 0, Width, Height}); }

    const TCanvas& Words; // the canvas the words go on, which measures them
    const int Width, Height, Size, Gap;
    std::vector<TObserverLabel> Placed;

private:
    std::vector<TRect> Taken;
};

// The eight ways from a thing, those that lead farthest from the point to shun first.
std::array<TPoint, 8> WaysFrom(TPoint at, const TPoint* shun)
{
    constexpr double d = 0.7071067811865476;
    std::array<TPoint, 8> ways{
        {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {d, d}, {-d, d}, {d, -d}, {-d, -d}}};
    if (shun) {
        const TPoint away{at.X - shun->X, at.Y - shun->Y};
        std::stable_sort(ways.begin(), ways.end(), [&](TPoint a, TPoint b) {
            return a.X * away.X + a.Y * away.Y > b.X * away.X + b.Y * away.Y;
        });
    }
    return ways;
}

TRect PixelRect(std::int64_t x, std::int64_t row, std::int64_t half)
{
    const auto clamped = [](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, -(1 << 28), 1 << 28));
    };
    return {clamped(x - half), clamped(row - half), clamped(x + half + 1), clamped(row + half + 1)};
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

// Beside a point of the line on the picture, the middle first, on either side.
void PlaceLineOfSight(TLabelPlaces& places, TPoint from, TPoint to)
{
    const double dx = to.X - from.X, dy = to.Y - from.Y, length = std::hypot(dx, dy);
    if (length < 1) // seen end on, it is no line to name
        return;
    for (const double t : {0.5, 0.35, 0.65, 0.2, 0.8}) {
        const TRect point = PixelRect(std::lround(from.X + t * dx), std::lround(from.Y + t * dy), 0);
        if (!places.OnPicture(point))
            continue;
        for (const double side : {1.0, -1.0})
            if (places.Place(places.Beyond(point, {-dy / length * side, dx / length * side},
                                           "line of sight", clLineOfSight)))
                return;
    }
}

// In a corner, the bottom left first.
void PlaceLegend(TLabelPlaces& places, const std::vector<TColor>& figureColors)
{
    const std::vector<TObserverLabel> legend = Legend(places.Words, figureColors, places.Size);
    const TRect box = BoxOf(legend);
    const int left = places.Gap - box.Left, right = places.Width - places.Gap - box.Right;
    const int top = places.Gap - box.Top, bottom = places.Height - places.Gap - box.Bottom;
    for (const auto& [dx, dy] : {std::pair{left, bottom}, std::pair{right, bottom},
                                std::pair{left, top}, std::pair{right, top}})
        if (places.Place(Moved(legend, dx, dy)))
            return;
}

} // namespace

int LabelPixelSize(int width, int height) { return std::max(13, std::min(width, height) / 32); }

std::vector<TObserverLabel> ObserverLabels(const TCanvas& words, const TSceneView& observerView,
                                           int width, int height, const TEyeGeometry& main,
                                           const TSceneValues& values,
                                           const std::vector<TColor>& figureColors)
{
    TLabelPlaces places(words, width, height);
    if (words.TextExtent("eye", places.Size).Advance == 0) // a canvas without words
        return {};
    TSilentCanvas silent(width, height);
    TColor penColor = 0;
    TObserverPen pen(silent, observerView, penColor);

    const auto eye = pen.Landing(main.Eye);
    const auto centre = pen.Landing(main.ScreenCentre);
    const auto pointOf = [](const TObserverPen::TLanding& at) {
        return TPoint{static_cast<double>(at.X), static_cast<double>(at.Row)};
    };

    // The screen, where its corners all lie in front, by its box where that meets the picture.
    bool screenShown = true;
    TRect screen{};
    for (int k = 0; k < 4 && screenShown; ++k) {
        const auto at = pen.Landing(main.ScreenCorners[k]);
        screenShown = at.has_value();
        if (at)
            screen = k == 0 ? PixelRect(at->X, at->Row, 0)
                            : Union(screen, PixelRect(at->X, at->Row, 0));
    }
    screenShown = screenShown && places.OnPicture(screen);

    const TPoint eyePoint = eye ? pointOf(*eye) : TPoint{};
    const TPoint centrePoint = centre ? pointOf(*centre) : TPoint{};
    if (eye && eye->InView) {
        const TRect marker = PixelRect(eye->X, eye->Row, TObserverPen::MarkerHalfSize);
        places.KeepClear(marker);
        for (const TPoint u : WaysFrom(Middle(marker), centre ? &centrePoint : nullptr))
            if (places.Place(places.Beyond(marker, u, "eye", clEyeMarker)))
                break;
    }
    if (screenShown) {
        const std::string text = "screen " + std::to_string(values.ScreenWidthHeight) + " x " +
                                 std::to_string(values.ScreenWidthHeight) + " at " +
                                 std::to_string(values.ScreenToCamera);
        for (const TPoint u : WaysFrom(Middle(screen), eye ? &eyePoint : nullptr))
            if (places.Place(places.Beyond(screen, u, text, clScreenEdge)))
                break;
    }
    if (eye && centre)
        PlaceLineOfSight(places, eyePoint, centrePoint);
    if (!figureColors.empty())
        PlaceLegend(places, figureColors);
    return std::move(places.Placed);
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
