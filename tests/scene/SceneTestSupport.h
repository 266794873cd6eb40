#pragma once

#include "ImageCanvas.h"
#include "RecordingCanvas.h"
#include "SceneRendering.h"
#include "SilentCanvas.h"

#include <QImage>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace vexilo::testing_support {

inline std::vector<RecordedLine> RecordScene(const TFigure* figure, const TSceneValues& values,
                                             int size = PictureSize)
{
    RecordingCanvas canvas(size, size);
    RenderScene(canvas, size, size, figure, values);
    return canvas.Lines;
}

// A literal 0 picks this overload, since int matches exactly and a null pointer needs a
// conversion, so it means the figure at index 0.
inline std::vector<RecordedLine> RecordScene(int figureIndex, const TSceneValues& values,
                                             int size = PictureSize)
{
    return RecordScene(FigureAt(figureIndex), values, size);
}

// The picture rebuilt from the lines alone: a white image with each line drawn in turn.
inline QImage PictureFromLines(const std::vector<RecordedLine>& lines, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    TImageCanvas canvas(image);
    for (const RecordedLine& line : lines) {
        canvas.SetPenColor(line.Color);
        canvas.DrawLine(line.X0, line.Y0, line.X1, line.Y1);
    }
    return image;
}

inline QImage PictureFromLines(const std::vector<RecordedLine>& lines, int size = PictureSize)
{
    return PictureFromLines(lines, size, size);
}

// A pixel of a canvas, rows counted downward.
struct Pixel {
    int Column, Row;
};

// Where a view's own pipeline puts a point on a canvas of width x height.
inline Pixel PixelInView(const TSceneView& view, int width, int height, const THVector& point)
{
    TSilentCanvas canvas(width, height);
    TPantoGraph p(canvas);
    SetUpPantograph(p, view);
    THVector e;
    p.TransformPoint(point, e);
    std::int32_t X, Y;
    p.WorldToPixel(e, X, Y);
    return {X, p.BottomLimit - Y};
}

// How many pixels of the colour stand side by side across a line at a pixel of it, the most in
// a run within three pixels of it, the line running on toward the other pixel: down the column
// where it runs more across than up, else along the row.
inline int WidthAcross(const QImage& image, TColor color, Pixel on, Pixel along)
{
    const bool runsAcross = std::abs(along.Column - on.Column) >= std::abs(along.Row - on.Row);
    const QRgb wanted = qRgb(RedOf(color), GreenOf(color), BlueOf(color));
    int widest = 0, run = 0;
    for (int k = -3; k <= 3; ++k) {
        const int x = runsAcross ? on.Column : on.Column + k;
        const int y = runsAcross ? on.Row + k : on.Row;
        const bool of = image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFFu) == (wanted & 0xFFFFFFu);
        run = of ? run + 1 : 0;
        widest = std::max(widest, run);
    }
    return widest;
}

// A text element as written: its words and its attributes.
struct SvgText {
    QString Words, X, Y, Anchor, Fill, Family, Size;
    QString GroupTransform; // of the group around it, if any
};

// What an SVG picture holds: its size, its white rectangles, its lines and its texts, in
// document order.
struct SvgPicture {
    bool WellFormed = false;
    QString Width, Height, ViewBox;
    std::vector<TRect> WhiteRects;
    std::vector<RecordedLine> Lines;
    std::vector<QString> LineGroupTransforms; // of the group around each line
    std::vector<SvgText> Texts;
    int OtherElements = 0;
};

// Reads the text in one pass and keeps the transforms of the open groups on a stack, whose top is
// the innermost group. Elements that are not recognised, including rectangles of another fill, are
// counted rather than dropped.
inline SvgPicture ReadSvg(const QByteArray& text)
{
    SvgPicture picture;
    QXmlStreamReader reader(text);
    std::vector<QString> groupTransforms;
    const auto number = [](const QXmlStreamAttributes& a, const char* name) {
        // A missing attribute, or one that is not a whole number, such as 1.5, reads as 0.
        return a.value(QLatin1String(name)).toInt();
    };
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("g"))
            groupTransforms.pop_back();
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        const auto name = reader.name();
        if (name == QLatin1String("svg")) {
            picture.Width = a.value(QLatin1String("width")).toString();
            picture.Height = a.value(QLatin1String("height")).toString();
            picture.ViewBox = a.value(QLatin1String("viewBox")).toString();
        } else if (name == QLatin1String("g")) {
            // Pushed even when there is no transform, as each closing g pops one entry.
            groupTransforms.push_back(a.value(QLatin1String("transform")).toString());
        } else if (name == QLatin1String("rect") &&
                   a.value(QLatin1String("fill")) == QLatin1String("#ffffff")) {
            const int x = number(a, "x"), y = number(a, "y");
            picture.WhiteRects.push_back(
                {x, y, x + number(a, "width"), y + number(a, "height")});
        } else if (name == QLatin1String("line")) {
            const QString stroke = a.value(QLatin1String("stroke")).toString();
            bool hex = false;
            const uint rgb = stroke.mid(1).toUInt(&hex, 16);
            const bool ok = hex && stroke.size() == 7 && stroke.startsWith(QLatin1Char('#'));
            // Swaps red and blue, as TColor keeps red in the low byte: #ff8000 becomes 0x0080FF.
            const TColor color = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
            // A stroke not of the form # and six hex digits gets a value with its top byte set,
            // which no valid stroke can give.
            picture.Lines.push_back({ok ? color : 0xFFFFFFFFu, number(a, "x1"), number(a, "y1"),
                                     number(a, "x2"), number(a, "y2")});
            picture.LineGroupTransforms.push_back(groupTransforms.empty() ? QString()
                                                                          : groupTransforms.back());
        } else if (name == QLatin1String("text")) {
            const auto value = [&](const char* attribute) {
                return a.value(QLatin1String(attribute)).toString();
            };
            SvgText element{{}, value("x"), value("y"), value("text-anchor"), value("fill"),
                         value("font-family"), value("font-size"),
                         groupTransforms.empty() ? QString() : groupTransforms.back()};
            // Moves the reader to the closing tag, so the attributes are taken beforehand; a child
            // element inside the text is an error and leaves WellFormed false.
            element.Words = reader.readElementText();
            picture.Texts.push_back(element);
        } else {
            ++picture.OtherElements;
        }
    }
    picture.WellFormed = !reader.hasError();
    return picture;
}

} // namespace vexilo::testing_support
