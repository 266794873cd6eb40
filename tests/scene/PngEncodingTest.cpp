#include "PngEncoding.h"

#include "ImageCanvas.h"
#include "SceneRendering.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace vexilo {
namespace {

QImage Rendered(int figureIndex)
{
    QImage image(PictureSize, PictureSize, QImage::Format_RGB32);
    ImageCanvas canvas(image);
    // No figure has no presets: it is drawn, as nothing, with the cube's.
    const TSceneValues values = FigurePreset(figureIndex).value_or(*FigurePreset(0));
    RenderScene(canvas, PictureSize, PictureSize, figureIndex, values);
    return image;
}

// Every pixel a colour of its own up to the given count, then the count's colours over again.
QImage WithColours(int count)
{
    QImage image(40, 20, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int k = (y * image.width() + x) % count;
            image.setPixel(x, y, qRgb(k % 7 * 30, k / 7 % 7 * 40, k / 49 * 50));
        }
    return image;
}

// Whether the PNG's header gives a byte a pixel: eight bits of a palette (colour type 3), or of
// grey, which Qt's writer takes for a palette that is the start of the grey ramp (type 0).
bool OneBytePerPixel(const QByteArray& png)
{
    return png.size() > 25 && png[24] == 8 && (png[25] == 3 || png[25] == 0);
}

// Random colours from a few, in runs of random length, as lines across white make them.
QImage InRuns(int width, int height, int colours)
{
    QImage image(width, height, QImage::Format_RGB32);
    unsigned int state = 12345;
    const auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16u; };
    QRgb colour = qRgb(255, 255, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (next() % 40 == 0)
                colour = qRgb(static_cast<int>(next() % static_cast<unsigned>(colours)) * 9, 40, 200);
            image.setPixel(x, y, colour);
        }
    return image;
}

// What Qt's own writer makes of the image at zlib's level 1, on a palette of its colours in the
// order they first appear where they fit one.
QByteArray QtsPng(const QImage& image)
{
    QList<QRgb> palette;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!palette.contains(image.pixel(x, y)))
                palette.append(image.pixel(x, y));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    writer.setQuality(85);
    writer.write(palette.size() <= 256 ? image.convertToFormat(QImage::Format_Indexed8, palette)
                                       : image);
    return data;
}

struct PngRow {
    const char* Name;
    std::function<QImage()> Image;
    bool OnPalette;
};

void PrintTo(const PngRow& row, std::ostream* out) { *out << row.Name; }

class EncodePngRow : public ::testing::TestWithParam<PngRow> {};

TEST_P(EncodePngRow, decodesToExactlyThePixelsItWasWrittenFromAndIsTheFileQtWrites)
{
    const QImage image = GetParam().Image();
    const QByteArray png = EncodePng(image);
    EXPECT_TRUE(png == QtsPng(image)) << png.size() << " bytes against " << QtsPng(image).size();
    EXPECT_EQ(OneBytePerPixel(png), GetParam().OnPalette);
    const QImage decoded = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(decoded.size(), image.size());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(decoded.pixel(x, y), image.pixel(x, y)) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(
    EncodePng, EncodePngRow,
    ::testing::Values(PngRow{"surface", [] { return Rendered(3); }, true},
                      PngRow{"footballFieldInFourColours", [] { return Rendered(4); }, true},
                      PngRow{"allWhite", [] { return Rendered(-1); }, true},
                      PngRow{"oneBlackPixel", [] { return WithColours(1).copy(5, 5, 1, 1); }, true},
                      PngRow{"aFullPalette", [] { return WithColours(256); }, true},
                      PngRow{"oneColourTooMany", [] { return WithColours(257); }, false},
                      // libpng narrows zlib's window for up to 16384 bytes of rows.
                      PngRow{"theSmallestExport", [] { return InRuns(16, 16, 3); }, true},
                      PngRow{"rowsThatFillHalfTheWindow", [] { return InRuns(90, 90, 5); }, true},
                      PngRow{"theLargestNarrowedWindow", [] { return InRuns(127, 128, 5); }, true},
                      PngRow{"theSmallestFullWindow", [] { return InRuns(128, 128, 5); }, true},
                      PngRow{"manyDataChunks", [] { return InRuns(1000, 700, 28); }, true}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

} // namespace
} // namespace vexilo
