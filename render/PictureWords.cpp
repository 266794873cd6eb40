/*
 * Lays text out along a baseline and paints its glyphs into a pixel buffer. LayOutGlyphs decodes
 * the characters, looks up their glyphs and hands those with ink to a callback, gathering the
 * extent on the way. The canvas goes through its glyph source twice to draw: once to measure, so
 * that the anchor can be turned into a start, and once to write pixels.
 */
#include "PictureWords.h"

#include <algorithm>

namespace vexilo {

namespace {

// Positions are in 64ths of a pixel and halves round up: 96 gives 2, and -32 gives 0.
int Rounded(std::int64_t v) { return static_cast<int>((v + 32) >> 6); }

void Widen(TRect& box, const TRect& by)
{
    box = {std::min(box.Left, by.Left), std::min(box.Top, by.Top), std::max(box.Right, by.Right),
           std::max(box.Bottom, by.Bottom)};
}

// The next character of a UTF-8 text; a byte that starts no character stands for U+FFFD.
char32_t NextCharacter(std::string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char first = byte(at++);
    const int more = first < 0x80 ? 0 : (first & 0xE0) == 0xC0 ? 1 : (first & 0xF0) == 0xE0 ? 2
                   : (first & 0xF8) == 0xF0 ? 3 : -1;
    // A sequence cut short by the end of the text uses up its first byte only, so the caller's
    // loop still moves on.
    if (more < 0 || at + static_cast<std::size_t>(more) > text.size())
        return first < 0x80 ? first : U'\uFFFD';
    // The mask strips the length bits from the first byte: for C3 A9 it leaves 3, and 3 shifted by
    // 6 with 29 hex added gives U+00E9.
    auto c = static_cast<char32_t>(more == 0 ? first : first & (0x3F >> more));
    for (int k = 0; k < more; ++k) {
        // The offending byte is not consumed, so it is read next as the possible start of a
        // character.
        if ((byte(at) & 0xC0) != 0x80)
            return U'\uFFFD';
        c = (c << 6) | static_cast<char32_t>(byte(at++) & 0x3F);
    }
    return c;
}

int Mixed(int under, int over, int coverage)
{
    return (under * (255 - coverage) + over * coverage + 127) / 255;
}

TColor ColorOf(int red, int green, int blue)
{
    // Red sits in the lowest byte, so pure red is 0x0000FF.
    return static_cast<TColor>(red) | static_cast<TColor>(green) << 8 |
           static_cast<TColor>(blue) << 16;
}

} // namespace

TTextExtent LayOutGlyphs(std::string_view text, int ascent, int descent,
                         const std::function<const TGlyph*(char32_t)>& glyphOf,
                         const TGlyphPaint& paint)
{
    // The box starts with the full ascent and descent, so that text without ink still has a
    // height; rows above the baseline are negative.
    TTextExtent extent{0, {0, -ascent, 0, descent}};
    std::int64_t pen = 0;
    for (std::size_t at = 0; at < text.size();) {
        const TGlyph* glyph = glyphOf(NextCharacter(text, at));
        if (glyph == nullptr)
            continue;
        if (!glyph->Coverage.empty()) {
            // The pen is summed unrounded and rounded for each glyph: eight advances of 72 end at
            // 9 pixels, where rounding each one first would give 8.
            const int left = Rounded(pen) + glyph->Left;
            Widen(extent.Box, {left, glyph->Top, left + glyph->Width, glyph->Top + glyph->Rows});
            paint(*glyph, left);
        }
        pen += glyph->Advance;
    }
    extent.Advance = Rounded(pen);
    // Blanks at the end have no ink to widen the box, so the advance does it.
    extent.Box.Right = std::max(extent.Box.Right, extent.Advance);
    return extent;
}

int TextStart(int x, int advance, TTextAnchor anchor)
{
    return anchor == anchorStart ? x : anchor == anchorMiddle ? x - advance / 2 : x - advance;
}

TWordsCanvas::TWordsCanvas(TPixel* pixels, int width, int height, std::ptrdiff_t stride,
                           TPixelOrder order, const TGlyphSource& glyphs)
    : TPixelCanvas(pixels, width, height, stride, order), Glyphs(glyphs), Width(width),
      Height(height), Stride(stride), Order(order)
{
}

void TWordsCanvas::DrawText(int x, int y, std::string_view text, TTextAnchor anchor,
                            int pixelSize)
{
    // A pixel that a glyph touches takes one of a few shades from white to the colour, whatever
    // lay under it: the words keep clear of the lines they cross, and a picture with words keeps
    // to few colours, so that an animation of it still fits a GIF's 256.
    constexpr int Shades = 15;
    const TColor color = PenColor();
    const int start = TextStart(x, TextExtent(text, pixelSize).Advance, anchor);
    Glyphs.LaidOut(text, pixelSize, [&](const TGlyph& glyph, int left) {
        for (int row = 0; row < glyph.Rows; ++row) {
            const int py = y + glyph.Top + row;
            if (py < 0 || py >= Height)
                continue;
            const unsigned char* coverage = glyph.Coverage.data() + row * glyph.Width;
            for (int column = 0; column < glyph.Width; ++column) {
                const int px = start + left + column;
                // Coverage 128 gives shade 8 of 15. Coverage of 8 or less gives shade 0, and the
                // pixel keeps what lay under it.
                const int shade = (coverage[column] * Shades + 127) / 255;
                if (px < 0 || px >= Width || shade == 0)
                    continue;
                const int a = shade * 255 / Shades;
                const TColor mixed = ColorOf(Mixed(255, RedOf(color), a),
                                             Mixed(255, GreenOf(color), a),
                                             Mixed(255, BlueOf(color), a));
                Pixels[py * Stride + px] = PixelOf(mixed, Order);
            }
        }
    });
}

TTextExtent TWordsCanvas::TextExtent(std::string_view text, int pixelSize) const
{
    return Glyphs.LaidOut(text, pixelSize, [](const TGlyph&, int) {});
}

} // namespace vexilo
