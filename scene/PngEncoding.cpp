#include "PngEncoding.h"

#include "Exceptions.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QList>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include <zlib.h>

namespace vexilo {

namespace {

constexpr std::size_t PaletteLimit = 256;
constexpr QRgb Opaque = 0xFF000000u;
// Qt's PNG writer turns a quality into zlib's level (100 - quality) * 9 / 91: here level 1, whose
// plain run matching suits long runs of white.
constexpr int PngQuality = 85;
constexpr int ZlibLevel = 1;
// libpng's defaults, which the file written here shares with Qt's byte for byte: its zlib
// memory level and the size of its image data chunks.
constexpr int ZlibMemoryLevel = 8;
constexpr std::size_t DataChunkSize = 8192;
// Below this much image data libpng gives zlib a smaller window than the largest.
constexpr std::size_t SmallImageData = 16384;
constexpr std::size_t ZlibLookahead = 262;

// The rows as PNG compresses them: each one a filter byte (none) and a palette index a pixel,
// the colours in the order they first appear.
struct TIndexedRows {
    std::vector<QRgb> Palette;
    std::vector<uchar> Data;
};

// The colour's place on the palette, where it is added if new; nothing when the palette is full.
// Out of line, so that the loop over the pixels keeps its own values in registers.
[[gnu::noinline]] std::optional<uchar> PaletteIndex(std::vector<QRgb>& palette, QRgb colour)
{
    const auto index =
        static_cast<std::size_t>(std::find(palette.cbegin(), palette.cend(), colour) - palette.cbegin());
    if (index == palette.size()) {
        if (index == PaletteLimit)
            return std::nullopt;
        palette.push_back(colour);
    }
    return static_cast<uchar>(index);
}

// Nothing when the image has more colours than a palette holds. Lines cross long runs of white,
// so the palette is searched only where the colour changes.
[[gnu::noinline]] std::optional<TIndexedRows> IndexedRows(const QImage& image)
{
    const std::size_t width = static_cast<std::size_t>(image.width());
    TIndexedRows rows;
    rows.Data.resize((width + 1) * static_cast<std::size_t>(image.height()));
    uchar* to = rows.Data.data();
    QRgb last = 0; // no opaque colour
    uchar lastIndex = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        *to++ = 0; // no filter
        for (const QRgb* const end = from + width; from != end; ++from) {
            const QRgb pixel = *from | Opaque; // RGB32 leaves the top byte unused
            if (pixel != last) {
                const std::optional<uchar> index = PaletteIndex(rows.Palette, pixel);
                if (!index)
                    return std::nullopt;
                last = pixel;
                lastIndex = *index;
            }
            *to++ = lastIndex;
        }
    }
    return rows;
}

// Qt writes a palette that is the start of the grey ramp as grey, and an image that carries more
// than its pixels and resolution with more chunks: those are left to Qt.
bool WrittenHereAsQtWouldWriteIt(const QImage& image, const TIndexedRows& rows)
{
    bool greyRamp = true;
    for (std::size_t k = 0; k < rows.Palette.size() && greyRamp; ++k) {
        const int level = static_cast<int>(k);
        greyRamp = rows.Palette[k] == qRgb(level, level, level);
    }
    return !greyRamp && image.textKeys().isEmpty() && !image.colorSpace().isValid() &&
           image.offset().isNull();
}

void AppendBigEndian(QByteArray& out, quint32 value)
{
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    out.append(bytes, 4);
}

void AppendChunk(QByteArray& png, const char (&type)[5], const uchar* data, std::size_t size)
{
    AppendBigEndian(png, static_cast<quint32>(size));
    const qsizetype start = png.size();
    png.append(type, 4);
    png.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto* checked = reinterpret_cast<const Bytef*>(png.constData() + start);
    AppendBigEndian(png, static_cast<quint32>(crc32(0, checked, static_cast<uInt>(size + 4))));
}

// The window that libpng gives zlib: the smallest that holds a small image's data whole.
int WindowBits(std::size_t dataSize)
{
    int bits = MAX_WBITS;
    if (dataSize <= SmallImageData)
        for (std::size_t half = std::size_t{1} << (bits - 1); dataSize + ZlibLookahead <= half;
             half >>= 1)
            --bits;
    return bits;
}

// libpng then names in the stream's header the smallest window that inflating needs, which
// leaves out zlib's lookahead.
void NarrowHeaderWindow(uchar* header, std::size_t dataSize)
{
    if (dataSize > SmallImageData)
        return;
    unsigned int info = header[0] >> 4u;
    for (std::size_t half = std::size_t{1} << (info + 7); info > 0 && dataSize <= half; half >>= 1)
        --info;
    header[0] = static_cast<uchar>((header[0] & 0x0Fu) | (info << 4u));
    const unsigned int flags = header[1] & 0xE0u;
    header[1] = static_cast<uchar>(flags + 0x1Fu - ((unsigned{header[0]} << 8u) + flags) % 0x1Fu);
}

std::vector<uchar> Deflated(const std::vector<uchar>& data)
{
    z_stream stream{};
    if (deflateInit2(&stream, ZlibLevel, Z_DEFLATED, WindowBits(data.size()), ZlibMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw Exception("Cannot encode the picture as PNG: zlib does not start");
    std::vector<uchar> out(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data()); // zlib's input is not const
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw Exception("Cannot encode the picture as PNG: zlib cannot compress it");
    NarrowHeaderWindow(out.data(), data.size());
    return out;
}

QByteArray IndexedPng(const QImage& image, const TIndexedRows& rows)
{
    const std::vector<uchar> compressed = Deflated(rows.Data);
    QByteArray png;
    png.reserve(static_cast<qsizetype>(compressed.size() + 200));
    png.append("\x89PNG\r\n\x1A\n", 8);

    QByteArray header;
    AppendBigEndian(header, static_cast<quint32>(image.width()));
    AppendBigEndian(header, static_cast<quint32>(image.height()));
    header.append("\x08\x03\x00\x00\x00", 5); // 8-bit palette, deflate, no filter, no interlace
    AppendChunk(png, "IHDR", reinterpret_cast<const uchar*>(header.constData()), 13);

    std::vector<uchar> palette;
    for (const QRgb colour : rows.Palette)
        palette.insert(palette.end(), {static_cast<uchar>(qRed(colour)),
                                       static_cast<uchar>(qGreen(colour)),
                                       static_cast<uchar>(qBlue(colour))});
    AppendChunk(png, "PLTE", palette.data(), palette.size());

    if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0) {
        QByteArray resolution;
        AppendBigEndian(resolution, static_cast<quint32>(image.dotsPerMeterX()));
        AppendBigEndian(resolution, static_cast<quint32>(image.dotsPerMeterY()));
        resolution.append('\x01'); // per metre
        AppendChunk(png, "pHYs", reinterpret_cast<const uchar*>(resolution.constData()), 9);
    }

    for (std::size_t start = 0; start < compressed.size(); start += DataChunkSize)
        AppendChunk(png, "IDAT", compressed.data() + start,
                    std::min(DataChunkSize, compressed.size() - start));
    AppendChunk(png, "IEND", nullptr, 0);
    return png;
}

QByteArray EncodeWithQt(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    writer.setQuality(PngQuality);
    if (!writer.write(image))
        throw Exception("Cannot encode the picture as PNG: " + writer.errorString().toStdString());
    return data;
}

QImage OnPalette(const QImage& image, const TIndexedRows& rows)
{
    QImage indexed(image.size(), QImage::Format_Indexed8);
    const std::size_t stride = static_cast<std::size_t>(image.width()) + 1;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(indexed.scanLine(y), rows.Data.data() + stride * static_cast<std::size_t>(y) + 1,
                    stride - 1);
    indexed.setColorTable(QList<QRgb>(rows.Palette.cbegin(), rows.Palette.cend()));
    indexed.setDotsPerMeterX(image.dotsPerMeterX());
    indexed.setDotsPerMeterY(image.dotsPerMeterY());
    for (const QString& key : image.textKeys())
        indexed.setText(key, image.text(key));
    return indexed;
}

} // namespace

// A picture of lines has a handful of colours; on a palette its PNG holds a byte per pixel
// instead of three, and zlib's fastest level still makes it smaller than three bytes a pixel at
// the default level did. The common picture is written here, the same bytes as Qt's writer
// gives, without Qt's and libpng's passes over the rows.
QByteArray EncodePng(const QImage& image)
{
    if (image.format() != QImage::Format_RGB32 || image.isNull())
        return EncodeWithQt(image);
    const std::optional<TIndexedRows> rows = IndexedRows(image);
    if (!rows)
        return EncodeWithQt(image);
    if (WrittenHereAsQtWouldWriteIt(image, *rows))
        return IndexedPng(image, *rows);
    return EncodeWithQt(OnPalette(image, *rows));
}

} // namespace vexilo
