/*
 * Checks what --trace and --segment do, both as printed text and as a mark in an exported picture.
 * The expected values come from calling TraceRedraw on a silent canvas with the same figure,
 * values and size as the command line, so each pair must be changed together. For pictures, small
 * helpers count pixels of the mark's colour and measure their distance from the traced line.
 * Further tests compare the JSON trace with the recorded scene, line by line, and cover segment
 * numbers out of range, segments dropped by clipping and a redraw that fails partway.
 */
#include "ExportCommand.h"

#include "DividedScene.h"
#include "ExportInFolder.h"
#include "FigureTable.h"
#include "FileTestSupport.h"
#include "OwnSegment.h"
#include "PictureFile.h"
#include "RedrawTrace.h"
#include "SceneTestSupport.h"
#include "SegmentMark.h"
#include "SilentCanvas.h"
#include "TextLines.h"
#include "TraceStage.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace vexilo {
namespace {

using namespace testing_support;


// The eye inside the cube: its edges cross the pyramid's sides and pass behind the eye.
const TArguments InsideTheCube{"--figure", "cube", "--distance", "1"};

// Works on its own copy, so the shared constants stay as they are. The additions go to the end,
// where they win over an earlier option of the same name, since the last one counts.
TArguments With(TArguments arguments, std::initializer_list<std::string> more)
{
    arguments.insert(arguments.end(), more);
    return arguments;
}

TEST_F(ExportInFolder, traceOfOneSegmentPrintsItsStagesAsTextAndWritesNothing)
{
    const TCommandOutcome outcome = ExportCommand({"--trace", "1", "--figure", "cube"});

    ASSERT_EQ(outcome.ExitStatus, 0) << outcome.Err;
    EXPECT_EQ(outcome.Err, "");
    EXPECT_EQ(FilesIn(FolderPath()), QStringList{});
    const std::vector<std::string> lines = TextLines(outcome.Out);
    // The next checks index the first two lines, so too short an output has to stop here.
    ASSERT_GE(lines.size(), 6u) << outcome.Out;
    EXPECT_EQ(lines[0], "Segment 1 of 12: inside, drawn whole: both ends inside the view");
    EXPECT_TRUE(lines[1].starts_with("  World            (1.0000, 1.0000, 1.0000) to ")) << lines[1];
    // The eye's own frame, and the screen's point with its formula, as a learner checks them.
    const auto has = [&](std::string_view start, std::string_view part) {
        // Looks for one line that satisfies both conditions, wherever it stands. An empty part
        // only asks that a line with that start exists.
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.starts_with(start) && line.find(part) != std::string::npos;
        });
    };
    EXPECT_TRUE(has("  Eye ", "(1.3660, 0.9659, 10.5517) to ")) << outcome.Out;
    EXPECT_TRUE(has("  Region code ", "0 (inside) to 0 (inside)")) << outcome.Out;
    // The same point as in the eye's frame above after division by its depth: y is 30 × 0.9659 /
    // 10.5517, about 2.746. The last digit comes from the unrounded numbers.
    EXPECT_TRUE(has("  Screen ", "(3.8838, 2.7463) to ")) << outcome.Out;
    EXPECT_TRUE(has("      where the ray from the eye meets the 10 \u00d7 10 screen at D = 30",
                    "x = D\u00b7x/z = 30 \u00d7 1.3660 / 10.5517 = 3.8838"))
        << outcome.Out;
    EXPECT_TRUE(has("  Pixels ", "")) << outcome.Out;
    EXPECT_TRUE(has("      column and row of the 394 \u00d7 394 picture", "")) << outcome.Out;
}

// The format's words name the trace's formats in order; each prints what the trace's own
// writer does for the same redraw.
TEST_F(ExportInFolder, eachTraceFormatPrintsTheSameTraceInItsOwnLayout)
{
    // The words are written in mixed case on purpose, as "JSON" must be accepted like "json".
    const struct {
        const char* Word;
        TTraceFormat Format;
    } rows[] = {{"text", TTraceFormat::Text}, {"JSON", TTraceFormat::Json},
                {"markdown", TTraceFormat::Markdown}, {"csv", TTraceFormat::Csv}};
    // These arguments mirror the command line below: 200 for --size, distance 1 from InsideTheCube
    // with the cube's presets around it, the parallel projection, and every segment for "all".
    TSilentCanvas canvas(200, 200);
    const TRedrawTrace redraw = TraceRedraw(canvas, 200, 200, FigureAt(0), {30, 45, 1, 10, 30},
                                            viewParallel, TSegmentRecorder::EverySegment);
    std::vector<TTraceNumbers> numbers;
    for (const TSegmentTrace& trace : redraw.Segments)
        numbers.push_back(TraceNumbersOf(trace, redraw.Scene));
    for (const auto& row : rows) {
        const TCommandOutcome outcome =
            ExportCommand(With(InsideTheCube, {"--trace", "all", "--projection", "parallel",
                                               "--size", "200", "--format", row.Word}));
        ASSERT_EQ(outcome.ExitStatus, 0) << outcome.Err;
        // The 12 is the number of segments in the cube's redraw, which the writers need besides
        // the numbers themselves. Comparing whole outputs also covers separators and line ends.
        EXPECT_EQ(outcome.Out, TraceInFormat(row.Format, numbers, 12)) << row.Word;
    }
}

// The segment of one's own comes after the figure's twelve, which keep their numbers.
TEST_F(ExportInFolder, aSegmentOfOnesOwnIsTracedAsTheRedrawsLast)
{
    // The uneven spaces around the commas are part of the test: they must not keep the six numbers
    // from being read.
    const TArguments through{"--segment", " 0, 0, 0 , 3,0,0"}; // from the middle out of the view
    const TCommandOutcome own = ExportCommand(With(through, {"--trace", "segment"}));
    ASSERT_EQ(own.ExitStatus, 0) << own.Err;
    const std::vector<std::string> lines = TextLines(own.Out);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Segment 13 of 13: clipped, drawn in part: the start (A) inside the view, "
                        "the end (B) moved onto the right side");
    EXPECT_TRUE(lines[1].ends_with("(0.0000, 0.0000, 0.0000) to (3.0000, 0.0000, 0.0000)"))
        << lines[1];
    // The word "segment" and the number 13 must select the same segment.
    EXPECT_EQ(ExportCommand(With(through, {"--trace", "13"})).Out, own.Out);
    // Tracing a segment of the figure may change in one place only, the total. In "Segment 1 of
    // 12" the characters at 13 and 14 are the "12", which becomes "13" once the extra segment is
    // counted.
    EXPECT_EQ(ExportCommand(With(through, {"--trace", "1"})).Out,
              ExportCommand({"--trace", "1"}).Out.replace(13, 2, "13"));
}

// The orange of the picture's mark, and the pixels of a line as the canvas draws it.
const QRgb MarkOrange = qRgb(255, 140, 0);

// Counts exact matches only, so a pixel blended with its neighbours does not count. An image that
// could not be loaded has no pixels and gives 0.
int PixelsOf(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
    return count;
}

double DistanceToLine(int x, int y, const TDrawnLine& l)
{
    // The point is projected onto the line, and t is held between 0 and 1 so that beyond an end
    // the distance to that end counts. For a line from (0, 0) to (10, 0) and the point (13, 4), t
    // is cut from 1.3 to 1 and the result is 5. A line whose ends coincide has a run of 0 and is
    // treated as a point, which avoids the division.
    const double dx = l.X1 - l.X0, dy = l.Y1 - l.Y0;
    const double run = dx * dx + dy * dy;
    const double t = run == 0 ? 0 : std::clamp(((x - l.X0) * dx + (y - l.Y0) * dy) / run, 0.0, 1.0);
    return std::hypot(l.X0 + t * dx - x, l.Y0 + t * dy - y);
}

// Every orange pixel lies on the traced line's mark, as wide as the window's, with its rings,
// and the line's every pixel is orange.
void ExpectMarked(const QImage& image, const TDrawnLine& line, double scale)
{
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(PixelsOf(image, MarkOrange), 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == MarkOrange) {
                // At scale 1 this allows 5.25 pixels, and at scale 2, for the picture of 788, it
                // allows 10. The assertion ends the helper at the first stray pixel, as otherwise
                // a misplaced mark would report thousands.
                ASSERT_LE(DistanceToLine(x, y, line), 4.75 * scale + 0.5) << x << ", " << y;
            }
        }
    // The longer of the two extents gives the number of steps, so neighbouring samples are at most
    // a pixel apart in each direction and none of the line is skipped. Both ends are included, and
    // a line of no length is sampled once.
    const int steps = std::max(std::abs(line.X1 - line.X0), std::abs(line.Y1 - line.Y0));
    for (int k = 0; k <= steps; ++k) {
        const double t = steps == 0 ? 0 : double(k) / steps;
        const int x = static_cast<int>(std::lround(line.X0 + t * (line.X1 - line.X0)));
        const int y = static_cast<int>(std::lround(line.Y0 + t * (line.Y1 - line.Y0)));
        EXPECT_EQ(image.pixel(x, y), MarkOrange) << x << ", " << y;
    }
}

// Traces a single segment in perspective and returns the line drawn for it, in pixels of a square
// picture of that size. The checks inside are EXPECT and not ASSERT because ASSERT cannot be used
// in a function that returns a value; if the segment was not drawn, a blank line is returned and
// the test has already failed.
TDrawnLine TracedLine(const TFigure* figure, const TSceneValues& values, int segment, int size)
{
    TSilentCanvas canvas(size, size);
    const TRedrawTrace redraw =
        TraceRedraw(canvas, size, size, figure, values, viewPerspective, segment);
    EXPECT_EQ(redraw.Segments.size(), 1u);
    EXPECT_TRUE(redraw.Segments.at(0).Line.has_value());
    return redraw.Segments.at(0).Line.value_or(TDrawnLine{});
}

TEST_F(ExportInFolder, aPictureWithATraceMarksThatSegmentAsTheWindowMarksIt)
{
    const TSceneValues cube = *FigurePreset(0);
    // The second size is twice the first, so the mark must grow with the picture; the scale passed
    // below is 1 and then 2.
    for (const int size : {394, 788}) {
        SCOPED_TRACE(size);
        const std::string side = std::to_string(size);
        ASSERT_EQ(ExportCommand({"-o", "plain.png", "--size", side}).ExitStatus, 0);
        // The plain picture has no orange of its own, so orange found in the other one belongs to
        // the mark.
        EXPECT_EQ(PixelsOf(QImage(Path("plain.png")), MarkOrange), 0);
        const TCommandOutcome marked = ExportCommand({"-o", "marked.png", "--trace", "5", "--size", side});
        ASSERT_EQ(marked.ExitStatus, 0) << marked.Err;
        // With a picture to write, --trace only chooses the segment to mark and prints no stages.
        EXPECT_EQ(marked.Out, "");
        EXPECT_EQ(marked.Err, "");
        ExpectMarked(QImage(Path("marked.png")), TracedLine(FigureAt(0), cube, 5, size), size / 394.0);
    }
    // An SVG's mark is lines of the mark's colour, every one of them beside the traced line.
    ASSERT_EQ(ExportCommand({"-o", "marked.svg", "--trace", "5"}).ExitStatus, 0);
    const TDrawnLine line = TracedLine(FigureAt(0), cube, 5, PictureSize);
    int orange = 0;
    for (const RecordedLine& drawn : ReadSvg(ReadFile(Path("marked.svg"))).Lines) {
        if (drawn.Color != clSegmentMark)
            continue;
        ++orange;
        // Checking both ends is enough. The points within a given distance of a straight segment
        // form a convex region, so a line with both ends inside it lies inside it entirely.
        EXPECT_LE(DistanceToLine(drawn.X0, drawn.Y0, line), 5.25);
        EXPECT_LE(DistanceToLine(drawn.X1, drawn.Y1, line), 5.25);
    }
    // Guards the loop above, which would pass without checking anything if no line had the mark's
    // colour.
    EXPECT_GT(orange, 3);
}

TEST_F(ExportInFolder, aSegmentOfOnesOwnIsDrawnInBlackAndMarkedInThePicture)
{
    const TFigure with = WithOwnSegment(FigureAt(0), {MakeVector3D(-2, 0, 0), MakeVector3D(2, 0, 0)});
    // The value begins with a minus sign and must still be taken as the option's value, not as
    // another option. No --trace is given: a segment of one's own is marked without it.
    const TCommandOutcome outcome = ExportCommand({"-o", "own.png", "--segment", "-2,0,0,2,0,0"});
    ASSERT_EQ(outcome.ExitStatus, 0) << outcome.Err;
    ExpectMarked(QImage(Path("own.png")), TracedLine(&with, *FigurePreset(0), 13, PictureSize), 1);
    // Under the mark the segment itself, black, as the redraw draws it.
    const auto lines = RecordScene(&with, *FigurePreset(0));
    // The mark covers the segment's pixels, so its black cannot be seen in the exported picture.
    // The recorded scene is checked instead, where the added segment comes last, after the cube's
    // twelve.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines.back().Color, clOwnSegment);
}

TEST_F(ExportInFolder, theObserversViewMarksTheTracedSegmentAtItsLastStage)
{
    const QRgb magenta = qRgb(255, 0, 255);
    const QRgb teal = qRgb(0, 160, 160);
    ASSERT_EQ(ExportCommand({"-o", "plain.png", "--view", "observer"}).ExitStatus, 0);
    const QImage plain(Path("plain.png"));
    // Neither the plain view nor its labels may use the mark's magenta, or the counts below would
    // say nothing.
    EXPECT_EQ(PixelsOf(plain, magenta), 0);
    // The two ways to choose a segment: one of the figure by its number, and one's own without
    // --trace.
    for (const TArguments& marked :
         {TArguments{"--trace", "1"}, TArguments{"--segment", "-1,-1,-1,1,1,1"}}) {
        const TCommandOutcome outcome =
            ExportCommand(With(marked, {"-o", "marked.png", "--view", "observer"}));
        ASSERT_EQ(outcome.ExitStatus, 0) << outcome.Err;
        const QImage image(Path("marked.png"));
        EXPECT_GT(PixelsOf(image, magenta), 20) << marked[0];
        EXPECT_GT(PixelsOf(image, teal), 4) << marked[0]; // its pixel ends, on the screen
    }
}

// After the division the segment is marked as the window's view marks it, at its last stage, on
// an eye's picture as large as the view's shorter side: a segment of the figure, one's own, and
// one's own traced.
TEST_F(ExportInFolder, theViewAfterTheDivisionMarksTheTracedSegmentAtItsLastStage)
{
    const QRgb magenta = qRgb(255, 0, 255);
    // The shorter side of 560x420 is 420, so the traces below are made on a canvas of 420 by 420
    // to get the same pixel numbers.
    const TArguments close{"--view", "divided", "--distance", "3", "--size", "560x420"};
    ASSERT_EQ(ExportCommand(With(close, {"-o", "plain.png"})).ExitStatus, 0);
    EXPECT_EQ(PixelsOf(QImage(Path("plain.png")), magenta), 0);
    // Must agree with the options above: distance 3, and the cube's presets for the rest.
    const TSceneValues values{30, 45, 3, 10, 30};
    const TFigure own = WithOwnSegment(FigureAt(0), {MakeVector3D(-3, 0, 0), MakeVector3D(3, 0, 0)});
    struct {
        const char* Name;
        TArguments Marked;
        // Points to the cube or to the local figure above, which has to outlive the rows. The
        // number below must fit it: 13 exists only in the figure with the extra segment.
        const TFigure* Figure;
        int Segment;
    } const rows[] = {
        {"a segment of the figure, clipped twice", {"--trace", "3"}, FigureAt(0), 3},
        {"one's own", {"--segment", "-3,0,0,3,0,0"}, &own, 13},
        {"one's own, traced", {"--segment", "-3,0,0,3,0,0", "--trace", "segment"}, &own, 13},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TArguments arguments = With(close, {"-o", "marked.png"});
        arguments.insert(arguments.end(), row.Marked.begin(), row.Marked.end());
        const TCommandOutcome outcome = ExportCommand(arguments);
        ASSERT_EQ(outcome.ExitStatus, 0) << outcome.Err;
        EXPECT_EQ(outcome.Err, "");
        TSilentCanvas main(420, 420);
        const TRedrawTrace redraw =
            TraceRedraw(main, 420, 420, row.Figure, values, viewPerspective, row.Segment);
        ASSERT_EQ(redraw.Segments.size(), 1u);
        const TSegmentTrace& trace = redraw.Segments[0];
        // The expected picture is drawn directly and sent through a PNG writer too, so both sides
        // of the comparison are decoded from a file format. Stages count from 0, which makes the
        // last one the stage count less one.
        const TPicture expected =
            MakePicture(TPictureKind::Png, 560, 420, [&](TCanvas& canvas, int width, int height) {
                TOutlineMemo outlines;
                RenderDividedScene(canvas, width, height, row.Figure, outlines, values,
                                   viewPerspective, DividedCameraStart(),
                                   {.Trace = {&trace, TraceStageCount(trace) - 1, 420, 420}});
            });
        const QImage image(Path("marked.png"));
        EXPECT_TRUE(image == QImage::fromData(expected.Data, "PNG"));
        // Equality alone would also hold if both pictures lacked the mark; this shows that it is
        // there.
        EXPECT_GT(PixelsOf(image, magenta), 20);
    }
}

TEST_F(ExportInFolder, aMarkedSegmentBeyondTheRedrawOrDroppedIsToldAndAPictureOfNoneIsNotWritten)
{
    const TCommandOutcome beyond = ExportCommand({"-o", "p.png", "--trace", "13"});
    // Status 2 marks a request that does not fit the figure, while a drawing that fails gives 1.
    // The refusal comes before any file is made.
    EXPECT_EQ(beyond.ExitStatus, 2);
    EXPECT_EQ(beyond.Err, "vexilo: --trace 13: the Cube has 12 segments with these values, 1 to 12\n");
    EXPECT_EQ(FilesIn(FolderPath()), QStringList{});

    // Segment 2 of the eye inside the cube lies beyond the view's left and upper sides.
    const TCommandOutcome dropped = ExportCommand(With(InsideTheCube, {"-o", "p.png", "--trace", "2"}));
    // A dropped segment is no error: the picture is still written, without a mark, and a note says
    // why. Only the end of the text is compared because distance 1 lies outside the window's range
    // and brings a note of its own first.
    EXPECT_EQ(dropped.ExitStatus, 0);
    EXPECT_TRUE(dropped.Err.ends_with(
        "Note: clipping drops segment 2: the picture has no line of it to mark\n"))
        << dropped.Err;
    EXPECT_EQ(PixelsOf(QImage(Path("p.png")), MarkOrange), 0);
}

TEST_F(ExportInFolder, traceOfEverySegmentAsJsonIsOneObjectPerLineThatAgreesWithThePicture)
{
    const TCommandOutcome outcome =
        ExportCommand(With(InsideTheCube, {"--trace", "all", "--format", "json"}));

    ASSERT_EQ(outcome.ExitStatus, 0) << outcome.Err;
    const std::vector<std::string> lines = TextLines(outcome.Out);
    ASSERT_EQ(lines.size(), 12u);
    // The same view as InsideTheCube, written as numbers: the cube's presets with distance 1.
    const TSceneValues values{30, 45, 1, 10, 30};
    const std::vector<RecordedLine> picture = RecordScene(0, values);
    // The next line of the picture to be matched. It lags behind k as soon as a segment is not
    // drawn.
    std::size_t drawn = 0;
    std::set<QString> results;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        SCOPED_TRACE(lines[k]);
        QJsonParseError error;
        const QJsonObject object =
            QJsonDocument::fromJson(QByteArray::fromStdString(lines[k]), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        EXPECT_EQ(object["segment"].toInt(), static_cast<int>(k) + 1);
        EXPECT_EQ(object["of"].toInt(), 12);
        EXPECT_EQ(object["world"].toArray().size(), 2);
        EXPECT_EQ(object["eye"].toArray()[0].toArray().size(), 3);
        EXPECT_TRUE(object["rounds"].isArray());
        results.insert(object["result"].toString());
        // A segment that clipping drops, as it does the second one in this view, has no pixels and
        // no line in the picture. Skipping it without advancing the other counter keeps the
        // remaining pairs aligned.
        if (object["pixels"].isNull())
            continue;
        // Stops before the index below runs past the end if the trace claims more drawn segments
        // than the picture has.
        ASSERT_LT(drawn, picture.size());
        const QJsonArray pixels = object["pixels"].toArray();
        const RecordedLine& line = picture[drawn++];
        // The inner parentheses keep the macro from splitting the arrays at their commas. The ends
        // must match exactly and in the same direction, start to start.
        EXPECT_EQ((std::array{pixels[0].toArray()[0].toInt(), pixels[0].toArray()[1].toInt(),
                              pixels[1].toArray()[0].toInt(), pixels[1].toArray()[1].toInt()}),
                  (std::array{line.X0, line.Y0, line.X1, line.Y1}));
    }
    // The other half of the agreement: no line of the picture is left without a traced segment.
    EXPECT_EQ(drawn, picture.size());
    // Makes sure the chosen view really contains both cases; with every segment drawn whole the
    // loop would test far less.
    EXPECT_TRUE(results.contains("clipped"));
    EXPECT_TRUE(results.contains("outside"));
}

struct TraceRangeRow {
    const char* Name;
    // Kept as text because it goes unchanged into both the argument and the expected message.
    const char* Segment;
};

void PrintTo(const TraceRangeRow& row, std::ostream* out) { *out << row.Name; }

class TraceOutOfRange : public ExportInFolder,
                        public ::testing::WithParamInterface<TraceRangeRow> {};

TEST_P(TraceOutOfRange, exitsTwoNamingTheCountOfSegments)
{
    // The value "-1" has to reach the range check as a number and not be mistaken for an option,
    // or the message would be a different one.
    const TCommandOutcome outcome = ExportCommand({"--trace", GetParam().Segment});

    EXPECT_EQ(outcome.ExitStatus, 2);
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(outcome.Err, "vexilo: --trace " + std::string(GetParam().Segment) +
                               ": the Cube has 12 segments with these values, 1 to 12\n");
}

INSTANTIATE_TEST_SUITE_P(ExportCommand, TraceOutOfRange,
                         ::testing::Values(TraceRangeRow{"beyondTheLast", "13"},
                                           TraceRangeRow{"zero", "0"},
                                           TraceRangeRow{"negative", "-1"}),
                         [](const auto& row) { return std::string(row.param.Name); });

// The cube's redraw gets as far as its first segment before the arithmetic fails.
TEST_F(ExportInFolder, aTraceWhoseRedrawFailsPrintsWhatWasTracedThenTheErrorAsTheExportDoes)
{
    const TArguments failing{"--trace", "all", "--screen", "0"};
    const TCommandOutcome outcome = ExportCommand(failing);
    // The same failing value without a trace, to serve as the reference for the error text.
    const TCommandOutcome picture = ExportCommand({"-o", "p.png", "--screen", "0"});

    EXPECT_EQ(outcome.ExitStatus, 1);
    EXPECT_EQ(picture.ExitStatus, 1);
    // Compares the whole text, including any notes before the error, so both ways of running the
    // command must report alike.
    EXPECT_EQ(outcome.Err, picture.Err);
    EXPECT_TRUE(outcome.Err.ends_with("vexilo: Cannot draw with --screen 0: "
                                      "Floating point division by zero\n"))
        << outcome.Err;
    // Covers both runs: the trace writes no file at all, and the failed export leaves no p.png
    // behind.
    EXPECT_EQ(FilesIn(FolderPath()), QStringList{});
}

} // namespace
} // namespace vexilo
