#include "PictureFile.h"

#include "CoverageCanvas.h"
#include "Exceptions.h"
#include "ImageCanvas.h"
#include "PictureFont.h"
#include "SceneRendering.h"
#include "SvgCanvas.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <vector>

namespace vexilo {

namespace {

// Whether the image has no more colours than a palette holds. Qt would put an image of more
// colours on a palette too, by quantising it, which changes pixels.
bool FitsOnPalette(const QImage& image)
{
    constexpr std::size_t PaletteSize = 256;
    std::vector<QRgb> colours;
    QRgb last = 0;
    bool any = false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (any && row[x] == last)
                continue; // lines cross long runs of white
            any = true;
            last = row[x];
            if (std::find(colours.cbegin(), colours.cend(), last) != colours.cend())
                continue;
            if (colours.size() == PaletteSize)
                return false;
            colours.push_back(last);
        }
    }
    return true;
}

} // namespace

QByteArray EncodePng(const QImage& image)
{
    // Qt's PNG writer turns a quality into zlib's level (100 - quality) * 9 / 91: here level 1,
    // whose plain run matching suits long runs of white.
    constexpr int PngQuality = 85;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    writer.setQuality(PngQuality);
    // On a palette, a byte a pixel instead of three: a smaller file at zlib's fastest level
    // than three bytes a pixel at its default. The palette is the colours in the order they
    // first appear.
    const bool written = FitsOnPalette(image)
                             ? writer.write(image.convertToFormat(QImage::Format_Indexed8))
                             : writer.write(image);
    if (!written)
        throw Exception("Cannot encode the picture as PNG: " + writer.errorString().toStdString());
    return data;
}

TDrawnImage DrawImage(int width, int height, const TPictureDrawing& draw, QImage spare)
{
    if (spare.size() != QSize(width, height) || spare.format() != QImage::Format_RGB32)
        spare = QImage(width, height, QImage::Format_RGB32);
    TDrawnImage drawn{std::move(spare), false};
    TImageCanvas canvas(drawn.Image);
    TCoverageCanvas coverage(canvas);
    draw(coverage, width, height);
    drawn.ShowsFigure = coverage.AnyLineInPicture();
    return drawn;
}

TPicture MakePicture(TPictureKind kind, int width, int height, const TPictureDrawing& draw)
{
    TPicture picture;
    if (kind == TPictureKind::Png) {
        const TDrawnImage drawn = DrawImage(width, height, draw);
        picture.ShowsFigure = drawn.ShowsFigure;
        picture.Data = EncodePng(drawn.Image);
    } else {
        TSvgCanvas canvas(width, height, PictureSvgFont);
        TCoverageCanvas coverage(canvas);
        draw(coverage, width, height);
        picture.ShowsFigure = coverage.AnyLineInPicture();
        picture.Data = QByteArray::fromStdString(canvas.ToSvg());
    }
    return picture;
}

TPicture MakePicture(TPictureKind kind, int size, const TPictureDrawing& draw)
{
    return MakePicture(kind, size, size, draw);
}

TPicture MakePicture(TPictureKind kind, int size, const TFigure* figure, const TSceneValues& values,
                     TViewProjection projection)
{
    return MakePicture(kind, size, [&](TCanvas& canvas, int width, int height) {
        RenderScene(canvas, width, height, figure, values, projection);
    });
}

TPicture MakePicture(TPictureKind kind, int size, int figureIndex, const TSceneValues& values,
                     TViewProjection projection)
{
    return MakePicture(kind, size, FigureAt(figureIndex), values, projection);
}

void WritePicture(const QString& fileName, const TFigure* figure, const TSceneValues& values,
                  TViewProjection projection)
{
    const std::string name = QFile::encodeName(fileName).toStdString();
    const auto kind = PictureKindOf(name);
    if (!kind)
        throw Exception(UnknownKindMessage(name));
    // The whole picture is made before any file is opened, so a drawing error touches no file.
    WriteFileWhole(name, MakePicture(*kind, PictureSize, figure, values, projection).Bytes());
}

void WritePicture(const QString& fileName, int figureIndex, const TSceneValues& values,
                  TViewProjection projection)
{
    WritePicture(fileName, FigureAt(figureIndex), values, projection);
}

} // namespace vexilo
