/*
 * Exercises writing an animation as a GIF, sharing its frames among worker threads within a memory
 * budget, and finding the rectangle where two frames differ. Lines makes animations whose pictures
 * depend on the frame number and size alone, so Drawn can repeat a frame apart from the writer and
 * the decoded frame must equal it. Some cases wrap MakeDrawing or the progress callback to count
 * drawings and frames in hand. FrameWorkers is held against sums worked by hand and then against a
 * plain search.
 */
#include "GifAnimation.h"

#include "Colors.h"
#include "FileTestSupport.h"
#include "GifEncoding.h"
#include "GifTestSupport.h"
#include "ImageCanvas.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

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
    // Both lambdas capture by value, as the drawings are made and run after Lines has returned and
    // its parameters are gone.
    animation.MakeDrawing = [=]() -> TFrameDrawing {
        return [=](int k, TCanvas& canvas, int width, int height) {
            if (k >= failFrom)
                throw Exception("frame " + std::to_string(k) + " fails");
            // The canvas may still hold an earlier frame, whose lines would show through if it
            // were not filled first.
            canvas.FillRect({0, 0, width, height});
            canvas.SetPenColor(clRed);
            // The remainder keeps the end on the canvas in long animations: at width 32, frame 40
            // ends at column 8.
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
    // A fresh drawing is made on each call, so the expected picture shares nothing with the
    // drawings the writer's workers used.
    return DrawImage(animation.Width, animation.Height, [&](TCanvas& canvas, int width, int height) {
               animation.MakeDrawing()(k, canvas, width, height);
           }).Image;
}

TEST(WriteGifAnimation, aFrameWithAColourTheFirstLacksBringsAPaletteOfItsOwnAndDecodesExactly)
{
    // Frames 0 to 9 have no blue, so a palette taken from the first frame cannot serve frame 10.
    const TAnimation animation = Lines(24, 10);
    std::string file;

    EXPECT_TRUE(WriteGifAnimation(animation, [&](std::string_view bytes) { file += bytes; }));

    const auto gif = DecodeGif(QByteArray::fromStdString(file));
    ASSERT_EQ(gif.Frames.size(), 24u);
    EXPECT_FALSE(gif.OneGlobalPalette);
    for (int k = 0; k < 24; ++k)
        EXPECT_TRUE(gif.Frames[static_cast<std::size_t>(k)] == Drawn(animation, k)) << k;
}

// Runs what on a thread that may use only the first n of the CPUs this one may; false, without
// running it, where this one may use fewer.
template <typename F> bool OnCpus(int n, F what)
{
    cpu_set_t allowed, first;
    CPU_ZERO(&first);
    // Having at least n CPUs allowed is also what lets the loop below end.
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < n)
        return false;
    int taken = 0;
    // The allowed numbers may have gaps: from CPUs 2, 5 and 7 with n = 2 it takes 2 and 5.
    for (std::size_t cpu = 0; taken < n; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &first);
            ++taken;
        }
    bool pinned = false;
    // Pinning a thread of its own leaves the caller's CPUs as they were, and threads that what
    // starts inherit the narrower set. The join must come before the return, since the thread
    // writes to pinned and reads first by reference.
    std::thread([&] {
        pinned = sched_setaffinity(0, sizeof first, &first) == 0;
        if (pinned)
            what();
    }).join();
    return pinned;
}

TEST(WriteGifAnimation, startsAWorkerForEachCpuItMayUseAndEachFrameDecodesExactly)
{
    for (const int cpus : {1, 2}) {
        SCOPED_TRACE(std::to_string(cpus) + " CPUs");
        TAnimation animation = Lines(24, 10);
        std::atomic<int> drawings = 0;
        // The capture copies the original maker before the assignment replaces it; calling
        // animation.MakeDrawing from inside would call this lambda again without end.
        animation.MakeDrawing = [&drawings, lines = animation.MakeDrawing] {
            ++drawings;
            return lines();
        };
        std::string file;
        if (!OnCpus(cpus, [&] {
                WriteGifAnimation(animation, [&](std::string_view bytes) { file += bytes; });
            }))
            GTEST_SKIP() << "this test may not run on " << cpus << " CPUs";

        // Compared before the loop below, because each call of Drawn makes one more drawing and
        // raises the count.
        EXPECT_EQ(drawings, cpus);
        // Few workers keep few frames in hand, so that later frames are drawn over earlier ones.
        const auto gif = DecodeGif(QByteArray::fromStdString(file));
        ASSERT_EQ(gif.Frames.size(), 24u);
        for (int k = 0; k < 24; ++k)
            EXPECT_TRUE(gif.Frames[static_cast<std::size_t>(k)] == Drawn(animation, k)) << k;
    }
}

TEST(WriteGifAnimation, keepsNoMorePicturesOfTheLargestSizeThanItsBudgetHoldsWhateverTheCpus)
{
    TAnimation animation = Lines(10);
    animation.Width = animation.Height = 4096;
    std::mutex mutex;
    int begun = 0;
    int mostInHand = 0;
    animation.MakeDrawing = [&, lines = animation.MakeDrawing] {
        // Each drawing owns its draw, while the mutex and the counters are shared by reference
        // among all of them.
        return [&, draw = lines()](int k, TCanvas& canvas, int width, int height) {
            {
                // The lock is let go before the drawing starts; held throughout, it would make the
                // workers draw one at a time and hide how many frames can be in hand.
                const std::lock_guard lock(mutex);
                // Workers may begin frames out of order, so the highest number begun counts, not
                // the latest.
                begun = std::max(begun, k + 1);
            }
            draw(k, canvas, width, height);
        };
    };
    WriteGifAnimation(animation, [](std::string_view) {}, [&](int written) {
        const std::lock_guard lock(mutex);
        // With frames 0 to 4 begun and 2 written, 3 are in hand.
        mostInHand = std::max(mostInHand, begun - written);
        return true;
    });
    // The frames in hand and the last one written, at four bytes a pixel.
    const std::int64_t pictureBytes = std::int64_t{4} * 4096 * 4096;
    EXPECT_LE((mostInHand + 1) * pictureBytes, PicturesBudget) << mostInHand;
}

TEST(FrameWorkers, takesAWorkerForEachCpuAndFrameWhileTheBudgetHoldsAFrameInHandForEach)
{
    // At 1024 pixels a picture is 4 MiB and its indices 1 MiB.
    constexpr std::int64_t MiB = 1 << 20;
    const struct {
        const char* Name;
        int Cpus, Frames, Size;
        std::int64_t Budget;
        TFrameWorkers Share;
    } rows[] = {
        {"two frames in hand a worker", 4, 100, 1024, 224 * MiB, {4, 8}},
        {"one CPU", 1, 100, 1024, 224 * MiB, {1, 2}},
        {"no CPU reported, as one", 0, 100, 1024, 224 * MiB, {1, 2}},
        {"fewer frames than CPUs", 16, 3, 1024, 224 * MiB, {3, 6}},
        // 13 pictures and 12 indices.
        {"the budget stops the workers", 64, 100, 1024, 64 * MiB, {12, 12}},
        // 7 pictures and 4 indices.
        {"the budget stops the frames in hand", 4, 100, 1024, 32 * MiB, {4, 6}},
        {"a picture beyond the budget still gets drawn", 8, 100, 1024, 3 * MiB, {1, 1}},
        // 12 pictures of 16 MB and 10 indices of 4 MB; 3 pictures of 64 MiB and 2 indices.
        {"2000 pixels in the export's budget", 64, 3600, 2000, PicturesBudget, {10, 11}},
        {"4096 pixels in the export's budget", 64, 3600, 4096, PicturesBudget, {2, 2}},
        {"4096 pixels on one CPU", 1, 3600, 4096, PicturesBudget, {1, 2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        // The cost in each row is FramesAhead + 1 pictures and one set of indices a worker: 12
        // workers with 12 frames take 13 * 4 + 12 = 64 MiB, and a thirteenth of both would take
        // 69.
        const TFrameWorkers share = FrameWorkers(row.Cpus, row.Frames, row.Size, row.Size, row.Budget);
        EXPECT_EQ(share.Workers, row.Share.Workers);
        EXPECT_EQ(share.FramesAhead, row.Share.FramesAhead);
    }
}

TEST(FrameWorkers, fitsTheBudgetWithTheMostWorkersThatFitAndThenTheMostFramesInHand)
{
    for (const int size : {16, 394, 1000, 2000, 2500, 4096})
        for (const std::int64_t budget : {std::int64_t{1} << 20, std::int64_t{40} << 20,
                                          std::int64_t{100} << 20, PicturesBudget})
            for (int cpus = 1; cpus <= 40; ++cpus) {
                SCOPED_TRACE(std::to_string(size) + " pixels, " + std::to_string(budget) +
                             " bytes, " + std::to_string(cpus) + " CPUs");
                // 64 bits are needed: 81 pictures of 4096 pixels square come to over 5 * 10^9
                // bytes.
                const std::int64_t pixels = std::int64_t{size} * size;
                const auto bytes = [&](std::int64_t workers, std::int64_t ahead) {
                    return (ahead + 1) * 4 * pixels + workers * pixels;
                };
                // Workers come first, each with one frame in hand, and one remains even where the
                // budget cannot hold its picture.
                int workers = cpus;
                while (workers > 1 && bytes(workers, workers) > budget)
                    --workers;
                // What is left goes to frames in hand, two a worker at most. With 4 workers at
                // 1024 pixels and 32 MiB, 8 would take 40 MiB and 7 take 36, so 6 remain.
                int ahead = 2 * workers;
                while (ahead > 1 && bytes(workers, ahead) > budget)
                    --ahead;
                const TFrameWorkers share = FrameWorkers(cpus, 3600, size, size, budget);
                EXPECT_EQ(share.Workers, workers);
                EXPECT_EQ(share.FramesAhead, ahead);
            }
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
            // The GIF's bytes go through write, so an exception from the writer passes through
            // WriteFileWhole while the new file is unfinished.
            WriteFileWhole(name, [&](const TFileWrite& write) {
                WriteGifAnimation(row.Animation, write, row.Progress);
            });
            ADD_FAILURE() << "written";
        } catch (const Exception& error) {
            EXPECT_STREQ(error.what(), row.Error);
        }
        // ReadFile gives an empty array for a file it cannot open, so a lost file fails here too.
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
    // The view only points into the image, so the image must outlive it. RGB32 takes four bytes a
    // pixel, hence the division that turns the line's length into pixels.
    const auto pixelsOf = [](const QImage& image) {
        return TFramePixels{reinterpret_cast<const TPixel*>(image.constBits()), image.width(),
                            image.height(), image.bytesPerLine() / 4};
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        // Each row changes its own copy, so before stays white for the next. Changes at (6, 1) and
        // (2, 4) span columns 2 to 6 and rows 1 to 4, a rectangle 5 wide and 4 high.
        QImage now = before.copy();
        for (const QPoint& point : row.Changed)
            now.setPixel(point, qRgb(0, 0, 255));
        EXPECT_EQ(ChangedRect(pixelsOf(now), pixelsOf(before)), row.Rect);
    }
}

} // namespace
} // namespace vexilo
