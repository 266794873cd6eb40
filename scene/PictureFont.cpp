#include "PictureFont.h"

#include "Exceptions.h"

#include <QList>
#include <QString>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <mutex>
#include <string>

namespace vexilo {

namespace {

// The face is opened once; a face draws one glyph at a time, so drawing from several threads
// takes turns.
class TFontFile {
public:
    TFontFile()
    {
        if (FT_Init_FreeType(&Library) != 0)
            Library = nullptr;
        else if (FT_New_Face(Library, VEXILO_PICTURE_FONT, 0, &Face) != 0)
            Face = nullptr;
    }
    ~TFontFile()
    {
        if (Face != nullptr)
            FT_Done_Face(Face);
        if (Library != nullptr)
            FT_Done_FreeType(Library);
    }
    TFontFile(const TFontFile&) = delete;
    TFontFile& operator=(const TFontFile&) = delete;

    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
    std::mutex Turn;
};

// FreeType measures in 64ths of a pixel.
int Rounded(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }
int RoundedUp(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }

void Widen(TRect& box, const TRect& by)
{
    box = {std::min(box.Left, by.Left), std::min(box.Top, by.Top), std::max(box.Right, by.Right),
           std::max(box.Bottom, by.Bottom)};
}

// Lays the text out from its start on the baseline at (0, 0) and hands each glyph's coverage to
// paint with the place of its top-left pixel: measuring and painting are one pass, so a text is
// painted exactly inside the extent it was measured with.
template <typename TPaint>
TTextExtent LaidOut(std::string_view text, int pixelSize, TPaint&& paint)
{
    static TFontFile font;
    if (font.Face == nullptr)
        throw Exception("Cannot read the font of the picture's words, " +
                        std::string(VEXILO_PICTURE_FONT));
    const std::lock_guard turn(font.Turn);
    const FT_Face face = font.Face;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(pixelSize, 1)));
    const FT_Size_Metrics& metrics = face->size->metrics;
    TTextExtent extent{0, {0, -RoundedUp(metrics.ascender), 0, RoundedUp(-metrics.descender)}};
    FT_Pos pen = 0;
    // Light hinting snaps the glyphs to the rows only, keeping their shapes and widths.
    for (const char32_t c : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4()) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            continue;
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.width > 0 && bitmap.rows > 0) {
            const int left = Rounded(pen) + glyph->bitmap_left, top = -glyph->bitmap_top;
            Widen(extent.Box, {left, top, left + static_cast<int>(bitmap.width),
                               top + static_cast<int>(bitmap.rows)});
            paint(bitmap, left, top);
        }
        pen += glyph->advance.x;
    }
    extent.Advance = Rounded(pen);
    extent.Box.Right = std::max(extent.Box.Right, extent.Advance);
    return extent;
}

int Mixed(int under, int over, int coverage)
{
    return (under * (255 - coverage) + over * coverage + 127) / 255;
}

} // namespace

TTextExtent TextExtent(std::string_view text, int pixelSize)
{
    return LaidOut(text, pixelSize, [](const FT_Bitmap&, int, int) {});
}

TTextExtent PaintText(QRgb* pixels, qsizetype stride, int width, int height, int x, int y,
                      std::string_view text, int pixelSize, QRgb color)
{
    return LaidOut(text, pixelSize, [&](const FT_Bitmap& bitmap, int left, int top) {
        for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
            const int py = y + top + row;
            if (py < 0 || py >= height)
                continue;
            const unsigned char* coverage = bitmap.buffer + row * bitmap.pitch;
            for (int column = 0; column < static_cast<int>(bitmap.width); ++column) {
                const int px = x + left + column, a = coverage[column];
                if (px < 0 || px >= width || a == 0)
                    continue;
                QRgb& pixel = pixels[py * stride + px];
                pixel = qRgb(Mixed(qRed(pixel), qRed(color), a),
                             Mixed(qGreen(pixel), qGreen(color), a),
                             Mixed(qBlue(pixel), qBlue(color), a));
            }
        }
    });
}

int TextStart(int x, int advance, TTextAnchor anchor)
{
    return anchor == anchorStart ? x : anchor == anchorMiddle ? x - advance / 2 : x - advance;
}

} // namespace vexilo
