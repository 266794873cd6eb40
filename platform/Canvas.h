#pragma once

#include "Colors.h"

#include <cstdint>
#include <string_view>

namespace vexilo {

// A rectangle of canvas pixels; Right and Bottom lie just outside it.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool IsEmpty() const { return Left >= Right || Top >= Bottom; }
};

// The part of a rectangle that lies on a canvas of the given size; empty where none does.
inline TRect OnCanvas(const TRect& rect, int width, int height)
{
    return {rect.Left > 0 ? rect.Left : 0, rect.Top > 0 ? rect.Top : 0,
            rect.Right < width ? rect.Right : width, rect.Bottom < height ? rect.Bottom : height};
}

// Where a text stands against the point it is drawn at: the point is its start, its middle or
// its end.
enum TTextAnchor : std::uint8_t { anchorStart, anchorMiddle, anchorEnd };

// What a text covers, its start on the baseline at (0, 0), rows downward: how far the next text
// would start, and every pixel it may paint, from the font's ascent to its descent and from its
// start to its advance, widened where a glyph's ink reaches beyond them.
struct TTextExtent {
    int Advance = 0;
    TRect Box;
};

// What the drawing engine needs of a surface: rows count downward from the top, as on screen.
class TCanvas {
public:
    virtual ~TCanvas() = default;

    virtual TRect ClipRect() const = 0;
    virtual void SetPenColor(TColor color) = 0;
    virtual TColor PenColor() const = 0;
    // A one-pixel line with the pen from (x0, y0) to (x1, y1), both end pixels included, drawn
    // when it is given.
    virtual void DrawLine(int x0, int y0, int x1, int y1) = 0;
    // Fills the rectangle with the brush, which is solid white.
    virtual void FillRect(const TRect& rect) = 0;
    // Words in the pen's colour, in the pictures' one font at pixelSize pixels to the em, on
    // the baseline y and anchored at x. A canvas that has no words draws nothing, and measures
    // every text as empty, so that nothing is laid out for words it would not draw.
    virtual void DrawText(int /*x*/, int /*y*/, std::string_view /*text*/,
                          TTextAnchor /*anchor*/, int /*pixelSize*/)
    {
    }
    virtual TTextExtent TextExtent(std::string_view /*text*/, int /*pixelSize*/) const
    {
        return {};
    }
};

} // namespace vexilo
