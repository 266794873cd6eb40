#include "PngEncoding.h"

#include "ImageCanvas.h"
#include "SceneRendering.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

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

struct PngRow {
    const char* Name;
    std::function<QImage()> Image;
    bool OnPalette;
};

void PrintTo(const PngRow& row, std::ostream* out) { *out << row.Name; }

class EncodePngRow : public ::testing::TestWithParam<PngRow> {};

TEST_P(EncodePngRow, decodesToExactlyThePixelsItWasWrittenFrom)
{
    const QImage image = GetParam().Image();
    const QByteArray png = EncodePng(image);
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
                      PngRow{"oneColourTooMany", [] { return WithColours(257); }, false}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

} // namespace
} // namespace vexilo
