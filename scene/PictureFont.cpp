#include "PictureFont.h"

#include "Exceptions.h"

#include <QList>
#include <QString>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace vexilo {

namespace {

// FreeType measures in 64ths of a pixel.
int Rounded(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }
int RoundedUp(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }

// One character drawn at one size: its coverage, the place of its top-left pixel against its
// start on the baseline, and how far it moves the next one.
struct TGlyph {
    int Left = 0, Top = 0, Width = 0, Rows = 0;
    FT_Pos Advance = 0;
    std::vector<unsigned char> Coverage; // Width x Rows, row by row
};

// The glyphs of one size, and the font's ascent and descent there.
struct TSizedGlyphs {
    int Ascent = 0, Descent = 0;
    std::unordered_map<char32_t, TGlyph> Glyphs;
};

// The face, opened once, and every glyph it has drawn, kept: a word on a picture redrawn at
// every step of an animation is laid out from glyphs drawn once. A face draws one glyph at a
// time, so the threads that draw words take turns.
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

    bool Readable() const { return Face != nullptr; }

    TSizedGlyphs& At(int pixelSize)
    {
        // A window resized through many sizes would keep them all: only a few stay.
        if (Sizes.size() >= 8 && Sizes.find(pixelSize) == Sizes.end())
            Sizes.clear();
        auto [at, added] = Sizes.try_emplace(pixelSize);
        if (added) {
            SetSize(pixelSize);
            const FT_Size_Metrics& metrics = Face->size->metrics;
            at->second.Ascent = RoundedUp(metrics.ascender);
            at->second.Descent = RoundedUp(-metrics.descender);
        }
        return at->second;
    }

    // The glyph, drawn the first time it is asked for; none where the font cannot draw it.
    const TGlyph* Glyph(TSizedGlyphs& sized, int pixelSize, char32_t c)
    {
        if (const auto kept = sized.Glyphs.find(c); kept != sized.Glyphs.end())
            return &kept->second;
        SetSize(pixelSize);
        // Light hinting snaps the glyphs to the rows only, keeping their shapes and widths.
        if (FT_Load_Char(Face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            return nullptr;
        const FT_GlyphSlot slot = Face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        TGlyph glyph;
        glyph.Advance = slot->advance.x;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.width > 0 && bitmap.rows > 0) {
            glyph.Left = slot->bitmap_left;
            glyph.Top = -slot->bitmap_top;
            glyph.Width = static_cast<int>(bitmap.width);
            glyph.Rows = static_cast<int>(bitmap.rows);
            for (int row = 0; row < glyph.Rows; ++row) {
                const unsigned char* line = bitmap.buffer + row * bitmap.pitch;
                glyph.Coverage.insert(glyph.Coverage.end(), line, line + glyph.Width);
            }
        }
        return &sized.Glyphs.emplace(c, std::move(glyph)).first->second;
    }

    std::mutex Turn;

private:
    void SetSize(int pixelSize)
    {
        if (pixelSize != FaceSize)
            FT_Set_Pixel_Sizes(Face, 0, static_cast<FT_UInt>(pixelSize));
        FaceSize = pixelSize;
    }

    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
    int FaceSize = 0;
    std::map<int, TSizedGlyphs> Sizes;
};

TFontFile& PictureFontFile()
{
    static TFontFile font;
    return font;
}

void Widen(TRect& box, const TRect& by)
{
    box = {std::min(box.Left, by.Left), std::min(box.Top, by.Top), std::max(box.Right, by.Right),
           std::max(box.Bottom, by.Bottom)};
}

// Lays the text out from its start on the baseline at (0, 0) and hands each glyph to paint with
// the place of its top-left pixel: measuring and painting are one pass, so a text is painted
// exactly inside the extent it was measured with.
template <typename TPaint>
TTextExtent LaidOut(std::string_view text, int pixelSize, TPaint&& paint)
{
    TFontFile& font = PictureFontFile();
    if (!font.Readable())
        throw Exception("Cannot read the font of the picture's words, " +
                        std::string(VEXILO_PICTURE_FONT));
    pixelSize = std::max(pixelSize, 1);
    const std::lock_guard turn(font.Turn);
    TSizedGlyphs& sized = font.At(pixelSize);
    TTextExtent extent{0, {0, -sized.Ascent, 0, sized.Descent}};
    FT_Pos pen = 0;
    for (const char32_t c :
         QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4()) {
        const TGlyph* glyph = font.Glyph(sized, pixelSize, c);
        if (glyph == nullptr)
            continue;
        if (!glyph->Coverage.empty()) {
            const int left = Rounded(pen) + glyph->Left;
            Widen(extent.Box, {left, glyph->Top, left + glyph->Width, glyph->Top + glyph->Rows});
            paint(*glyph, left);
        }
        pen += glyph->Advance;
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

TTextExtent PictureTextExtent(std::string_view text, int pixelSize)
{
    return LaidOut(text, pixelSize, [](const TGlyph&, int) {});
}

TTextExtent PaintText(QRgb* pixels, qsizetype stride, int width, int height, int x, int y,
                      std::string_view text, int pixelSize, QRgb color)
{
    // A pixel that a glyph touches takes one of a few shades from white to the colour, whatever
    // lay under it: the words keep clear of the lines they cross, and a picture with words keeps
    // to few colours, so that an animation of it still fits a GIF's 256.
    constexpr int Shades = 15;
    return LaidOut(text, pixelSize, [&](const TGlyph& glyph, int left) {
        for (int row = 0; row < glyph.Rows; ++row) {
            const int py = y + glyph.Top + row;
            if (py < 0 || py >= height)
                continue;
            const unsigned char* coverage = glyph.Coverage.data() + row * glyph.Width;
            for (int column = 0; column < glyph.Width; ++column) {
                const int px = x + left + column;
                const int shade = (coverage[column] * Shades + 127) / 255;
                if (px < 0 || px >= width || shade == 0)
                    continue;
                const int a = shade * 255 / Shades;
                pixels[py * stride + px] = qRgb(Mixed(255, qRed(color), a),
                                                Mixed(255, qGreen(color), a),
                                                Mixed(255, qBlue(color), a));
            }
        }
    });
}

int TextStart(int x, int advance, TTextAnchor anchor)
{
    return anchor == anchorStart ? x : anchor == anchorMiddle ? x - advance / 2 : x - advance;
}

} // namespace vexilo
