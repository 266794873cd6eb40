#include "GifAnimation.h"

#include "Colors.h"
#include "FileTestSupport.h"
#include "GifEncoding.h"
#include "GifTestSupport.h"
#include "ImageCanvas.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace vexilo {
namespace {

using testing_support::DecodeGif;
using testing_support::FilesIn;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Frame k draws a line from the corner to (k, size - 1) in red, and where blueFrom <= k a
// second line in blue; raises at the frames from failFrom on.
TAnimation Lines(int frames, int blueFrom = 1000, int failFrom = 1000)
{
    TAnimation animation{32, 32, std::vector<int>(static_cast<std::size_t>(frames), 3), {}};
    animation.MakeDrawing = [=]() -> TFrameDrawing {
        return [=](int k, TCanvas& canvas, int width, int height) {
            if (k >= failFrom)
                throw Exception("frame " + std::to_string(k) + " fails");
            canvas.FillRect({0, 0, width, height});
            canvas.SetPenColor(clRed);
            canvas.DrawLine(0, 0, k % width, height - 1);
            if (k >= blueFrom) {
                canvas.SetPenColor(clBlue);
                canvas.DrawLine(width - 1, 0, 0, k % height);
            }
        };
    };
    return animation;
}

QImage Drawn(const TAnimation& animation, int k)
{
    return DrawImage(animation.Width, animation.Height, [&](TCanvas& canvas, int width, int height) {
               animation.MakeDrawing()(k, canvas, width, height);
           }).Image;
}

TEST(WriteGifAnimation, aFrameWithAColourTheFirstLacksBringsAPaletteOfItsOwnAndDecodesExactly)
{
    const TAnimation animation = Lines(24, 10);
    std::string file;

    EXPECT_TRUE(WriteGifAnimation(animation, [&](std::string_view bytes) { file += bytes; }));

    const auto gif = DecodeGif(QByteArray::fromStdString(file));
    ASSERT_EQ(gif.Frames.size(), 24u);
    EXPECT_FALSE(gif.OneGlobalPalette);
    for (int k = 0; k < 24; ++k)
        EXPECT_TRUE(gif.Frames[static_cast<std::size_t>(k)] == Drawn(animation, k)) << k;
}

TEST(WriteGifAnimation, aFailingFrameOrACancelLeavesTheFileAsItWasWithNothingBeside)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("t.gif");
    const std::string name = QFile::encodeName(path).toStdString();
    WriteFile(path, "the previous animation");
    const struct {
        const char* Name;
        TAnimation Animation;
        TAnimationProgress Progress;
        const char* Error;
    } rows[] = {
        // Every frame from 30 on fails; the first to fail is the one told, whichever thread
        // reaches which first.
        {"failing", Lines(200, 1000, 30), {}, "frame 30 fails"},
        {"cancelled", Lines(200), [](int written) { return written < 40; },
         "The writing was cancelled"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        try {
            WriteFileWhole(name, [&](const TFileWrite& write) {
                WriteGifAnimation(row.Animation, write, row.Progress);
            });
            ADD_FAILURE() << "written";
        } catch (const Exception& error) {
            EXPECT_STREQ(error.what(), row.Error);
        }
        EXPECT_EQ(ReadFile(path), "the previous animation");
        EXPECT_EQ(FilesIn(folder.path()), QStringList{"t.gif"});
    }
}

TEST(ChangedRect, spansEveryPixelThatDiffersAndIsEmptyWhereNoneDoes)
{
    QImage before(8, 6, QImage::Format_RGB32);
    before.fill(Qt::white);
    const struct {
        const char* Name;
        std::vector<QPoint> Changed;
        TPixelRect Rect;
    } rows[] = {
        {"nothing", {}, {}},
        {"one pixel", {{3, 2}}, {3, 2, 1, 1}},
        {"two pixels", {{6, 1}, {2, 4}}, {2, 1, 5, 4}},
        {"the corners", {{0, 0}, {7, 5}}, {0, 0, 8, 6}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        QImage now = before.copy();
        for (const QPoint& point : row.Changed)
            now.setPixel(point, qRgb(0, 0, 255));
        EXPECT_EQ(ChangedRect(now, before), row.Rect);
    }
}

} // namespace
} // namespace vexilo
