#include "SvgCanvas.h"

#include "Colors.h"

#include <charconv>
#include <string_view>
#include <utility>

namespace vexilo {

namespace {

// Appends to one growing text: numbers and colours are written straight into it, without a
// temporary string for each.
class TSvgText {
public:
    explicit TSvgText(std::size_t expectedSize) { Text.reserve(expectedSize); }

    TSvgText& operator<<(std::string_view text)
    {
        Text.append(text);
        return *this;
    }
    TSvgText& operator<<(int value)
    {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        Text.append(digits, end);
        return *this;
    }
    // Text as XML character data, the characters of markup written as references.
    TSvgText& Escaped(std::string_view text)
    {
        for (const char c : text) {
            switch (c) {
            case '&': Text.append("&amp;"); break;
            case '<': Text.append("&lt;"); break;
            case '>': Text.append("&gt;"); break;
            case '"': Text.append("&quot;"); break;
            case '\'': Text.append("&apos;"); break;
            default: Text.push_back(c);
            }
        }
        return *this;
    }
    // #rrggbb, red being the colour's low byte.
    void Color(TColor color)
    {
        constexpr char Hex[] = "0123456789abcdef";
        const int channels[] = {RedOf(color), GreenOf(color), BlueOf(color)};
        char text[7] = {'#'};
        for (int i = 0; i < 3; ++i) {
            text[1 + 2 * i] = Hex[(channels[i] >> 4) & 15];
            text[2 + 2 * i] = Hex[channels[i] & 15];
        }
        Text.append(text, sizeof text);
    }

    std::string Text;
};

} // namespace

TSvgCanvas::TSvgCanvas(int width, int height, TSvgFont font)
    : Width(width), Height(height), Font(font)
{
}

void TSvgCanvas::DrawLine(int x0, int y0, int x1, int y1)
{
    Elements.push_back({kindLine, Pen, x0, y0, x1, y1});
}

void TSvgCanvas::FillRect(const TRect& rect)
{
    const TRect fill = OnCanvas(rect, Width, Height);
    if (!fill.IsEmpty())
        Elements.push_back({kindFill, clWhite, fill.Left, fill.Top, fill.Right, fill.Bottom});
}

TTextExtent TSvgCanvas::TextExtent(std::string_view text, int pixelSize) const
{
    return Font.Extent != nullptr ? Font.Extent(text, pixelSize) : TTextExtent{};
}

void TSvgCanvas::DrawText(int x, int y, std::string_view text, TTextAnchor anchor, int pixelSize)
{
    if (Font.Extent == nullptr)
        return;
    Elements.push_back({kindText, Pen, x, y, pixelSize, static_cast<int>(Texts.size())});
    Texts.push_back({std::string(text), anchor});
}

std::string TSvgCanvas::ToSvg() const
{
    TSvgText svg(200 + Elements.size() * 80);
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << Width
        << "\" height=\"" << Height << "\" viewBox=\"0 0 " << Width << " " << Height << "\">\n";
    // Integer coordinates name pixels; the half-pixel shift puts them on the pixel centres, and
    // square caps cover both end pixels, so the lines land where the picture paints them.
    constexpr std::string_view OpenLines = "<g transform=\"translate(0.5 0.5)\" fill=\"none\" "
                                           "stroke-width=\"1\" stroke-linecap=\"square\">\n";
    // Words stand on their baselines at pixel edges, as the picture paints them, in the font
    // the picture is painted with.
    constexpr std::string_view Anchors[] = {"start", "middle", "end"};
    bool inLines = false;
    for (const Element& e : Elements) {
        if (e.Kind != kindLine) {
            if (inLines)
                svg << "</g>\n";
            inLines = false;
        }
        if (e.Kind == kindText) {
            const Text& text = Texts[static_cast<std::size_t>(e.Y1)];
            svg << "<text x=\"" << e.X0 << "\" y=\"" << e.Y0 << "\" font-family=\""
                << Font.Family << "\" font-size=\"" << e.X1 << "\" text-anchor=\""
                << Anchors[text.Anchor] << "\" fill=\"";
            svg.Color(e.Color);
            svg << "\">";
            svg.Escaped(text.Words) << "</text>\n";
            continue;
        }
        if (e.Kind == kindFill) {
            svg << "<rect x=\"" << e.X0 << "\" y=\"" << e.Y0 << "\" width=\"" << e.X1 - e.X0
                << "\" height=\"" << e.Y1 - e.Y0 << "\" fill=\"";
        } else {
            if (!inLines)
                svg << OpenLines;
            inLines = true;
            svg << "<line x1=\"" << e.X0 << "\" y1=\"" << e.Y0 << "\" x2=\"" << e.X1
                << "\" y2=\"" << e.Y1 << "\" stroke=\"";
        }
        svg.Color(e.Color);
        svg << "\"/>\n";
    }
    if (inLines)
        svg << "</g>\n";
    svg << "</svg>\n";
    return std::move(svg.Text);
}

} // namespace vexilo
