#include "RedrawTrace.h"

#include "FigureTable.h"
#include "RecordingCanvas.h"
#include "SilentCanvas.h"
#include "UserFigures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vexilo {
namespace {

using testing_support::RecordedLine;
using testing_support::RecordingCanvas;

// The figure's DrawTo calls, counted on a pantograph that draws nothing and clips nothing.
class TDrawToCounter : public TSegmentTracer {
public:
    void Segment(const THVector&, const THVector&) override { ++Count; }
    int Count = 0;
};

int DrawToCount(const TFigure& figure)
{
    TSilentCanvas canvas(2, 2);
    TPantoGraph pantograph(canvas);
    TDrawToCounter counter;
    pantograph.TraceSegments(&counter, false);
    figure.Draw(pantograph);
    return counter.Count;
}

// A surface with a hole in the middle: the grid's lines have gaps there.
const TFigure& Holed()
{
    static const TFigure figure =
        UserFigure("holed", MakeFormulaSurface("1 / (x * x + y * y - 0.5) ^ 0.5 - 3"));
    return figure;
}

TRedrawTrace TraceEverySegment(TCanvas& canvas, const TFigure* figure, const TSceneValues& values,
                               TViewProjection projection = viewPerspective)
{
    return TraceRedraw(canvas, PictureSize, PictureSize, figure, values, projection,
                       TSegmentRecorder::EverySegment);
}

struct ViewCase {
    const char* Name;
    const TFigure* Figure;
    std::optional<TSceneValues> Values; // none for the figure's preset
    TViewProjection Projection = viewPerspective;
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.Name; }

class RedrawTraceViews : public ::testing::TestWithParam<ViewCase> {};

TEST_P(RedrawTraceViews, everyTracedLineIsTheLineTheCanvasReceivedAndNoneIsLeftOut)
{
    const ViewCase& c = GetParam();
    const TSceneValues values = c.Values.value_or(c.Figure->Preset);
    RecordingCanvas canvas(PictureSize, PictureSize);
    const TRedrawTrace trace = TraceEverySegment(canvas, c.Figure, values, c.Projection);

    ASSERT_EQ(trace.Error, nullptr);
    EXPECT_EQ(trace.SegmentCount, DrawToCount(*c.Figure));
    ASSERT_EQ(trace.Segments.size(), static_cast<std::size_t>(trace.SegmentCount));
    std::size_t line = 0;
    for (const TSegmentTrace& segment : trace.Segments) {
        SCOPED_TRACE(segment.Segment);
        EXPECT_EQ(segment.Segment, static_cast<int>(&segment - trace.Segments.data()) + 1);
        const bool drawn = segment.Outcome == TClipOutcome::Inside ||
                           segment.Outcome == TClipOutcome::Clipped;
        ASSERT_EQ(segment.Drawn(), drawn);
        if (segment.Outcome == TClipOutcome::Inside) {
            EXPECT_TRUE(segment.Rounds.empty());
            EXPECT_EQ(segment.CodeFrom | segment.CodeTo, 0);
        }
        if (segment.Outcome == TClipOutcome::Clipped) {
            EXPECT_FALSE(segment.Rounds.empty());
        }
        if (!drawn)
            continue;
        ASSERT_LT(line, canvas.Lines.size());
        const RecordedLine& received = canvas.Lines[line++];
        EXPECT_EQ((RecordedLine{received.Color, segment.Line->X0, segment.Line->Y0,
                                segment.Line->X1, segment.Line->Y1}),
                  received);
    }
    EXPECT_EQ(line, canvas.Lines.size());
}

const TFigure* Figure(int index) { return FigureAt(index); }

INSTANTIATE_TEST_SUITE_P(
    Views, RedrawTraceViews,
    ::testing::Values(
        ViewCase{"CubePreset", Figure(0), {}},
        ViewCase{"SpherePreset", Figure(1), {}},
        ViewCase{"SphereInCubePreset", Figure(2), {}},
        ViewCase{"SurfacePreset", Figure(3), {}},
        ViewCase{"FootballFieldPreset", Figure(4), {}},
        ViewCase{"EyeInsideTheCube", Figure(0), TSceneValues{30, 45, 1, 10, 30}},
        ViewCase{"FootballFieldCloseUp", Figure(4), TSceneValues{90, 30, 40, 5, 2}},
        ViewCase{"CubeParallel", Figure(0), {}, viewParallel},
        ViewCase{"SphereInCubeParallelFromInside", Figure(2), TSceneValues{20, 10, 1, 10, 30},
                 viewParallel},
        ViewCase{"SurfaceWithGaps", &Holed(), {}}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(RedrawTrace, oneSegmentAskedForIsTheSameAsThatSegmentOfTheWholeTrace)
{
    const TSceneValues inside{30, 45, 1, 10, 30};
    RecordingCanvas canvas(PictureSize, PictureSize);
    const TRedrawTrace all = TraceEverySegment(canvas, FigureAt(0), inside);
    ASSERT_GT(all.SegmentCount, 0);
    for (const TSegmentTrace& wanted : all.Segments) {
        const TRedrawTrace one = TraceRedraw(canvas, PictureSize, PictureSize, FigureAt(0),
                                             inside, viewPerspective, wanted.Segment);
        ASSERT_EQ(one.Segments.size(), 1u);
        EXPECT_EQ(one.SegmentCount, all.SegmentCount);
        EXPECT_EQ(SegmentTraceJson(one.Segments[0], one.SegmentCount),
                  SegmentTraceJson(wanted, all.SegmentCount));
    }
}

TEST(RedrawTrace, aRedrawThatFailsKeepsItsErrorAndWhatWasTracedBeforeIt)
{
    const TFigure failing{"failing", FigureAt(0)->Preset, FigureAt(0)->Window, {},
                          [](TPantoGraph& p) {
                              p.JumpTo(MakeVector3D(0, 0, 0));
                              p.DrawTo(MakeVector3D(1, 0, 0));
                              p.DrawTo(MakeVector3D(1, 1, 0));
                              throw EGraphicsError("the figure gives up");
                          }};
    RecordingCanvas canvas(PictureSize, PictureSize);
    const TRedrawTrace trace = TraceEverySegment(canvas, &failing, failing.Preset);
    ASSERT_NE(trace.Error, nullptr);
    EXPECT_THROW(std::rethrow_exception(trace.Error), EGraphicsError);
    EXPECT_EQ(trace.SegmentCount, 2);
    ASSERT_EQ(trace.Segments.size(), 2u);
    EXPECT_EQ(trace.Segments[1].WorldTo.Elements[1], 1.0);
    EXPECT_EQ(canvas.Lines.size(), 2u);
}

QJsonObject ParsedJson(const std::string& line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
    return document.object();
}

// The JSON's numbers are read back by a parser of its own and must give the engine's doubles.
TEST(RedrawTrace, theJsonOfEverySegmentReadsBackToTheEnginesNumbers)
{
    RecordingCanvas canvas(PictureSize, PictureSize);
    const TRedrawTrace trace = TraceEverySegment(canvas, FigureAt(4), TSceneValues{90, 30, 40, 5, 2});
    ASSERT_EQ(trace.Error, nullptr);
    int clipped = 0;
    for (const TSegmentTrace& segment : trace.Segments) {
        const std::string json = SegmentTraceJson(segment, trace.SegmentCount);
        ASSERT_EQ(json.find('\n'), std::string::npos);
        const QJsonObject object = ParsedJson(json);
        EXPECT_EQ(object["segment"].toInt(), segment.Segment);
        EXPECT_EQ(object["of"].toInt(), trace.SegmentCount);
        const QJsonArray eye = object["eye"].toArray();
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(eye[0].toArray()[k].toDouble(), segment.EyeFrom.Elements[k]);
            EXPECT_EQ(eye[1].toArray()[k].toDouble(), segment.EyeTo.Elements[k]);
        }
        EXPECT_EQ(object["world"].toArray()[1].toArray()[2].toDouble(),
                  segment.WorldTo.Elements[2]);
        const QJsonArray rounds = object["rounds"].toArray();
        ASSERT_EQ(rounds.size(), static_cast<qsizetype>(segment.Rounds.size()));
        for (qsizetype r = 0; r < rounds.size(); ++r) {
            const TClipRound& round = segment.Rounds[static_cast<std::size_t>(r)];
            const QJsonObject told = rounds[r].toObject();
            EXPECT_EQ(told["end"].toString(), round.MovedStart ? "A" : "B");
            EXPECT_EQ(told["code"].toInt(), round.Code);
            EXPECT_EQ(told["point"].toArray()[1].toDouble(), round.Point.Elements[1]);
        }
        EXPECT_EQ(object["result"].toString().toStdString(), OutcomeResult(segment.Outcome));
        if (segment.Drawn()) {
            const QJsonArray pixels = object["pixels"].toArray();
            EXPECT_EQ(pixels[1].toArray()[1].toInt(), segment.Line->Y1);
            EXPECT_EQ(pixels[0].toArray()[0].toInt(), segment.Line->X0);
        } else {
            EXPECT_TRUE(object["pixels"].isNull());
        }
        clipped += segment.Outcome == TClipOutcome::Clipped ? 1 : 0;
    }
    EXPECT_GT(clipped, 0); // the close-up cuts the field's lines
}

} // namespace
} // namespace vexilo
