/*
 * Writes the glyphs of one font size as a flat run of bytes, and reads such bytes back to lay out
 * text with them. GlyphTableBytes and Load mirror each other field by field with nothing between
 * the fields to mark them, so a change to a field's order or width must be made in both. Load
 * files what it read under its pixel size, where LaidOut looks it up.
 */
#include "GlyphTable.h"

#include "Exceptions.h"

namespace vexilo {

namespace {

// Each number is a byte, a glyph's place offset by 128, but for a character and an advance; a
// larger one would be read back as another.
void Put(std::vector<unsigned char>& table, int value)
{
    if (value < 0 || value > 255)
        throw Exception("A glyph of the page's is too large for its file");
    table.push_back(static_cast<unsigned char>(value));
}

class TTableReader {
public:
    TTableReader(const unsigned char* data, std::size_t size) : At(data), End(data + size) {}
    int Byte() { return *Bytes(1); }
    const unsigned char* Bytes(std::size_t count)
    {
        // Compared with what is left before At moves, so At never passes End.
        if (static_cast<std::size_t>(End - At) < count)
            throw Exception("The page's glyphs end too soon");
        return std::exchange(At, At + count);
    }
    bool Done() const { return At == End; }

private:
    const unsigned char* At;
    const unsigned char* End;
};

constexpr int Shades = 15; // as the words are painted

} // namespace

std::vector<unsigned char> GlyphTableBytes(int pixelSize, int ascent, int descent,
                                           const std::vector<std::pair<char32_t, TGlyph>>& glyphs)
{
    std::vector<unsigned char> table;
    Put(table, pixelSize);
    Put(table, ascent);
    Put(table, descent);
    // The count is one byte, so more than 255 glyphs raise the exception in Put.
    Put(table, static_cast<int>(glyphs.size()));
    for (const auto& [c, glyph] : glyphs) {
        Put(table, static_cast<int>(c & 0xFF));
        Put(table, static_cast<int>((c >> 8) & 0xFF));
        Put(table, static_cast<int>(c >> 16));
        Put(table, glyph.Left + 128);
        Put(table, glyph.Top + 128);
        Put(table, glyph.Width);
        Put(table, glyph.Rows);
        Put(table, static_cast<int>(glyph.Advance & 0xFF));
        Put(table, static_cast<int>(glyph.Advance >> 8));
        // Rounds to the nearest shade, 0 to 15, and spreads it over 0 to 255 again: 100 gives
        // shade 6, stored as 102. No length is written: Load takes Width * Rows bytes, so Coverage
        // must hold exactly that many.
        for (const unsigned char coverage : glyph.Coverage)
            Put(table, (coverage * Shades + 127) / 255 * 255 / Shades);
    }
    return table;
}

int TGlyphTable::Load(const unsigned char* data, std::size_t size)
{
    TTableReader read(data, size);
    const int pixelSize = read.Byte();
    TSize sized;
    sized.Ascent = read.Byte();
    sized.Descent = read.Byte();
    for (int count = read.Byte(); count > 0; --count) {
        auto c = static_cast<char32_t>(read.Byte());
        c |= static_cast<char32_t>(read.Byte()) << 8;
        c |= static_cast<char32_t>(read.Byte()) << 16;
        TGlyph glyph;
        glyph.Left = read.Byte() - 128;
        glyph.Top = read.Byte() - 128;
        glyph.Width = read.Byte();
        glyph.Rows = read.Byte();
        glyph.Advance = read.Byte();
        glyph.Advance |= read.Byte() << 8;
        // At most 255 * 255 = 65025, which an int holds.
        const auto pixels = static_cast<std::size_t>(glyph.Width * glyph.Rows);
        const unsigned char* coverage = read.Bytes(pixels);
        glyph.Coverage.assign(coverage, coverage + pixels);
        // For a character listed twice, emplace keeps the first glyph.
        sized.Glyphs.emplace(c, std::move(glyph));
    }
    if (!read.Done())
        throw Exception("The page's glyphs run on past their last");
    // Stored only once all the bytes have been read, so a throw above leaves Sizes untouched; a
    // size loaded again replaces the earlier one.
    Sizes[pixelSize] = std::move(sized);
    return pixelSize;
}

TTextExtent TGlyphTable::LaidOut(std::string_view text, int pixelSize,
                                 const TGlyphPaint& paint) const
{
    const auto loaded = Sizes.find(pixelSize);
    if (loaded == Sizes.end())
        return {};
    const TSize& sized = loaded->second;
    return LayOutGlyphs(
        text, sized.Ascent, sized.Descent,
        [&](char32_t c) -> const TGlyph* {
            const auto found = sized.Glyphs.find(c);
            return found != sized.Glyphs.end() ? &found->second : nullptr;
        },
        paint);
}

} // namespace vexilo
