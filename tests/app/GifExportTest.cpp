// The rotation written as an animated GIF, read back with giflib and compared with the pictures
// that the export writes one by one.
#include "ExportCommand.h"

#include "ExportInFolder.h"
#include "FigureTable.h"
#include "FileTestSupport.h"
#include "GifTestSupport.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vexilo {
namespace {

using testing_support::DecodeGif;
using testing_support::DecodedGif;
using testing_support::FilesIn;
using testing_support::ReadFile;

// Runs the command in the fixture's folder, where the relative names given to -o land, and turns
// what it wrote into images that can be compared.
class GifExport : public ExportInFolder {
protected:
    // The file must be the one that the arguments name after -o. Any text in Err fails the test,
    // so a command that is expected to give a note has to call ExportCommand itself.
    DecodedGif Written(const TArguments& arguments, const char* file = "t.gif")
    {
        const TCommandOutcome outcome = ExportCommand(arguments);
        EXPECT_EQ(outcome.ExitStatus, 0) << outcome.Err;
        EXPECT_EQ(outcome.Err, "");
        return DecodeGif(ReadFile(Path(file)));
    }

    // The picture that a single export draws for the options.
    QImage Single(TArguments options)
    {
        options.insert(options.begin(), {"-o", "single.png"});
        const TCommandOutcome outcome = ExportCommand(options);
        EXPECT_EQ(outcome.ExitStatus, 0) << outcome.Err;
        QImage picture(Path("single.png"));
        // The pixels are already loaded, so the file can go; the frames test later expects t.gif
        // to be alone in the folder.
        QFile::remove(Path("single.png"));
        // QImage's comparison also looks at the pixel format, so the picture is brought to one
        // fixed format before it is compared with a decoded frame.
        return picture.convertToFormat(QImage::Format_RGB32);
    }
};

// An axis at a speed steps every 100 / speed whole ms, and frame k stands at k * FrameMs.
struct FramesRow {
    const char* Name;
    TArguments Options;
    int FigureIndex; // whose presets start it: the cube's for a formula
    int AzimuthMs, ElevationMs; // 0 for an axis that stands still
    int FrameMs;
    bool Words = false; // the observer's labels, smoothed into shades that a frame may add
};

// GoogleTest finds this by its name and prints the row's name in its messages, in place of the raw
// bytes of the struct.
void PrintTo(const FramesRow& row, std::ostream* out) { *out << row.Name; }

class GifFrames : public GifExport, public ::testing::WithParamInterface<FramesRow> {};

// Works out the eye for each frame from the elapsed time, exports that eye as a single picture and
// compares the two. For the Sphere's row, frame 5 stands at 5 * 28 = 140 ms: the azimuth has made
// 140 / 33 = 4 whole steps and the elevation 140 / 14 = 10.
TEST_P(GifFrames, eachFrameIsThePictureThatTheExportDrawsForTheEyeAfterItsSteps)
{
    const FramesRow& row = GetParam();
    constexpr int Frames = 6;
    const TArguments common = {"--size", "64", "--frames", std::to_string(Frames)};
    TArguments arguments = {"-o", "t.gif"};
    arguments.insert(arguments.end(), row.Options.begin(), row.Options.end());
    arguments.insert(arguments.end(), common.begin(), common.end());

    const DecodedGif gif = Written(arguments);

    ASSERT_TRUE(gif.Read);
    // Stops here on a wrong count, because the loop below indexes the frames up to Frames.
    ASSERT_EQ(gif.Frames.size(), std::size_t{Frames});
    EXPECT_TRUE(gif.LoopsForEver);
    // Rows with words may need a palette for a single frame, so one global palette is asked only
    // of the others.
    EXPECT_TRUE(gif.OneGlobalPalette || row.Words);
    const TSceneValues start = *FigurePreset(row.FigureIndex);
    for (int k = 0; k < Frames; ++k) {
        SCOPED_TRACE(k);
        const int ms = k * row.FrameMs;
        TArguments single = row.Options;
        // The angles are added behind the row's own options, none of which sets an angle. A step
        // is one degree, cut to whole steps by the integer division; the test for 0 keeps an axis
        // that stands still from dividing by zero. The azimuth wraps at 360.
        single.insert(single.end(), {"--size", "64", "--azimuth",
                                     std::to_string((start.Azimuth + (row.AzimuthMs > 0 ? ms / row.AzimuthMs : 0)) % 360),
                                     "--elevation",
                                     std::to_string(start.Elevation + (row.ElevationMs > 0 ? ms / row.ElevationMs : 0))});
        EXPECT_TRUE(gif.Frames[static_cast<std::size_t>(k)] == Single(single));
    }
    EXPECT_EQ(FilesIn(FolderPath()), QStringList{"t.gif"});
}

// The step times follow from the speeds: 100 / 3 gives 33 ms and 100 / 7 gives 14 ms. A frame of
// 28 ms then takes in two steps of the faster axis. The names become parts of test names, so they
// hold letters only.
INSTANTIATE_TEST_SUITE_P(
    GifExport, GifFrames,
    ::testing::Values(
        FramesRow{"theCubeFromItsPresets", {}, 0, 20, 0, 20},
        FramesRow{"bothSpeedsEverySecondStepOfTheFaster",
                  {"--figure", "Sphere", "--azimuth-speed", "3", "--elevation-speed", "7"}, 1,
                  33, 14, 28},
        FramesRow{"parallel",
                  {"--figure", "Football Field", "--projection", "parallel", "--azimuth-speed",
                   "10"},
                  4, 10, 0, 20},
        FramesRow{"theObserverPlacedForEachFramesEye",
                  {"--view", "observer", "--azimuth-speed", "0", "--elevation-speed", "4"}, 0, 0,
                  25, 25, true},
        FramesRow{"theViewAfterTheDivisionForEachFramesEye",
                  {"--view", "divided", "--division", "0.5", "--azimuth-speed", "2"}, 0, 50, 0,
                  50},
        FramesRow{"aFormula", {"--formula", "x*y", "--grid", "8", "--azimuth-speed", "1"}, 0, 100,
                  0, 100},
        FramesRow{"aTracedSegmentMarkedInEachFrame", {"--trace", "1"}, 0, 20, 0, 20},
        FramesRow{"aSegmentOfOnesOwnMarkedInEachObserversFrame",
                  {"--view", "observer", "--segment", "-1,-1,-1,1,1,1", "--azimuth-speed", "0",
                   "--elevation-speed", "4"},
                  0, 0, 25, 25, true}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

// The observer's words are smoothed; at the size of the window's picture and larger they must
// still leave a frame within a GIF's 256 colours.
TEST_F(GifExport, theLabelledObserverAtFullSizeFitsAGifFrameByFrame)
{
    for (const char* view : {"observer", "divided"})
        for (const char* size : {"394", "1200"}) {
            SCOPED_TRACE(std::string(view) + " " + size);
            const DecodedGif gif =
                Written({"-o", "t.gif", "--view", view, "--figure", "Surface", "--size", size,
                         "--frames", "2", "--azimuth-speed", "5"});
            ASSERT_EQ(gif.Frames.size(), std::size_t{2});
            // At speed 5 a step takes 100 / 5 = 20 ms, which is also the frame's time, so frame 1
            // stands one degree past the start at 30.
            EXPECT_TRUE(gif.Frames[1] == Single({"--view", view, "--figure", "Surface", "--size",
                                                size, "--azimuth", "31"}));
        }
}

TEST_F(GifExport, delaysInHundredthsShowTheWindowsPaceAndOneTurnLoops)
{
    // Without --frames the animation is one full turn. Speed 1 steps every 100 ms, a delay of 10
    // hundredths, in 360 frames. Speed 10 steps every 10 ms but is shown every 20 ms, two degrees
    // a frame, which leaves 180 frames.
    const struct {
        const char* Speed;
        int Delay;
        std::size_t TurnFrames;
    } rows[] = {{"1", 10, 360}, {"5", 2, 360}, {"10", 2, 180}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Speed);
        const DecodedGif gif = Written({"-o", "t.gif", "--size", "16", "--azimuth-speed", row.Speed});
        ASSERT_EQ(gif.Frames.size(), row.TurnFrames);
        EXPECT_EQ(gif.DelaysCentiseconds, std::vector<int>(row.TurnFrames, row.Delay));
    }
}

TEST_F(GifExport, goesToStandardOutputWithItsFormatAndBeginsAsAGif)
{
    // Standard output has no file name to tell the format, so --format gives it, here in capitals.
    const TCommandOutcome outcome =
        ExportCommand({"-o", "-", "--format", "GIF", "--size", "32", "--frames", "3"});
    ASSERT_EQ(outcome.ExitStatus, 0) << outcome.Err;
    EXPECT_TRUE(outcome.Out.starts_with("GIF89a"));
    EXPECT_EQ(DecodeGif(QByteArray::fromStdString(outcome.Out)).Frames.size(), 3u);
    EXPECT_EQ(FilesIn(FolderPath()), QStringList{});
}

TEST_F(GifExport, aViewThatShowsNothingInAnyFrameIsNotedAndStillWritten)
{
    // Calls ExportCommand directly, since Written expects no note. The whole of Err is compared,
    // so the note must come once for the animation and not once for each frame.
    const TCommandOutcome outcome = ExportCommand(
        {"-o", "t.gif", "--size", "16", "--frames", "2", "--screen", "1", "--to-camera", "100"});
    EXPECT_EQ(outcome.ExitStatus, 0);
    EXPECT_EQ(outcome.Err, "Note: nothing of the Cube lands in the picture with --azimuth 30 "
                           "--elevation 45 --distance 11 --screen 1 --to-camera 100\n");
    EXPECT_EQ(DecodeGif(ReadFile(Path("t.gif"))).Frames.size(), 2u);
}

} // namespace
} // namespace vexilo
