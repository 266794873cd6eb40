#include "PictureFont.h"

#include "Exceptions.h"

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
int RoundedUp(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }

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

// The glyphs as FreeType draws them from the font's file, each drawn once.
class TFontGlyphs : public TGlyphSource {
public:
    TTextExtent LaidOut(std::string_view text, int pixelSize,
                        const TGlyphPaint& paint) const override
    {
        TFontFile& font = PictureFontFile();
        if (!font.Readable())
            throw Exception("Cannot read the font of the picture's words, " +
                            std::string(VEXILO_PICTURE_FONT));
        pixelSize = std::max(pixelSize, 1);
        const std::lock_guard turn(font.Turn);
        TSizedGlyphs& sized = font.At(pixelSize);
        return LayOutGlyphs(
            text, sized.Ascent, sized.Descent,
            [&](char32_t c) { return font.Glyph(sized, pixelSize, c); }, paint);
    }
};

} // namespace

const TGlyphSource& PictureGlyphs()
{
    static const TFontGlyphs glyphs;
    return glyphs;
}

TTextExtent PictureTextExtent(std::string_view text, int pixelSize)
{
    return PictureGlyphs().LaidOut(text, pixelSize, [](const TGlyph&, int) {});
}

TPictureFontSize PictureFontAt(int pixelSize, std::u32string_view characters)
{
    TPictureFontSize size;
    PictureGlyphs().LaidOut("", pixelSize, {}); // raises where the font cannot be read
    TFontFile& font = PictureFontFile();
    const std::lock_guard turn(font.Turn);
    TSizedGlyphs& sized = font.At(pixelSize);
    size.Ascent = sized.Ascent;
    size.Descent = sized.Descent;
    for (const char32_t c : characters)
        if (const TGlyph* glyph = font.Glyph(sized, pixelSize, c))
            size.Glyphs.emplace_back(c, *glyph);
    return size;
}

} // namespace vexilo
