#pragma once

#include "Canvas.h"
#include "SvgCanvas.h"

#include <QRgb>

#include <string_view>

namespace vexilo {

// The one font of the words on our pictures, DejaVu Sans, read from the file the build found and
// drawn by FreeType with one hinting everywhere: the words of a picture come out as the same
// pixels in the window and in the export, on every machine, with or without a display.
inline constexpr std::string_view PictureFontFamily = "DejaVu Sans";

// Raises Exception when the font's file cannot be read.
TTextExtent PictureTextExtent(std::string_view text, int pixelSize);

// The same font as an SVG names it and lays its words out.
inline constexpr TSvgFont PictureSvgFont{PictureFontFamily, PictureTextExtent};

// Paints the text, UTF-8, its start on the baseline at (x, y), blending the colour into the
// pixels by each glyph's coverage; what falls off the image is left out. Returns its extent.
TTextExtent PaintText(QRgb* pixels, qsizetype stride, int width, int height, int x, int y,
                      std::string_view text, int pixelSize, QRgb color);

// Where a text whose advance is given starts, when it is anchored at x.
int TextStart(int x, int advance, TTextAnchor anchor);

} // namespace vexilo
