#pragma once

#include "Canvas.h"
#include "PictureWords.h"
#include "SvgCanvas.h"

#include <string_view>
#include <utility>
#include <vector>

namespace vexilo {

// The one font of the words on our pictures, DejaVu Sans, read from the file the build found and
// drawn by FreeType with one hinting everywhere: the words of a picture come out as the same
// pixels in the window and in the export, on every machine, with or without a display.
inline constexpr std::string_view PictureFontFamily = "DejaVu Sans";

// The font's glyphs; each laying out raises Exception when the font's file cannot be read.
const TGlyphSource& PictureGlyphs();

TTextExtent PictureTextExtent(std::string_view text, int pixelSize);

// The font at one size: its ascent and descent, and the glyphs of the characters that it has,
// as the words are laid out from them; what the page keeps of it.
struct TPictureFontSize {
    int Ascent = 0, Descent = 0;
    std::vector<std::pair<char32_t, TGlyph>> Glyphs;
};
TPictureFontSize PictureFontAt(int pixelSize, std::u32string_view characters);

// The same font as an SVG names it and lays its words out.
inline constexpr TSvgFont PictureSvgFont{PictureFontFamily, PictureTextExtent};

} // namespace vexilo
