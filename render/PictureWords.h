#pragma once

#include "PixelCanvas.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace vexilo {

// One character of the pictures' font drawn at one size: its coverage, the place of its top-left
// pixel against its start on the baseline, and how far it moves the next one, in 64ths of a
// pixel.
struct TGlyph {
    int Left = 0, Top = 0, Width = 0, Rows = 0;
    std::int64_t Advance = 0;
    std::vector<unsigned char> Coverage; // Width x Rows, row by row
};

// Each glyph of a laid-out text that has ink, with the column of its top-left pixel against
// the text's start.
using TGlyphPaint = std::function<void(const TGlyph& glyph, int left)>;

// Where the pictures' glyphs come from: on the desktop the font's own rasteriser, in the page
// the same glyphs drawn once by it and kept as data. A source lays a text out from its start on
// the baseline at (0, 0), handing each glyph to paint: measuring and painting are one pass, so a
// text is painted exactly inside the extent it was measured with.
class TGlyphSource {
public:
    virtual ~TGlyphSource() = default;
    virtual TTextExtent LaidOut(std::string_view text, int pixelSize,
                                const TGlyphPaint& paint) const = 0;
};

// The layout that every source shares: the UTF-8 text's glyphs one after the other, each at the
// pen's place rounded to the pixel; a character without a glyph is left out. ascent and descent
// are the font's at this size.
TTextExtent LayOutGlyphs(std::string_view text, int ascent, int descent,
                         const std::function<const TGlyph*(char32_t)>& glyphOf,
                         const TGlyphPaint& paint);

// Where a text whose advance is given starts, when it is anchored at x.
int TextStart(int x, int advance, TTextAnchor anchor);

// The pixel canvas with words: each painted from the source's glyphs in the pen's colour.
class TWordsCanvas : public TPixelCanvas {
public:
    TWordsCanvas(TPixel* pixels, int width, int height, std::ptrdiff_t stride, TPixelOrder order,
                 const TGlyphSource& glyphs);

    void DrawText(int x, int y, std::string_view text, TTextAnchor anchor,
                  int pixelSize) override;
    TTextExtent TextExtent(std::string_view text, int pixelSize) const override;

private:
    const TGlyphSource& Glyphs;
    int Width, Height;
    std::ptrdiff_t Stride;
    TPixelOrder Order;
};

} // namespace vexilo
