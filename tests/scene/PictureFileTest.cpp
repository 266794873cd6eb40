#include "PictureFile.h"

#include "Exceptions.h"
#include "FigureTable.h"
#include "FileTestSupport.h"
#include "ImageCanvas.h"
#include "SceneRendering.h"
#include "SceneTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>


namespace vexilo {
namespace {

using testing_support::FilesIn;
using testing_support::PictureFromLines;
using testing_support::ReadFile;
using testing_support::ReadSvg;
using testing_support::RecordScene;
using testing_support::WriteFile;

TEST(WritePicture, raisesForAnUnknownExtensionOrAMissingFolderAndWritesNothing)
{
    QTemporaryDir folder;
    const TSceneValues values = *FigurePreset(0);
    try {
        WritePicture(folder.filePath("p.bmp"), 0, values);
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Unknown picture type \".bmp\""))
            << error.what();
    }
    try {
        WritePicture(folder.filePath("none/p.png"), 0, values);
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_TRUE(std::string(error.what()).ends_with("none\" does not exist")) << error.what();
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{});
}

TEST(WritePicture, passesARenderingErrorOnUnchangedAndKeepsTheFileAsItWas)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("p.svg");
    WriteFile(path, "kept");
    EXPECT_THROW(WritePicture(path, 3, {30, 45, 17, 0, 30}), EZeroDivide);
    EXPECT_EQ(ReadFile(path), "kept");
    EXPECT_EQ(FilesIn(folder.path()), QStringList{"p.svg"});
}

TEST(WritePicture, drawsNothingButTheWhiteBackgroundForNoFigure)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("blank.png");
    WritePicture(path, -1, *FigurePreset(0));
    QImage white(PictureSize, PictureSize, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_TRUE(QImage(path).convertToFormat(QImage::Format_RGB32) == white);
}

TEST(MakePicture, atTwiceTheSizeDrawsTheSameLinesAtTwiceTheScaleWithinAPixel)
{
    for (int index = 0; index < FigureCount; ++index) {
        SCOPED_TRACE(FigureAt(index)->Name);
        const TSceneValues values = *FigurePreset(index);
        const auto small = RecordScene(index, values);
        const auto large = RecordScene(index, values, 2 * PictureSize);
        ASSERT_EQ(large.size(), small.size());
        for (std::size_t k = 0; k < small.size(); ++k) {
            const int ends[4][2] = {{small[k].X0, large[k].X0}, {small[k].Y0, large[k].Y0},
                                    {small[k].X1, large[k].X1}, {small[k].Y1, large[k].Y1}};
            for (const auto& end : ends)
                EXPECT_LE(std::abs(2 * end[0] - end[1]), 2) << "line " << k;
            EXPECT_EQ(large[k].Color, small[k].Color);
        }

        const TPicture png = MakePicture(TPictureKind::Png, 2 * PictureSize, index, values);
        EXPECT_TRUE(png.ShowsFigure);
        EXPECT_TRUE(QImage::fromData(png.Data, "PNG").convertToFormat(QImage::Format_RGB32) ==
                    PictureFromLines(large, 2 * PictureSize));
        const auto svg = ReadSvg(MakePicture(TPictureKind::Svg, 2 * PictureSize, index, values).Data);
        EXPECT_EQ(svg.ViewBox, "0 0 788 788");
        EXPECT_EQ(svg.Lines, large);
    }
}

TEST(MakePicture, saysWhenNothingOfTheFigureLandsInThePicture)
{
    // A screen so small and so far from the eye that the cube's edges all lie beyond its own.
    const TSceneValues enlarged{30, 45, 11, 1, 100};
    for (const TPictureKind kind : {TPictureKind::Png, TPictureKind::Svg}) {
        EXPECT_FALSE(MakePicture(kind, PictureSize, 0, enlarged).ShowsFigure);
        EXPECT_TRUE(MakePicture(kind, PictureSize, 0, *FigurePreset(0)).ShowsFigure);
    }
}

// ---- The PNG file ----

QImage Rendered(int figureIndex)
{
    QImage image(PictureSize, PictureSize, QImage::Format_RGB32);
    TImageCanvas canvas(image);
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

// The header's bit depth and colour type: 8 and 3 for a byte a pixel on a palette, 8 and 2 for
// three bytes a pixel.
std::pair<int, int> DepthAndColourType(const QByteArray& png)
{
    return png.size() > 25 ? std::pair<int, int>{png[24], png[25]} : std::pair<int, int>{0, 0};
}

struct PngRow {
    const char* Name;
    std::function<QImage()> Image;
    int ColourType;
};

void PrintTo(const PngRow& row, std::ostream* out) { *out << row.Name; }

class EncodePngRow : public ::testing::TestWithParam<PngRow> {};

TEST_P(EncodePngRow, decodesToExactlyThePixelsItWasWrittenFrom)
{
    const QImage image = GetParam().Image();
    const QByteArray png = EncodePng(image);
    EXPECT_EQ(DepthAndColourType(png), std::make_pair(8, GetParam().ColourType));
    const QImage decoded = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(decoded.size(), image.size());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(decoded.pixel(x, y), image.pixel(x, y)) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(
    EncodePng, EncodePngRow,
    ::testing::Values(PngRow{"surface", [] { return Rendered(3); }, 3},
                      PngRow{"footballFieldInFourColours", [] { return Rendered(4); }, 3},
                      PngRow{"allWhite", [] { return Rendered(-1); }, 3},
                      PngRow{"oneDarkPixel", [] { return WithColours(2).copy(5, 5, 1, 1); }, 3},
                      PngRow{"aFullPalette", [] { return WithColours(256); }, 3},
                      // Put on a palette by quantising, it would change colours.
                      PngRow{"oneColourTooMany", [] { return WithColours(257); }, 2}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(EncodePng, keepsEachFiguresPictureUnderASeventhOfAByteAPixel)
{
    // About a tenth of a byte a pixel today; three bytes a pixel would be over 50 times this.
    for (int index = 0; index < FigureCount; ++index)
        EXPECT_LT(EncodePng(Rendered(index)).size(), PictureSize * PictureSize / 7)
            << FigureAt(index)->Name;
}

} // namespace
} // namespace vexilo
