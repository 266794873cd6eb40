#pragma once

#include "Canvas.h"
#include "PictureWords.h"
#include "SvgCanvas.h"

#include <string_view>

namespace vexilo {

// The one font of the words on our pictures, DejaVu Sans, read from the file the build found and
// drawn by FreeType with one hinting everywhere: the words of a picture come out as the same
// pixels in the window and in the export, on every machine, with or without a display.
inline constexpr std::string_view PictureFontFamily = "DejaVu Sans";

// The font's glyphs; each laying out raises Exception when the font's file cannot be read.
const TGlyphSource& PictureGlyphs();

TTextExtent PictureTextExtent(std::string_view text, int pixelSize);

// The same font as an SVG names it and lays its words out.
inline constexpr TSvgFont PictureSvgFont{PictureFontFamily, PictureTextExtent};

} // namespace vexilo
