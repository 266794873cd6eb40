#include "LineTraceTesting.h"

#include "ImageCanvas.h"
#include "NineRegions.h"
#include "OwnSegment.h"
#include "TraceFormats.h"
#include "TraceStage.h"

#include <QClipboard>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace vexilo {
namespace {

using namespace window_testing;

// The cube from close by through a small screen: its segments are clipped in up to three rounds.
constexpr Values5 CloseThroughASmallScreen{30, 45, 2, 1, 3};

TEST_F(LineThroughPipeline, TheSectionShowsAClippedSegmentWithTheEnginesNumbersStageByStage)
{
    SetValues(FrontClose);
    Press(Qt::Key_BracketRight, 2);
    // Segment 2 runs from the corner (-1, 1, 1) to (-1, -1, 1), which the front view at
    // distance 2 sees at (x, z, y + 2), and 2D/W = 4/3 scales into the pyramid's frame. Its end
    // lies left of x = -z and above y = z; clipping moves it onto the left side at t = 5/6,
    // where z = 3 - 2 t = 4/3. On the screen at D = 20 the start is at 20 (-1) / 3 of W/2 = 15,
    // the end at the corner; the 393 steps of the picture put them at 109.2 (row 109 from the
    // top), and at 0.
    EXPECT_EQ(Shown("TraceSegmentValue"), "Segment 2 of 12, Cube");
    const std::vector<std::vector<QString>> expected{
        {"World", "(-1.0000, 1.0000, 1.0000)", "(-1.0000, -1.0000, 1.0000)"},
        {"Eye", "(-1.0000, 1.0000, 3.0000)", "(-1.0000, 1.0000, 1.0000)"},
        {"Pyramid's frame", "(-1.3333, 1.3333, 3.0000)", "(-1.3333, 1.3333, 1.0000)"},
        {"Region code", "0 (inside)", "9 (left 8, above 1)"},
        {"Round 1: left side, t = 0.8333", "unchanged",
         "(-1.3333, 1.3333, 1.3333)"},
        {"Region code", "0 (inside)", "0 (inside)"},
        {"Screen", "(-6.6667, 6.6667)", "(-15.0000, 15.0000)"},
        {"Normalised", "(-0.4444, 0.4444)", "(-1.0000, 1.0000)"},
        {"Pixels", "(109, 109)", "(0, 0)"},
    };
    ASSERT_EQ(RowCount(), static_cast<int>(expected.size()));
    for (int row = 0; row < RowCount(); ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(Cell(row, column).trimmed().remove(QStringLiteral("\u25b6 ")),
                      expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)])
                << row << ", " << column;
    EXPECT_EQ(Shown("TraceOutcomeValue"),
              QString::fromUtf8("Outcome: clipped, drawn in part: the start (A) inside the view, "
                                "the end (B) moved onto the left side. Pixels of the 394 \u00d7 "
                                "394 picture, rows counted down from the top."));
    EXPECT_EQ(Image().MarkedLine(), QLine(109, 109, 0, 0));

    // The stages in turn: the pyramid's frame with its codes, the round with the codes it
    // leaves, the screen with its normalised point.
    const std::vector<std::vector<int>> marked{{0}, {1}, {2, 3}, {4, 5}, {6, 7}, {8}};
    EXPECT_FALSE(Button("PreviousStage").isEnabled());
    for (std::size_t stage = 0; stage < marked.size(); ++stage) {
        EXPECT_EQ(MarkedRows(), marked[stage]) << stage;
        EXPECT_EQ(Button("NextStage").isEnabled(), stage + 1 < marked.size()) << stage;
        Button("NextStage").click();
    }
    EXPECT_EQ(MarkedRows(), marked.back());
    Button("PreviousStage").click();
    EXPECT_EQ(MarkedRows(), marked[4]);
    Press(Qt::Key_BracketRight); // a new segment starts at its world ends
    EXPECT_EQ(MarkedRows(), marked[0]);
    EXPECT_TRUE(Errors.Messages.empty());
}

// The cube from the main window's nearest eye: its segment 3 is clipped in three rounds.
TEST_F(LineThroughPipeline, ThePlaneOfTheDivisionStepsWithTheStagesOfASegmentClippedInThreeRounds)
{
    const Values5 nearest{30, 45, 2, 10, 30};
    SetValues(nearest);
    QTest::keyClick(Form.get(), Qt::Key_F2);
    const auto& picture = *Section().findChild<QLabel*>("DivisionPlanePicture");
    EXPECT_FALSE(picture.isVisibleTo(Pipeline())) << "nothing to show before a choice";
    Press(Qt::Key_BracketRight, 3);
    Section().findChild<QTabWidget*>("TraceViews")->setCurrentIndex(1);
    EXPECT_TRUE(picture.isVisibleTo(Pipeline()));
    const TSegmentTrace trace = TraceOf(0, nearest).Segments.at(2);
    ASSERT_EQ(trace.Rounds.size(), 3u);
    const auto shown = [&picture] { return picture.pixmap().toImage().convertToFormat(QImage::Format_RGB32); };
    std::vector<QImage> seen;
    for (int stage = 0; stage < TraceStageCount(trace); ++stage) {
        SCOPED_TRACE(stage);
        QImage expected(shown().size(), QImage::Format_RGB32);
        TImageCanvas canvas(expected);
        const std::string note =
            DrawNineRegions(canvas, expected.width(), expected.height(), trace, stage);
        EXPECT_EQ(shown(), expected);
        EXPECT_EQ(Shown("DivisionPlaneNote").toStdString(), note);
        // Up to the last round each stage adds to the picture; the pyramid's frame shows the
        // plane as the eye's frame does, and the screen and the pixels, which lie beyond the
        // plane, add nothing.
        const TTraceStage::TKind kind = TraceStageAt(trace, stage).Kind;
        if (kind != TTraceStage::Pyramid && kind != TTraceStage::Screen &&
            kind != TTraceStage::Pixels) {
            EXPECT_TRUE(std::none_of(seen.begin(), seen.end(),
                                     [&](const QImage& before) { return before == expected; }));
        }
        seen.push_back(expected);
        Button("NextStage").click();
    }
    EXPECT_NE(Shown("DivisionPlaneNote").indexOf("A lies at (-7.93, 2.60)"), -1);
}

// Only the view in front follows each step: the other shows the segment and stage of the moment
// when its tab is chosen.
TEST_F(LineThroughPipeline, TheViewBehindTheOtherTabShowsTheCurrentStageWhenItsTabIsChosen)
{
    SetValues(FrontClose);
    Press(Qt::Key_BracketRight, 2);
    auto& views = *Section().findChild<QTabWidget*>("TraceViews");
    views.setCurrentIndex(1);
    Press(Qt::Key_BracketRight);
    Button("NextStage").click(); // segment 3 in the eye's frame
    views.setCurrentIndex(0);
    const TSegmentTrace third = TraceOf(0, FrontClose).Segments.at(2);
    EXPECT_EQ(Cell(0, 1), QString::fromStdString(TracePointText(third.WorldFrom, 4)));
    EXPECT_EQ(Cell(2, 2).trimmed(), QString::fromStdString(TracePointText(third.EyeTo, 4)));
    EXPECT_EQ(MarkedRows(), (std::vector<int>{1}));

    Button("NextStage").click();
    views.setCurrentIndex(1);
    const auto& picture = *Section().findChild<QLabel*>("DivisionPlanePicture");
    const QImage shown = picture.pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(shown.size(), QImage::Format_RGB32);
    TImageCanvas canvas(expected);
    const std::string note = DrawNineRegions(canvas, expected.width(), expected.height(), third, 2);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Shown("DivisionPlaneNote").toStdString(), note);
    EXPECT_TRUE(Errors.Messages.empty());
}

// Stepping through every stage of every segment, whether it is drawn whole, clipped in several
// rounds or dropped, moves nothing of the window: not its size, not a button under the mouse.
TEST_F(LineThroughPipeline, TheWindowKeepsItsSizeAndItsLayoutWhileSteppingThroughSegmentsAndStages)
{
    SetValues(CloseThroughASmallScreen);
    Press(Qt::Key_BracketRight);
    PipelineWindow& window = *Pipeline();
    QApplication::processEvents();
    const QRect room = window.screen()->availableGeometry();
    EXPECT_TRUE(room.contains(window.frameGeometry())) << "on the screen";
    const auto layout = [&] {
        std::map<std::string, QRect> places{{"the window", window.geometry()}};
        for (const char* name : {"PreviousSegment", "NextSegment", "PreviousStage", "NextStage"})
            places[name] = {Button(name).mapTo(&window, QPoint(0, 0)), Button(name).size()};
        for (const char* name : {"TraceTableArea", "TraceOutcomeValue", "TraceStageNoteValue"}) {
            const auto* part = Section().findChild<QWidget*>(name);
            places[name] = {part->mapTo(&window, QPoint(0, 0)), part->size()};
        }
        return places;
    };
    const auto opened = layout();
    std::map<TClipOutcome, int> outcomes;
    std::size_t mostRounds = 0;
    const TRedrawTrace all = TraceOf(0, CloseThroughASmallScreen);
    for (const TSegmentTrace& segment : all.Segments) {
        ++outcomes[segment.Outcome];
        mostRounds = std::max(mostRounds, segment.Rounds.size());
        for (int stage = 0; stage < TraceStageCount(segment); ++stage) {
            QApplication::processEvents();
            ASSERT_EQ(layout(), opened) << "segment " << segment.Segment << ", stage " << stage;
            Button("NextStage").click();
        }
        Press(Qt::Key_BracketRight);
    }
    EXPECT_EQ(mostRounds, 3u);
    EXPECT_EQ(outcomes.size(), 2u) << "clipped and dropped segments";
    EXPECT_TRUE(Errors.Messages.empty());
}

// A segment of one's own from below the view to above it, clipped twice at each end.
TEST_F(LineThroughPipeline, ASegmentClippedInMoreRoundsThanTheTableHasRoomForScrollsToEachStage)
{
    const TFigure figure = WithOwnSegment(
        FigureAt(0), {MakeVector3D(-0.3, -3.3, -1.1), MakeVector3D(0.7, 4.9, 5.0)});
    TSilentCanvas canvas(394, 394);
    const TRedrawTrace traced = TraceRedraw(canvas, 394, 394, &figure, FromArray({30, 45, 11, 10, 30}),
                                            viewPerspective, 13);
    ASSERT_EQ(traced.Segments.size(), 1u);
    ASSERT_EQ(traced.Segments.front().Rounds.size(), 4u);
    TChosenSegment chosen;
    chosen.Segment = 13;
    chosen.SegmentCount = 13;
    chosen.Trace = traced.Segments.front();
    LineTraceSection section(4, nullptr);
    section.show();
    const auto* area = section.findChild<QScrollArea*>("TraceTableArea");
    const QSize room = area->size();
    for (chosen.Stage = 0; chosen.Stage < TraceStageCount(*chosen.Trace); ++chosen.Stage) {
        section.Show(chosen, QStringLiteral("Cube"), traced.Scene);
        QApplication::processEvents();
        EXPECT_EQ(area->size(), room) << chosen.Stage;
        int marked = 0;
        for (const QLabel* cell : section.findChildren<QLabel*>()) {
            if (!cell->objectName().startsWith(QStringLiteral("TraceCell_")) || !cell->isVisible() ||
                !cell->text().startsWith(QStringLiteral("\u25b6")))
                continue;
            ++marked;
            const QRect shown(cell->mapTo(area->viewport(), QPoint(0, 0)), cell->size());
            EXPECT_TRUE(area->viewport()->rect().contains(shown)) << chosen.Stage;
        }
        EXPECT_GE(marked, 1) << chosen.Stage;
    }
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
}

// For slides and notes: the rows the window shows, in the trace's Markdown and text formats.
TEST_F(LineThroughPipeline, CopyTracePutsTheSegmentOnTheClipboardAsAMarkdownTableAndAsText)
{
    QTest::keyClick(Form.get(), Qt::Key_F2);
    EXPECT_FALSE(Button("CopyTrace").isEnabled());
    SetValues(FrontClose);
    Press(Qt::Key_BracketRight, 2);
    Button("CopyTrace").click();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    const QString markdown = QString::fromUtf8(copied->data(QStringLiteral("text/markdown")));
    const QStringList lines = markdown.split('\n');
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.front().startsWith("**Segment 2 of 12**: clipped")) << lines.front().toStdString();
    for (int row = 0; row < RowCount(); ++row) {
        const QString shown = QStringLiteral("| %1 | %2 | %3 |")
                                  .arg(Cell(row, 0).remove(QStringLiteral("\u25b6")).trimmed(),
                                       Cell(row, 1), Cell(row, 2));
        EXPECT_TRUE(lines.contains(shown)) << shown.toStdString();
    }
    const TRedrawTrace all = TraceOf(0, FrontClose);
    const TTraceNumbers numbers = TraceNumbersOf(all.Segments[1], all.Scene);
    EXPECT_EQ(markdown.toStdString(), TraceInFormat(TTraceFormat::Markdown, {&numbers, 1}, 12));
    EXPECT_EQ(copied->text().toStdString(), TraceInFormat(TTraceFormat::Text, {&numbers, 1}, 12));

    // The trace that the window shows now, of the next redraw.
    ChooseFigure("Sphere");
    Button("CopyTrace").click();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
        QStringLiteral("Segment 2 of %1: ").arg(TraceOf(1, {30, 45, 11, 10, 30}).SegmentCount)));
    EXPECT_TRUE(Errors.Messages.empty());
}

} // namespace
} // namespace vexilo
