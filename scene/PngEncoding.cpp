#include "PngEncoding.h"

#include "Exceptions.h"

#include <QBuffer>
#include <QImageWriter>
#include <QList>

#include <algorithm>
#include <optional>

namespace vexilo {

namespace {

constexpr qsizetype PaletteLimit = 256;
constexpr QRgb Opaque = 0xFF000000u;
// Qt's PNG writer turns a quality into zlib's level (100 - quality) * 9 / 91: here level 1, whose
// plain run matching suits long runs of white.
constexpr int PngQuality = 85;

// The same pixels on an 8-bit palette, in the order the colours first appear; nothing when the
// image has more colours than a palette holds. Lines cross long runs of white, so the palette is
// searched only where a run of one colour ends.
std::optional<QImage> OnPalette(const QImage& image)
{
    if (image.format() != QImage::Format_RGB32)
        return std::nullopt;
    QList<QRgb> palette;
    QImage indexed(image.size(), QImage::Format_Indexed8);
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        const QRgb* const from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* const to = indexed.scanLine(y);
        for (int x = 0; x < width;) {
            const QRgb pixel = from[x] | Opaque; // RGB32 leaves the top byte unused
            const qsizetype index =
                std::find(palette.cbegin(), palette.cend(), pixel) - palette.cbegin();
            if (index == palette.size()) {
                if (index == PaletteLimit)
                    return std::nullopt;
                palette.append(pixel);
            }
            const QRgb* const runEnd =
                std::find_if(from + x + 1, from + width,
                             [pixel](QRgb other) { return (other | Opaque) != pixel; });
            const int next = static_cast<int>(runEnd - from);
            std::fill(to + x, to + next, static_cast<uchar>(index));
            x = next;
        }
    }
    indexed.setColorTable(palette);
    indexed.setDotsPerMeterX(image.dotsPerMeterX());
    indexed.setDotsPerMeterY(image.dotsPerMeterY());
    for (const QString& key : image.textKeys())
        indexed.setText(key, image.text(key));
    return indexed;
}

} // namespace

// A picture of lines has a handful of colours; on a palette its PNG holds a byte per pixel
// instead of three, and zlib's fastest level still makes it smaller than three bytes a pixel at
// the default level did.
QByteArray EncodePng(const QImage& image)
{
    const std::optional<QImage> indexed = OnPalette(image);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    writer.setQuality(PngQuality);
    if (!writer.write(indexed ? *indexed : image))
        throw Exception("Cannot encode the picture as PNG: " + writer.errorString().toStdString());
    return data;
}

} // namespace vexilo
