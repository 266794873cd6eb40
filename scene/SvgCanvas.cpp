/*
 * Records lines and white fills as one list in drawing order and turns it into SVG text on
 * request. Each line starts at the current point, which MoveTo sets and LineTo moves on to the
 * line's end, so a chain of LineTo calls draws a connected path. ToSvg only reads the list, so it
 * can be called repeatedly.
 */
#include "SvgCanvas.h"

#include "Colors.h"

#include <algorithm>
#include <cstdio>

namespace vexilo {

namespace {

std::string HexColor(TColor color)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(color), GreenOf(color),
                  BlueOf(color));
    return text;
}

} // namespace

SvgCanvas::SvgCanvas(int width, int height) : Width(width), Height(height) {}

void SvgCanvas::MoveTo(int x, int y)
{
    CurrentX = x;
    CurrentY = y;
}

void SvgCanvas::LineTo(int x, int y)
{
    // The colour is stored with the line, so a later change of pen leaves this one as drawn.
    Elements.push_back({false, Pen, CurrentX, CurrentY, x, y});
    CurrentX = x;
    CurrentY = y;
}

void SvgCanvas::FillRect(const TRect& rect)
{
    // Right and bottom are exclusive: on a 20 x 20 canvas, (-5, 0) to (30, 10) is kept as 0, 0,
    // 20, 10 and written 20 wide and 10 high. A rectangle wholly outside records nothing.
    const int left = std::max(rect.Left, 0);
    const int right = std::min(rect.Right, Width);
    const int top = std::max(rect.Top, 0);
    const int bottom = std::min(rect.Bottom, Height);
    if (left < right && top < bottom)
        Elements.push_back({true, clWhite, left, top, right, bottom});
}

std::size_t SvgCanvas::LineCount() const
{
    return static_cast<std::size_t>(std::count_if(
        Elements.begin(), Elements.end(), [](const Element& e) { return !e.IsFill; }));
}

std::string SvgCanvas::ToSvg() const
{
    const std::string w = std::to_string(Width);
    const std::string h = std::to_string(Height);
    std::string svg;
    svg.reserve(200 + Elements.size() * 80);
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w +
           "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    // Integer coordinates name pixels; the half-pixel shift puts them on the pixel centres, and
    // square caps cover both end pixels, so the lines land where the picture paints them.
    const char* openLines = "<g transform=\"translate(0.5 0.5)\" fill=\"none\" "
                            "stroke-width=\"1\" stroke-linecap=\"square\">\n";
    // Fills stay outside the shifted group, which would move their edges off the pixel borders.
    // Line, line, fill, line gives a group of two, the rectangle, then a group of one, so later
    // elements still paint over earlier ones.
    bool inLines = false;
    for (const Element& e : Elements) {
        if (e.IsFill) {
            if (inLines)
                svg += "</g>\n";
            inLines = false;
            svg += "<rect x=\"" + std::to_string(e.X0) + "\" y=\"" + std::to_string(e.Y0) +
                   "\" width=\"" + std::to_string(e.X1 - e.X0) + "\" height=\"" +
                   std::to_string(e.Y1 - e.Y0) + "\" fill=\"" + HexColor(e.Color) + "\"/>\n";
        } else {
            if (!inLines)
                svg += openLines;
            inLines = true;
            svg += "<line x1=\"" + std::to_string(e.X0) + "\" y1=\"" + std::to_string(e.Y0) +
                   "\" x2=\"" + std::to_string(e.X1) + "\" y2=\"" + std::to_string(e.Y1) +
                   "\" stroke=\"" + HexColor(e.Color) + "\"/>\n";
        }
    }
    if (inLines)
        svg += "</g>\n";
    svg += "</svg>\n";
    return svg;
}

} // namespace vexilo
