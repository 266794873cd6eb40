#pragma once

#include "PictureWords.h"
#include "SceneValueRanges.h"

#include <cstddef>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vexilo {

// What the page keeps of the pictures' font: the sizes of the words of the Observer View and
// After the Division on every picture the export draws, from 16 to 4096 pixels a side, and the
// plane of the division's smaller ones; and the characters of their words: the observer's
// names and legend (render/ObserverLabels.cpp), After the Division's sentences with their
// depths, percentages and the 2D/W of the pyramid's frame (render/DividedScene.cpp), and the
// plane's codes and ends, "A 9" and "1: 0" (render/NineRegions.cpp).
inline constexpr TValueRange PageGlyphSizes{11, 128};
inline constexpr std::u32string_view PageGlyphCharacters =
    U" %'()+,-./0123456789:;=ABDPSTWabcdefghijklmnopqrstuvwxyz|\u2014";

// The glyphs of one size as bytes, a file of the page's: the size, the characters, the font's
// ascent and descent, and each character's glyph. A glyph keeps its coverage only as the shades
// that words are painted in, which paint the same pixels and pack tighter. Raises Exception
// where a number does not fit its bytes.
std::vector<unsigned char> GlyphTableBytes(int pixelSize, int ascent, int descent,
                                           const std::vector<std::pair<char32_t, TGlyph>>& glyphs);

// The glyphs of the sizes loaded so far. A size or a character that it has not has no glyph: a
// word at a size not loaded measures as empty, and so is left out as on a canvas without words.
class TGlyphTable : public TGlyphSource {
public:
    // Adds the size that the bytes hold and returns it; raises Exception for bytes that hold no
    // size, and the table stays as it was.
    int Load(const unsigned char* data, std::size_t size);
    TTextExtent LaidOut(std::string_view text, int pixelSize,
                        const TGlyphPaint& paint) const override;

private:
    struct TSize {
        int Ascent = 0, Descent = 0;
        std::unordered_map<char32_t, TGlyph> Glyphs;
    };
    std::map<int, TSize> Sizes;
};

} // namespace vexilo
