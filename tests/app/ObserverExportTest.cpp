/*
 * Runs the export command for the observer's view and holds its pictures, words, notes and
 * refusals against what the test expects. Some tests take the picture from standard output through
 * Exported and decode it with PngOf; those on ExportInFolder write a file into the fixture's
 * folder and read it back. Where a whole picture is compared, the expected one is drawn in this
 * process by RenderObserverScene, mostly with an eye from ObserverStart. The options given to the
 * command and the values given to the scene describe the same view and must be changed together.
 */
#include "ExportCommand.h"

#include "ExportInFolder.h"
#include "FigureTable.h"
#include "FileTestSupport.h"
#include "GifTestSupport.h"
#include "ObserverFraming.h"
#include "ObserverScene.h"
#include "PictureFile.h"
#include "PictureFont.h"
#include "SceneTestSupport.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace vexilo {
namespace {

using testing_support::DecodeGif;
using testing_support::ReadFile;
using testing_support::ReadSvg;

// Takes the arguments by value, so the caller's list stays as it was and can be used again for
// another format. The picture comes back in the outcome's Out, so no folder is needed.
TCommandOutcome Exported(TArguments arguments, const char* format)
{
    arguments.insert(arguments.end(), {"-o", "-", "--format", format});
    return ExportCommand(arguments);
}

// Output that is no PNG gives a null image, whose size then fails the comparisons. The fixed
// format makes pixel values and whole images comparable.
QImage PngOf(const TCommandOutcome& outcome)
{
    return QImage::fromData(QByteArray::fromStdString(outcome.Out), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

// Right and Bottom lie just outside a box, so boxes that only touch do not meet: with a from 0 to
// 10 and b from 10 to 20, b.Left < a.Right is 10 < 10, which is false.
bool Meet(const TRect& a, const TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

struct PictureRow {
    int Width, Height;
};

void PrintTo(const PictureRow& row, std::ostream* out) { *out << row.Width << "x" << row.Height; }

class ObserverWords : public ::testing::TestWithParam<PictureRow> {};

// At every figure's presets, each word of the SVG, boxed as the pictures' font lays it out,
// lies inside the picture over pixels that no line paints in the PNG without words; the PNG with
// words differs from that one only inside those boxes, so the boxes are where the PNG's words
// are. No two words meet.
TEST_P(ObserverWords, crossNoLineAndStayInsideThePictureAtEveryFiguresPresets)
{
    const PictureRow& row = GetParam();
    const std::string size = std::to_string(row.Width) + "x" + std::to_string(row.Height);
    // Each figure is exported three times with the same options: the SVG gives the words and their
    // places, the PNG with words shows where they are painted, and the PNG without them shows the
    // lines alone.
    for (int index = 0; index < FigureCount; ++index) {
        const std::string name = FigureAt(index)->Name;
        SCOPED_TRACE(name + " at " + size);
        const TArguments arguments{"--view", "observer", "--figure", name, "--size", size};
        const TCommandOutcome svg = Exported(arguments, "svg");
        const TCommandOutcome labelled = Exported(arguments, "png");
        TArguments plainArguments = arguments;
        plainArguments.push_back("--no-labels");
        const TCommandOutcome plain = Exported(plainArguments, "png");
        ASSERT_EQ(svg.ExitStatus + labelled.ExitStatus + plain.ExitStatus, 0) << svg.Err;
        const QImage words = PngOf(labelled), lines = PngOf(plain);
        // Checked before any call of pixel(), which needs coordinates inside the image.
        ASSERT_EQ(lines.size(), QSize(row.Width, row.Height));

        std::vector<TRect> boxes;
        std::vector<std::string> texts;
        for (const auto& text : ReadSvg(QByteArray::fromStdString(svg.Out)).Texts) {
            const std::string said = text.Words.toStdString();
            // A text without an anchor counts as start, which is also SVG's own default.
            const TTextAnchor anchor = text.Anchor == "middle" ? anchorMiddle
                                       : text.Anchor == "end"  ? anchorEnd
                                                               : anchorStart;
            // The extent is measured from the point where the text starts on its baseline.
            // TextStart first moves the SVG's x back by the anchor, using the advance; the box is
            // then shifted by that start and by the text's y.
            const TTextExtent extent = PictureTextExtent(said, text.Size.toInt());
            const int start = TextStart(text.X.toInt(), extent.Advance, anchor);
            const TRect box{start + extent.Box.Left, text.Y.toInt() + extent.Box.Top,
                            start + extent.Box.Right, text.Y.toInt() + extent.Box.Bottom};
            EXPECT_TRUE(box.Left >= 0 && box.Top >= 0 && box.Right <= row.Width &&
                        box.Bottom <= row.Height)
                << said;
            // Counts the pixels under the word that are not pure white, so a smoothed edge of a
            // line counts too. The loops are cut to the picture: a box that sticks out has failed
            // above already, and must not lead to reading outside the image.
            int painted = 0;
            for (int y = std::max(box.Top, 0); y < std::min(box.Bottom, row.Height); ++y)
                for (int x = std::max(box.Left, 0); x < std::min(box.Right, row.Width); ++x)
                    painted += lines.pixel(x, y) == qRgb(255, 255, 255) ? 0 : 1;
            EXPECT_EQ(painted, 0) << said;
            // Compares the word with those before it and then adds it, so each pair is looked at
            // once and no word is held against itself.
            for (const TRect& other : boxes)
                EXPECT_FALSE(Meet(box, other)) << said;
            boxes.push_back(box);
            texts.push_back(said);
        }
        for (const char* expected : {"eye", "line of sight", "seen", "clipped away"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
        // The numbers after this word depend on the figure's presets, so only the beginning is
        // looked for.
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [](const std::string& t) { return t.starts_with("screen "); }));

        // Counts the pixels that the words changed but no box covers. Each pixel is treated as a
        // box one wide and one high so that Meet can tell whether it lies in a word's box. This
        // guards the check above: boxes in the wrong place could be free of lines and prove
        // nothing.
        int outside = 0;
        for (int y = 0; y < row.Height; ++y)
            for (int x = 0; x < row.Width; ++x)
                if (words.pixel(x, y) != lines.pixel(x, y) &&
                    std::none_of(boxes.begin(), boxes.end(),
                                 [&](const TRect& b) { return Meet(b, {x, y, x + 1, y + 1}); }))
                    ++outside;
        EXPECT_EQ(outside, 0);
    }
}

// The sizes are wider than high, much larger, and higher than wide. Each test is named after its
// size, such as 560x420.
INSTANTIATE_TEST_SUITE_P(ObserverExport, ObserverWords,
                         ::testing::Values(PictureRow{560, 420}, PictureRow{1600, 1000},
                                           PictureRow{420, 560}),
                         [](const ::testing::TestParamInfo<PictureRow>& row) {
                             return std::to_string(row.param.Width) + "x" +
                                    std::to_string(row.param.Height);
                         });

// The observer framed to the figure and looking at a point given: the picture that the scene
// draws for that observer, at the size given.
TEST(ObserverExport, framesTheFigureAndLooksAtThePointGivenAsTheWindowsObserverWould)
{
    // The Cube's presets except for the distance, which is 3 here; the command below gets
    // --distance 3 to match.
    const TSceneValues cube{30, 45, 3, 10, 30};
    TOutlineMemo outlines;
    const TObserverEye start = ObserverStart(FigureAt(0), outlines, cube, viewPerspective);
    // The framing is worked out for a picture of 640 by 360, so these numbers must stay equal to
    // the --size given below and to the size of the expected image.
    const TObserverEye framed = FigureFramed(FigureAt(0), outlines, start, 640, 360);
    // Begins as a copy of the start, so the observer's angles stay those of the defaults; only the
    // distance and the point looked at change, as in the options of the last two rows.
    TObserverEye pointed = start;
    pointed.Distance = 9;
    pointed.Target[0] = 0.5;
    pointed.Target[1] = -1.25;
    pointed.Target[2] = 2.0;
    struct {
        const char* Name;
        TArguments Options;
        TObserverEye Observer;
    } const rows[] = {
        {"framedToTheFigure", {"--observer-frame", "figure"}, framed},
        {"framedToTheSceneAsItStarts", {"--observer-frame", "scene"}, start},
        {"lookingAtAPoint",
         {"--observer-target", "0.5,-1.25,2", "--observer-distance", "9"},
         pointed},
        {"lookingAtAPointWrittenWithBlanks",
         {"--observer-target", " 0.5, -1.25 ,2", "--observer-distance", "9"},
         pointed},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TArguments arguments{"--view", "observer", "--distance", "3", "--size", "640x360"};
        arguments.insert(arguments.end(), row.Options.begin(), row.Options.end());
        const TCommandOutcome outcome = Exported(arguments, "png");
        ASSERT_EQ(outcome.ExitStatus, 0) << outcome.Err;
        EXPECT_EQ(outcome.Err, "");
        // Draws with the same values as the command, so the row's observer is the one thing that
        // differs from row to row.
        const TDrawnImage expected = DrawImage(640, 360, [&](TCanvas& canvas, int width, int height) {
            RenderObserverScene(canvas, width, height, 0, cube, viewPerspective, row.Observer);
        });
        EXPECT_EQ(PngOf(outcome), expected.Image);
    }
}

TEST(ObserverExport, namesThePointLookedAtWhereNothingLandsInThePicture)
{
    // The target is so far off that nothing is drawn, which is a note and not an error. The number
    // given as 1e6 comes back as 1e+06, and the line break in the searched text shows that the
    // target ends its line.
    const TCommandOutcome outcome =
        Exported({"--view", "observer", "--observer-target", "1e6,0,-2.5"}, "png");
    EXPECT_EQ(outcome.ExitStatus, 0);
    EXPECT_NE(outcome.Err.find(" --observer-target 1e+06,0,-2.5\n"), std::string::npos)
        << outcome.Err;
}

// An animation of the observer's view at a size of two numbers: each frame of that size, the
// first the picture that the export draws for the same values.
TEST(ObserverExport, animatesTheObserversViewAtAnyWidthAndHeight)
{
    const TArguments options{"--view", "observer", "--size", "300x200"};
    // A copy gets --frames, so that options can still ask for the single picture at the end.
    TArguments animation = options;
    animation.insert(animation.end(), {"--frames", "3"});
    const TCommandOutcome gif = Exported(animation, "gif");
    ASSERT_EQ(gif.ExitStatus, 0) << gif.Err;
    const auto decoded = DecodeGif(QByteArray::fromStdString(gif.Out));
    // Stops on a wrong count, so that front() below has a frame to return.
    ASSERT_EQ(decoded.Frames.size(), 3u);
    for (const QImage& frame : decoded.Frames)
        EXPECT_EQ(frame.size(), QSize(300, 200));
    // The first frame stands at time 0, before any step, so it must equal the picture exported
    // without --frames.
    EXPECT_TRUE(decoded.Frames.front() == PngOf(Exported(options, "png")));
}

// A size of two numbers is the observer's; the eye's picture is square and says so.
TEST(ObserverExport, takesASizeOfTwoNumbersForTheObserverAndRefusesOneThatIsNotSquareForTheEye)
{
    // Rows with status 0 expect no message and have their picture measured; rows with status 2
    // expect the exact first line of the refusal. A row that succeeds must keep its size as the
    // last argument, because the check below reads it from there.
    struct {
        const char* Name;
        TArguments Arguments;
        int ExitStatus;
        std::string Err; // its first line
    } const rows[] = {
        {"theObserverWideAndLow", {"--view", "observer", "--size", "700x300"}, 0, ""},
        {"theEyeSquareAsTwoNumbers", {"--size", "300X300"}, 0, ""},
        {"theEyeNotSquare",
         {"--size", "700x300"},
         2,
         "vexilo: --size 700x300 is not square, and the eye's picture is: give --size N, or "
         "--view observer or divided"},
        {"theTraceNotSquare",
         {"--trace", "1", "--size=700x300"},
         2,
         "vexilo: --size 700x300 is not square, and the eye's picture is: give --size N, or "
         "--view observer or divided"},
        {"theDividedView", {"--view", "divided", "--size", "320x200"}, 0, ""},
        {"aSideOutOfRange",
         {"--view", "observer", "--size", "700x5000"},
         2,
         "vexilo: The value of --size is out of range (16 to 4096): 700x5000"},
        {"aSideThatIsNoNumber",
         {"--view", "observer", "--size", "700x"},
         2,
         "vexilo: The value of --size is not N or WxH: \"700x\""},
        {"aSignedSide",
         {"--view", "observer", "--size", "-700x300"},
         2,
         "vexilo: The value of --size is not N or WxH: \"-700x300\""},
        {"aTargetOfTwoNumbers",
         {"--view", "observer", "--observer-target", "1,2"},
         2,
         "vexilo: The value of --observer-target is not three numbers X,Y,Z: \"1,2\""},
        {"aTargetOfFourNumbers",
         {"--view", "observer", "--observer-target", "1,2,3,4"},
         2,
         "vexilo: The value of --observer-target is not three numbers X,Y,Z: \"1,2,3,4\""},
        {"aTargetWithAnEmptyNumber",
         {"--view", "observer", "--observer-target", "1,,3"},
         2,
         "vexilo: The value of --observer-target is not three numbers X,Y,Z: \"1,,3\""},
        {"aTargetWithoutEnd",
         {"--view", "observer", "--observer-target", "1,2,inf"},
         2,
         "vexilo: The value of --observer-target is not three numbers X,Y,Z: \"1,2,inf\""},
        {"anUnknownFraming",
         {"--view", "observer", "--observer-frame", "eye"},
         2,
         "vexilo: Unknown framing \"eye\": use scene or figure"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TArguments arguments = row.Arguments;
        // The row with --trace runs as it stands, without an output, so that the refusal is tested
        // for a trace as well as for an export.
        if (row.Arguments.front() != "--trace")
            arguments.insert(arguments.end(), {"-o", "-", "--format", "png"});
        const TCommandOutcome outcome = ExportCommand(arguments);
        EXPECT_EQ(outcome.ExitStatus, row.ExitStatus) << outcome.Err;
        // Compares the text up to the first line break. With no line break, find gives npos and
        // substr keeps the whole text, so an empty Err stays empty.
        EXPECT_EQ(outcome.Err.substr(0, outcome.Err.find('\n')), row.Err);
        if (row.ExitStatus == 0) {
            const QImage image = PngOf(outcome);
            // Read from the row and not from arguments, which by now ends in the format. For
            // 700x300, stoi stops at the x and gives 700, and the part after the x gives 300.
            const std::string& size = row.Arguments.back();
            EXPECT_EQ(image.width(), std::stoi(size));
            EXPECT_EQ(image.height(), std::stoi(size.substr(size.find_first_of("xX") + 1)));
        }
    }
}

// The observer's view and the parallel projection, each with the lines the scene draws for it.
TEST_F(ExportInFolder, writesTheObserversViewAndTheParallelProjectionAsTheSceneDrawsThem)
{
    const TSceneValues field = *FigurePreset(4);
    const TObserverEye start = ObserverStart(4, field, viewParallel);
    // The Draw functions capture field and start by reference, so both must live as long as the
    // rows.
    struct {
        const char* Name;
        TArguments Options;
        std::function<void(TCanvas&)> Draw;
        const char* Note;
    } rows[] = {
        {"the parallel main view", {"--figure", "Football Field", "--projection", "Parallel"},
         [&](TCanvas& c) { RenderScene(c, PictureSize, PictureSize, 4, field, viewParallel); }, ""},
        {"the observer where the window's starts",
         {"--figure", "Football Field", "--projection", "parallel", "--view", "observer"},
         [&](TCanvas& c) {
             RenderObserverScene(c, PictureSize, PictureSize, 4, field, viewParallel, start);
         },
         ""},
        {"the observer placed and too far away",
         {"--view", "observer", "--observer-azimuth", "200", "--observer-elevation", "-30",
          "--observer-distance", "999999"},
         [&](TCanvas& c) {
             // Changes only what the options name, so the point looked at stays that of the start.
             // The distance is the range's upper end, 4000, and not the 999999 asked for, just as
             // the note says.
             TObserverEye placed = ObserverStart(0, *FigurePreset(0), viewPerspective);
             placed.Azimuth = 200;
             placed.Elevation = -30;
             placed.Distance = ObserverDistanceRange.Max;
             RenderObserverScene(c, PictureSize, PictureSize, 0, *FigurePreset(0), viewPerspective,
                                 placed);
         },
         "Note: --observer-distance 999999 lies outside 2 to 4000; the observer stands at 4000\n"},
    };
    for (const auto& row : rows) {
        TArguments arguments{"--export", "picture.svg"};
        arguments.insert(arguments.end(), row.Options.begin(), row.Options.end());
        const TCommandOutcome outcome = ExportCommand(arguments);
        ASSERT_EQ(outcome.ExitStatus, 0) << row.Name << ": " << outcome.Err;
        // Only the beginning of Err is compared, so further notes may follow the one expected.
        EXPECT_TRUE(outcome.Err.starts_with(row.Note)) << row.Name << ": " << outcome.Err;
        // Records the lines that the scene draws instead of painting them. The comparison below is
        // of lines alone, in a canvas of the export's default size, and leaves the words to other
        // tests.
        testing_support::RecordingCanvas expected(PictureSize, PictureSize);
        row.Draw(expected);
        EXPECT_EQ(ReadSvg(ReadFile(Path("picture.svg"))).Lines, expected.Lines) << row.Name;
    }
}

// ---- The observer's view ----

TEST_F(ExportInFolder, anObserverPictureNamesTheValueThatLeavesItWithoutTheMainViewOrEmpty)
{
    // Each row is drawn and written in spite of its notes. A screen value outside the window's
    // range is used as given, unlike an observer's distance, which is cut to its range; that is
    // why the first two rows go on to a view without an inverse. The notes are compared whole, so
    // their order counts.
    struct {
        const char* Name;
        TArguments Options;
        const char* Err;
    } const rows[] = {
        {"aScreenFarWiderThanItsDistance",
         {"--screen", "2147483647"},
         "Note: --screen 2147483647 lies outside the window's range 1 to 100; it is drawn as "
         "given\n"
         "Note: No main picture to show: The view has no inverse: the screen, 2147483647 wide, is "
         "too wide for its distance 30 from the eye. The figure is shown alone.\n"},
        {"aScreenAtTheEye",
         {"--to-camera", "0"},
         "Note: --to-camera 0 lies outside the window's range 1 to 100; it is drawn as given\n"
         "Note: No main picture to show: The view has no inverse: the screen lies at the eye, at "
         "distance 0. The figure is shown alone.\n"},
        // The start stands at its farthest, 4000, from the middle of a scene 10000 long: it
        // looks at empty space between the figure and the eye.
        {"anObserverThatSeesNothing",
         {"--distance", "10000"},
         "Note: --distance 10000 lies outside the window's range 2 to 1000; it is drawn as given\n"
         "Note: nothing lands in the observer's picture with --observer-azimuth 120 "
         "--observer-elevation 15 --observer-distance 4000\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TArguments arguments{"-o", "p.svg", "--view", "observer"};
        arguments.insert(arguments.end(), row.Options.begin(), row.Options.end());
        const TCommandOutcome outcome = ExportCommand(arguments);
        EXPECT_EQ(outcome.ExitStatus, 0);
        EXPECT_EQ(outcome.Err, row.Err);
        EXPECT_TRUE(QFile::exists(Path("p.svg")));
        // Without this, the file of one row would satisfy the next row's check that a file was
        // written.
        QFile::remove(Path("p.svg"));
    }
}

// The observer's words: text elements naming the screen by the values as given, and none with
// --no-labels, which leaves the very picture that the scene draws without words.
TEST_F(ExportInFolder, anObserverSvgHasItsWordsAsTextElementsAndNoLabelsLeavesThemOut)
{
    // Words lists texts that must be present, not the whole set, so a row may name just some of
    // them. The screen's text is built from its width and its distance from the eye: --screen 7
    // with --to-camera 20 reads "screen 7 x 7 at 20".
    struct {
        const char* Name;
        TArguments Options;
        std::vector<std::string> Words;
    } const rows[] = {
        {"theCube", {}, {"eye", "screen 10 x 10 at 30", "line of sight", "seen", "clipped away"}},
        {"aScreenOfItsOwn",
         {"--screen", "7", "--to-camera", "20"},
         {"eye", "screen 7 x 7 at 20", "line of sight"}},
        {"theFieldInParallel",
         {"--figure", "Football Field", "--projection", "parallel"},
         {"eye", "screen 5 x 5 at 2", "seen"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TArguments arguments{"-o", "p.svg", "--view", "observer"};
        arguments.insert(arguments.end(), row.Options.begin(), row.Options.end());
        ASSERT_EQ(ExportCommand(arguments).ExitStatus, 0);
        std::vector<std::string> words;
        for (const auto& text : ReadSvg(ReadFile(Path("p.svg"))).Texts)
            words.push_back(text.Words.toStdString());
        for (const std::string& word : row.Words)
            EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;

        // The same command again with one more option; it writes over p.svg, which was read above
        // for its words.
        arguments.push_back("--no-labels");
        const TCommandOutcome plain = ExportCommand(arguments);
        ASSERT_EQ(plain.ExitStatus, 0);
        EXPECT_EQ(plain.Err, "");
        const QByteArray written = ReadFile(Path("p.svg"));
        EXPECT_TRUE(ReadSvg(written).Texts.empty());
        // Reads the same arguments that the command got, so the figure, its presets and the row's
        // own values need not be repeated by hand for the expected picture.
        const TExportRequest request = ReadExportRequest(arguments);
        TOutlineMemo outlines;
        const TFigure* figure = FigureAt(request.FigureIndex);
        const TObserverEye start =
            ObserverStart(figure, outlines, request.Values, request.Projection);
        // Drawn at PictureSize because the rows give no --size, and with Labels off to match
        // --no-labels. The files are compared byte for byte, so anything beyond the missing words
        // would show as well.
        const TPicture expected = MakePicture(
            TPictureKind::Svg, PictureSize, [&](TCanvas& canvas, int width, int height) {
                RenderObserverScene(canvas, width, height, figure, outlines, request.Values,
                                    request.Projection, start, {.Labels = false});
            });
        EXPECT_EQ(written, expected.Data);
    }
}

} // namespace
} // namespace vexilo
