#include "ImageCanvas.h"
#include "LineTraceSection.h"
#include "NineRegions.h"
#include "ObserverWindow.h"
#include "OwnSegment.h"
#include "PictureFile.h"
#include "PipelineWindow.h"
#include "RedrawTrace.h"
#include "SegmentMark.h"
#include "SilentCanvas.h"
#include "TraceFormats.h"
#include "TraceStage.h"
#include "WindowTestSupport.h"

#include <QTabWidget>

#include <QClipboard>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <algorithm>
#include <string>
#include <vector>

namespace vexilo {
namespace {

using namespace window_testing;

// The cube from the front with the eye just outside it: its back corners lie beyond the view,
// so four of its twelve segments are clipped and four dropped.
constexpr Values5 FrontClose{0, 0, 2, 30, 20};
// The cube from close by through a small screen: its segments are clipped in up to three rounds.
constexpr Values5 CloseThroughASmallScreen{30, 45, 2, 1, 3};

// The picture that copying and saving should give, made without a window and hence without a mark.
// It is converted to RGB32 because images of different formats do not compare equal, and the other
// sides of the comparisons are converted likewise.
QImage ExportedPicture(int figureIndex, const Values5& values)
{
    const TPicture picture = MakePicture(TPictureKind::Png, 394, figureIndex, FromArray(values));
    return QImage::fromData(picture.Data).convertToFormat(QImage::Format_RGB32);
}

// Every segment of a redraw as the engine traces it, for what the window should show.
TRedrawTrace TraceOf(int figureIndex, const Values5& values)
{
    // The canvas has the size of the window's picture, 394 x 394, so the traced pixel coordinates
    // can be compared directly with the marked line.
    TSilentCanvas canvas(394, 394);
    return TraceRedraw(canvas, 394, 394, FigureAt(figureIndex), FromArray(values),
                       viewPerspective, TSegmentRecorder::EverySegment);
}

// Turns milliseconds into counter ticks at 3,579 a millisecond: Ms(1000) is 3,579,000.
constexpr std::int64_t Ms(std::int64_t milliseconds)
{
    return milliseconds * 3'579;
}

// The division drops halves: the line from (109, 109) to (0, 0) gives (54, 54). That is less than
// a pixel from the true middle, well within the reach of a click.
QPoint Middle(const TDrawnLine& line)
{
    return {(line.X0 + line.X1) / 2, (line.Y0 + line.Y1) / 2};
}

class LineThroughPipeline : public WindowTest {
protected:
    LineThroughPipeline()
    {
        // A click is told once no double-click can follow; the tests need not wait long.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(40);
        ShowActive();
    }
    ~LineThroughPipeline() override
    {
        // The style hints belong to the application and outlive the form, so the shortened
        // interval has to be undone for the tests that follow.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(DoubleClickInterval);
    }

    // This helper and those below look their widgets up in the current Form at each call, so they
    // still work after a test has replaced the form.
    PictureWidget& Image() { return *Form->findChild<PictureWidget*>("Image"); }
    // Null until a segment is chosen or F2 opens the window. Section() and the helpers built on it
    // dereference the result, so a test must open the window before it uses them.
    PipelineWindow* Pipeline() { return Form->findChild<PipelineWindow*>(); }
    LineTraceSection& Section() { return Pipeline()->LineTrace(); }
    QString Shown(const char* name)
    {
        return Section().findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    QWidget& Table() { return *Section().findChild<QWidget*>("TraceTable"); }
    QLabel* CellLabel(int row, int column)
    {
        return Section().findChild<QLabel*>(QStringLiteral("TraceCell_%1_%2").arg(row).arg(column));
    }
    QString Cell(int row, int column) { return CellLabel(row, column)->text(); }
    // The rows of the table that show, each a cell of the stage and one for each end.
    int RowCount()
    {
        int rows = 0;
        // Stops at the first row that is missing or hidden. isHidden asks about the label itself,
        // whereas isVisible would also be false when only a parent is not shown.
        while (CellLabel(rows, 0) != nullptr && !CellLabel(rows, 0)->isHidden())
            ++rows;
        return rows;
    }
    QPushButton& Button(const char* name)
    {
        return *Section().findChild<QPushButton*>(QString::fromLatin1(name));
    }

    void SetValues(const Values5& values)
    {
        const char* names[] = {"SpinEditAzimuth", "SpinEditElevation", "SpinEditDistance",
                               "SpinEditScreenWidthHeight", "SpinEditScreenToCamera"};
        // The names stand in the order of Values5. The values are set one after the other, passing
        // through mixed views, so tests that count renders clear the list after this call.
        for (std::size_t i = 0; i < 5; ++i)
            Spin(names[i]).SetValue(values[i]);
    }
    void ChooseFigure(const char* name)
    {
        // The name must equal an item's text exactly, since the box finds its index that way. The
        // form's handler is then called directly instead of relying on a signal from the box.
        Figures().setEditText(QString::fromLatin1(name));
        Form->ComboBoxFigureChange(&Figures());
    }

    // A press and release in one place, and the wait until it is told as a click.
    void Click(QPoint at)
    {
        // The spy has to exist before the click. The signal comes only after the double-click
        // interval, and also where no segment is near, so misses can use this helper too. A failed
        // assertion leaves only this function, not the calling test.
        QSignalSpy clicked(&Image(), &PictureWidget::Clicked);
        QTest::mouseClick(&Image(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(clicked.wait(2000));
    }
    void Press(Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(&Image(), key);
    }
    // The stage column's marked rows.
    std::vector<int> MarkedRows()
    {
        std::vector<int> marked;
        // A row counts as marked only if it has both signs, the arrow before its stage name and
        // the bold type of its first end.
        for (int row = 0; row < RowCount(); ++row)
            if (Cell(row, 0).startsWith(QStringLiteral("\u25b6 ")) && CellLabel(row, 1)->font().bold())
                marked.push_back(row);
        return marked;
    }
    std::optional<QLine> LineOf(const TSegmentTrace& trace)
    {
        // A dropped segment has no line, and the empty result then equals the empty MarkedLine of
        // the picture.
        if (!trace.Line)
            return std::nullopt;
        return QLine(trace.Line->X0, trace.Line->Y0, trace.Line->X1, trace.Line->Y1);
    }

    // Initialized before the constructor's body shortens the interval, so it holds the value that
    // the destructor puts back.
    const int DoubleClickInterval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
};

TEST_F(LineThroughPipeline, BeforeAChoiceTheSectionSaysHowToChooseAndNothingIsMarked)
{
    QTest::keyClick(Form.get(), Qt::Key_F2);
    ASSERT_NE(Pipeline(), nullptr);
    EXPECT_EQ(Section().title(), "A line through the pipeline");
    EXPECT_TRUE(Shown("TraceSegmentValue").contains("Click near a line in the picture"));
    EXPECT_TRUE(Shown("TraceSegmentValue").contains("] or ["));
    EXPECT_FALSE(Table().isVisible());
    EXPECT_FALSE(Button("PreviousStage").isEnabled());
    EXPECT_FALSE(Button("NextStage").isEnabled());
    EXPECT_FALSE(Image().MarkedLine().has_value());
}

TEST_F(LineThroughPipeline, AClickChoosesTheNearestDrawnSegmentWithinAFewPixelsAndOpensTheWindow)
{
    SetValues(FrontClose);
    const TRedrawTrace all = TraceOf(0, FrontClose);
    // The lines of these segments are dereferenced below, so the test must end here if one of them
    // was dropped.
    ASSERT_EQ(all.SegmentCount, 12);
    ASSERT_TRUE(all.Segments[0].Drawn() && all.Segments[1].Drawn() && all.Segments[4].Drawn());
    // Segment 1 runs across the top of the front face; segment 5 down its right side; segment 2
    // from the face's top left corner out to the picture's corner.
    const QPoint top = Middle(*all.Segments[0].Line);
    const QPoint right = Middle(*all.Segments[4].Line);
    const QPoint diagonal = Middle(*all.Segments[1].Line);
    // With the top edge level and the right edge upright, the offsets in the rows are true
    // distances in pixels. For the diagonal, an offset of (2, -1) is 3 / sqrt(2), about 2.1
    // pixels.
    ASSERT_EQ(top.y(), all.Segments[0].Line->Y0);
    ASSERT_EQ(right.x(), all.Segments[4].Line->X0);
    struct Row {
        const char* Name;
        QPoint At;
        int Chosen; // 0: the choice stays as it was
    };
    const Row rows[] = {
        {"nothing near the middle of the face", {197, 197}, 0},
        {"on the top edge", top, 1},
        {"three pixels below it", top + QPoint(0, 3), 1},
        {"five pixels below it is too far", top + QPoint(0, 5), 0},
        {"beside the right edge", right + QPoint(-2, 0), 5},
        {"on the diagonal", diagonal, 2},
        {"just off the diagonal", diagonal + QPoint(2, -1), 2},
        // Where segments 1 and 2 meet, the one drawn first.
        {"the shared corner", {all.Segments[0].Line->X1, all.Segments[0].Line->Y1}, 1},
    };
    // Carried from row to row: after a miss, the segment of the last hit must still be shown and
    // marked. It stays 0 in the first row, where the window must not have opened yet.
    int chosen = 0;
    for (const Row& row : rows) {
        Renders.clear();
        Click(row.At);
        if (row.Chosen != 0)
            chosen = row.Chosen;
        // A hit costs one render, even if it chooses the segment already chosen; a miss costs
        // none.
        EXPECT_EQ(Renders.size(), row.Chosen != 0 ? 1U : 0U) << row.Name;
        if (chosen == 0) {
            EXPECT_EQ(Pipeline(), nullptr) << row.Name;
            continue;
        }
        ASSERT_NE(Pipeline(), nullptr) << row.Name;
        EXPECT_TRUE(Pipeline()->isVisible()) << row.Name;
        EXPECT_EQ(Shown("TraceSegmentValue"), QStringLiteral("Segment %1 of 12, Cube").arg(chosen))
            << row.Name;
        EXPECT_EQ(Image().MarkedLine(), LineOf(all.Segments[static_cast<std::size_t>(chosen - 1)]))
            << row.Name;
    }
    // The picture keeps the keyboard: ] goes on from the chosen segment.
    EXPECT_TRUE(Image().hasFocus());
    // The last row chose segment 1, so the next one is 2.
    Press(Qt::Key_BracketRight);
    EXPECT_EQ(Shown("TraceSegmentValue"), "Segment 2 of 12, Cube");
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(LineThroughPipeline, ADragOrADoubleClickChoosesNothing)
{
    SetValues(FrontClose);
    const QPoint top = Middle(*TraceOf(0, FrontClose).Segments[0].Line);
    QSignalSpy clicked(&Image(), &PictureWidget::Clicked);
    Renders.clear();
    QTest::mousePress(&Image(), Qt::LeftButton, {}, top);
    QTest::mouseMove(&Image(), top + QPoint(6, 0));
    QTest::mouseMove(&Image(), top);
    QTest::mouseRelease(&Image(), Qt::LeftButton, {}, top); // where it began, but turned
    // One render for each of the two moves. The second move brings the values back, so neither
    // they nor the place of the release tell this drag from a click; the movement in between must.
    EXPECT_EQ(Renders.size(), 2U);
    EXPECT_EQ(ShownValues(), FrontClose);

    // A double-click resets the view and chooses nothing, whether its second press comes to
    // the widget before the double-click or not at all.
    const auto doubleClick = [this, top](bool secondPress) {
        QTest::mousePress(&Image(), Qt::LeftButton, {}, top);
        QTest::mouseRelease(&Image(), Qt::LeftButton, {}, top);
        if (secondPress)
            QTest::mousePress(&Image(), Qt::LeftButton, {}, top);
        // Built by hand so that the test itself decides whether a second press precedes the
        // double-click.
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(top),
                          Image().mapToGlobal(QPointF(top)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&Image(), &twice);
        QTest::mouseRelease(&Image(), Qt::LeftButton, {}, top);
    };
    for (const bool secondPress : {false, true}) {
        SetValues(FrontClose);
        Renders.clear();
        doubleClick(secondPress);
        EXPECT_EQ(ShownValues(), (Values5{30, 45, 11, 10, 30})) << secondPress; // the presets
        EXPECT_EQ(Renders.size(), 1U) << secondPress;
        // Waits five times the interval of 40 ms, long enough for a click left pending by the
        // first release to show up.
        EXPECT_FALSE(clicked.wait(200)) << secondPress;
    }
    EXPECT_EQ(Pipeline(), nullptr);
    EXPECT_FALSE(Image().MarkedLine().has_value());
}

TEST_F(LineThroughPipeline, BracketsStepThroughEverySegmentTheDroppedOnesIncludedAndStopAtTheEnds)
{
    SetValues(FrontClose);
    const TRedrawTrace all = TraceOf(0, FrontClose);
    QTest::mouseClick(&Image(), Qt::LeftButton, {}, {197, 197}); // the keyboard, no segment
    // With nothing chosen yet, ] starts at segment 1, where the loop begins.
    Press(Qt::Key_BracketRight);
    ASSERT_NE(Pipeline(), nullptr);
    EXPECT_TRUE(Pipeline()->isVisible());
    EXPECT_TRUE(Image().hasFocus());
    int dropped = 0;
    for (int k = 1; k <= 12; ++k) {
        const TSegmentTrace& expected = all.Segments[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(Shown("TraceSegmentValue"), QStringLiteral("Segment %1 of 12, Cube").arg(k));
        // The text is converted by its pointer and length, so it need not end in a zero.
        const QString outcome = QString::fromUtf8(OutcomeText(expected.Outcome).data(),
                                                  static_cast<qsizetype>(OutcomeText(expected.Outcome).size()));
        EXPECT_TRUE(Shown("TraceOutcomeValue").startsWith(QStringLiteral("Outcome: ") + outcome)) << k;
        EXPECT_EQ(Image().MarkedLine(), LineOf(expected)) << k;
        if (!expected.Drawn()) {
            ++dropped;
            EXPECT_TRUE(Shown("TraceOutcomeValue").contains("no line of it to mark")) << k;
        }
        // Also pressed after segment 12, which is the press that the check after the loop finds to
        // have no effect.
        Press(Qt::Key_BracketRight);
    }
    EXPECT_EQ(dropped, 4);
    EXPECT_EQ(Shown("TraceSegmentValue"), "Segment 12 of 12, Cube"); // the last stays
    Press(Qt::Key_BracketLeft, 11);
    EXPECT_EQ(Shown("TraceSegmentValue"), "Segment 1 of 12, Cube");
    Press(Qt::Key_BracketLeft);
    EXPECT_EQ(Shown("TraceSegmentValue"), "Segment 1 of 12, Cube"); // and the first

    // A new form has no segment chosen, which is needed to see where the first [ begins.
    Form = std::make_unique<TFormVexilo>(nullptr, Services());
    ShowActive();
    QTest::mouseClick(&Image(), Qt::LeftButton, {}, {197, 197});
    Press(Qt::Key_BracketLeft); // the first [ goes to the last
    EXPECT_EQ(Shown("TraceSegmentValue"), "Segment 12 of 12, Cube");
    Button("PreviousSegment").click(); // as the keys do
    EXPECT_EQ(Shown("TraceSegmentValue"), "Segment 11 of 12, Cube");
    Button("NextSegment").click();
    EXPECT_EQ(Shown("TraceSegmentValue"), "Segment 12 of 12, Cube");
    EXPECT_TRUE(Errors.Messages.empty());
}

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

// A choice that can be undone: Escape on the picture, or Clear Segment, and no picture marks a
// segment any more, until one is chosen again.
TEST_F(LineThroughPipeline, EscapeOrClearSegmentFollowsNoSegmentAndTheMarksGoFromEveryPicture)
{
    SetValues(FrontClose);
    QApplication::setActiveWindow(Form.get());
    QTest::keyClick(Form.get(), Qt::Key_F3);
    auto* observer = Form->findChild<ObserverWindow*>();
    ASSERT_NE(observer, nullptr);
    const QImage& observed = observer->findChild<PictureWidget*>("ObserverPicture")->Picture();
    const QImage unmarked = observed.copy();
    QApplication::setActiveWindow(Form.get());
    QTest::keyClick(Form.get(), Qt::Key_F2);
    const QString howToChoose = Shown("TraceSegmentValue");
    QTest::mouseClick(&Image(), Qt::LeftButton, {}, {197, 197}); // the keyboard, no segment

    struct Row {
        const char* Name;
        std::function<void()> Clear;
    };
    const Row rows[] = {
        {"Escape on the picture", [this] { Press(Qt::Key_Escape); }},
        {"Clear Segment", [this] { Button("ClearSegment").click(); }},
    };
    for (const Row& row : rows) {
        Press(Qt::Key_BracketRight, 2);
        ASSERT_EQ(Shown("TraceSegmentValue"), "Segment 2 of 12, Cube") << row.Name;
        Button("NextStage").click();
        ASSERT_TRUE(Image().MarkedLine().has_value()) << row.Name;
        ASSERT_NE(observed, unmarked) << row.Name;
        EXPECT_TRUE(Button("ClearSegment").isEnabled()) << row.Name;
        Renders.clear();
        row.Clear();
        EXPECT_TRUE(Renders.empty()) << row.Name << ": the marks lie over the pictures";
        EXPECT_FALSE(Image().MarkedLine().has_value()) << row.Name;
        EXPECT_EQ(observed, unmarked) << row.Name;
        EXPECT_EQ(Shown("TraceSegmentValue"), howToChoose) << row.Name;
        EXPECT_FALSE(Table().isVisible()) << row.Name;
        EXPECT_FALSE(Button("ClearSegment").isEnabled()) << row.Name;
        EXPECT_FALSE(Button("NextStage").isEnabled()) << row.Name;
        // A redraw marks nothing again, and ] starts from the first segment.
        Spin("SpinEditAzimuth").SetValue(5);
        Spin("SpinEditAzimuth").SetValue(0);
        EXPECT_FALSE(Image().MarkedLine().has_value()) << row.Name;
        EXPECT_EQ(observed, unmarked) << row.Name;
        Press(Qt::Key_BracketRight);
        EXPECT_EQ(Shown("TraceSegmentValue"), "Segment 1 of 12, Cube") << row.Name;
        EXPECT_EQ(MarkedRows(), (std::vector<int>{0})) << row.Name;
        Press(Qt::Key_Escape);
    }
    Renders.clear();
    Press(Qt::Key_Escape); // with none chosen, nothing to do
    EXPECT_TRUE(Renders.empty());
    EXPECT_TRUE(Errors.Messages.empty());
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

// A teacher's textbook case: a segment typed in is drawn after the figure in the picture and the
// Observer View, as the command line's --segment draws it, and followed as the figure's last.
TEST_F(LineThroughPipeline, TwoWorldPointsTypedInAreTracedAsASegmentOfOnesOwnDrawnInTheViews)
{
    QTest::keyClick(Form.get(), Qt::Key_F3);
    auto* observer = Form->findChild<ObserverWindow*>();
    ASSERT_NE(observer, nullptr);
    QTest::keyClick(Form.get(), Qt::Key_F2);
    QApplication::setActiveWindow(Pipeline());
    const auto field = [this](const char* name) {
        return Section().findChild<QDoubleSpinBox*>(QString::fromLatin1(name));
    };
    // From below the view to above it at the cube's start values: clipped at both ends.
    const TOwnSegment own{MakeVector3D(-0.3, -3.3, -1.1), MakeVector3D(0.7, 4.9, 5)};
    const char* names[6] = {"OwnAX", "OwnAY", "OwnAZ", "OwnBX", "OwnBY", "OwnBZ"};
    for (int k = 0; k < 6; ++k) {
        QDoubleSpinBox* typed = field(names[k]);
        typed->selectAll();
        QTest::keyClicks(typed, QString::number((k < 3 ? own.From : own.To).Elements[k % 3]));
    }
    Renders.clear();
    QTest::keyClick(field("OwnBZ"), Qt::Key_Return); // the field's text is read first
    EXPECT_EQ(Renders.size(), 1u);

    const TSceneValues values{30, 45, 11, 10, 30};
    const TFigure with = WithOwnSegment(FigureAt(0), own);
    TSilentCanvas silent(394, 394);
    const TRedrawTrace traced = TraceRedraw(silent, 394, 394, &with, values, viewPerspective, 13);
    ASSERT_EQ(traced.Segments.size(), 1u);
    const TSegmentTrace& trace = traced.Segments.front();
    ASSERT_TRUE(trace.Drawn());
    EXPECT_EQ(Shown("TraceSegmentValue"), "Segment 13 of 13, Cube");
    EXPECT_EQ(Cell(0, 1), QString::fromStdString(TracePointText(own.From, 4)));
    EXPECT_EQ(Image().MarkedLine(), LineOf(trace));
    QImage drawn(394, 394, QImage::Format_RGB32);
    {
        TImageCanvas canvas(drawn);
        RenderScene(canvas, 394, 394, &with, values);
    }
    EXPECT_EQ(Picture(), drawn);
    EXPECT_NE(Picture(), ExportedPicture(0, {30, 45, 11, 10, 30}));
    QImage seen = observer->findChild<PictureWidget*>("ObserverPicture")->Picture().copy();
    {
        TImageCanvas canvas(seen);
        TOutlineMemo outlines;
        TObserverOptions options;
        options.Trace = {&trace, 0, 394, 394};
        RenderObserverScene(canvas, seen.width(), seen.height(), &with, outlines, values,
                            viewPerspective, observer->Eye(), options);
    }
    EXPECT_EQ(observer->findChild<PictureWidget*>("ObserverPicture")->Picture(), seen);
    // Save writes the segment as the picture shows it, without the mark.
    QTemporaryDir folder;
    ChooseSaveFile = [&folder](QWidget*, const QString&) {
        return TSaveChoice{folder.filePath("own.png"), PngPictureFilter};
    };
    Form->SavePictureAsExecute(nullptr);
    EXPECT_EQ(QImage(folder.filePath("own.png")).convertToFormat(QImage::Format_RGB32), drawn);

    // Another figure draws it too, as its own last segment; ] stays there, [ leaves it.
    ChooseFigure("Sphere");
    const int sphere = TraceOf(1, {30, 45, 11, 10, 30}).SegmentCount;
    EXPECT_EQ(Shown("TraceSegmentValue"),
              QStringLiteral("Segment %1 of %1, Sphere").arg(sphere + 1));
    EXPECT_EQ(Cell(0, 1), QString::fromStdString(TracePointText(own.From, 4)));
    QApplication::setActiveWindow(Form.get());
    QTest::mouseClick(&Image(), Qt::LeftButton, {}, {2, 2}); // the keyboard, no segment
    Press(Qt::Key_BracketRight);
    EXPECT_EQ(Shown("TraceSegmentValue"), QStringLiteral("Segment %1 of %1, Sphere").arg(sphere + 1));
    Press(Qt::Key_BracketLeft);
    EXPECT_EQ(Shown("TraceSegmentValue"), QStringLiteral("Segment %1 of %2, Sphere").arg(sphere).arg(sphere + 1));

    // Escape takes it out of the pictures with the choice.
    ChooseFigure("Cube");
    Press(Qt::Key_Escape);
    EXPECT_EQ(Picture(), ExportedPicture(0, {30, 45, 11, 10, 30}));
    EXPECT_FALSE(Image().MarkedLine().has_value());
    Press(Qt::Key_BracketLeft);
    EXPECT_EQ(Shown("TraceSegmentValue"), "Segment 12 of 12, Cube");
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(LineThroughPipeline, AFigureChangeKeepsTheSegmentWhereTheNewFigureHasItElseSaysItIsOutOfRange)
{
    Press(Qt::Key_BracketLeft); // the cube's last, 12
    ChooseFigure("Sphere");
    const TRedrawTrace sphere = TraceOf(1, {30, 45, 11, 10, 30});
    ASSERT_GT(sphere.SegmentCount, 12);
    EXPECT_EQ(Shown("TraceSegmentValue"),
              QStringLiteral("Segment 12 of %1, Sphere").arg(sphere.SegmentCount));
    EXPECT_EQ(Cell(2, 2).trimmed(),
              QString::fromStdString(TracePointText(sphere.Segments[11].EyeTo, 4)));
    EXPECT_EQ(Image().MarkedLine(), LineOf(sphere.Segments[11]));

    // A click on the last line that the sphere draws, far beyond the cube's count.
    const auto last = std::find_if(sphere.Segments.rbegin(), sphere.Segments.rend(),
                                   [](const TSegmentTrace& segment) { return segment.Drawn(); });
    ASSERT_NE(last, sphere.Segments.rend());
    Click(Middle(*last->Line));
    const QString chosen = Shown("TraceSegmentValue");
    const int k = chosen.section(' ', 1, 1).toInt();
    ASSERT_GT(k, 12) << chosen.toStdString();
    ChooseFigure("Cube");
    EXPECT_EQ(Shown("TraceSegmentValue"),
              QStringLiteral("Segment %1 is out of range: Cube has 12 segments.").arg(k));
    EXPECT_FALSE(Table().isVisible());
    EXPECT_FALSE(Section().findChild<QLabel*>("TraceOutcomeValue")->isVisible());
    EXPECT_FALSE(Button("NextStage").isEnabled());
    EXPECT_FALSE(Image().MarkedLine().has_value());
    Press(Qt::Key_BracketLeft); // back into range at the last
    EXPECT_EQ(Shown("TraceSegmentValue"), "Segment 12 of 12, Cube");
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(LineThroughPipeline, TheTraceFollowsAnAnimationStepWithTheSameSegmentAndStage)
{
    Press(Qt::Key_BracketRight, 3);
    Button("NextStage").click();
    Button("NextStage").click(); // the pyramid's frame
    Spin("AzSpeed").SetValue(10);
    Counter.Advance(Ms(1000));
    Tick();
    ASSERT_EQ(ShownValues(), (Values5{31, 45, 11, 10, 30}));
    const TSegmentTrace stepped = TraceOf(0, {31, 45, 11, 10, 30}).Segments[2];
    EXPECT_EQ(Shown("TraceSegmentValue"), "Segment 3 of 12, Cube");
    EXPECT_EQ(Cell(2, 1).trimmed().remove(QStringLiteral("\u25b6 ")),
              QString::fromStdString(TracePointText(stepped.EyeFrom, 4)));
    const TSegmentTrace before = TraceOf(0, {30, 45, 11, 10, 30}).Segments[2];
    EXPECT_NE(TracePointText(before.EyeFrom, 4), TracePointText(stepped.EyeFrom, 4));
    EXPECT_EQ(MarkedRows(), (std::vector<int>{2, 3}));
    EXPECT_EQ(Image().MarkedLine(), LineOf(stepped));
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(LineThroughPipeline, AFailingRedrawShowsItsOwnErrorAndNoStaleTrace)
{
    Press(Qt::Key_BracketRight);
    ASSERT_TRUE(Image().MarkedLine().has_value());
    // A screen size of 0 makes the redraw fail. The error is reported once, and the section
    // repeats its text after the number of the segment.
    TypeOver(Spin("SpinEditScreenWidthHeight"), "0");
    ASSERT_EQ(Errors.Messages.size(), 1U);
    EXPECT_EQ(Shown("TraceSegmentValue"),
              QStringLiteral("Segment 1: the redraw failed: ") + QString::fromStdString(Errors.Messages[0]));
    EXPECT_FALSE(Table().isVisible());
    EXPECT_FALSE(Image().MarkedLine().has_value());

    TypeOver(Spin("SpinEditScreenWidthHeight"), "10");
    // The choice outlives the failure: the next redraw that succeeds shows segment 1 again without
    // another key.
    EXPECT_EQ(Shown("TraceSegmentValue"), "Segment 1 of 12, Cube");
    EXPECT_TRUE(Table().isVisible());
    EXPECT_TRUE(Image().MarkedLine().has_value());
}

TEST_F(LineThroughPipeline, TheMarkIsOnTheScreenOnlyNeverInCopyOrSave)
{
    Press(Qt::Key_BracketRight);
    const QImage shown = Image().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb mark = qRgb(255, 140, 0);
    int marked = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            marked += shown.pixel(x, y) == mark ? 1 : 0;
    // Only pixels of exactly the mark's colour are counted, and blended ones at its edges are not,
    // so the test asks for a minimum and not for a fixed number.
    EXPECT_GT(marked, 20) << "the mark should be on the screen";

    const QImage exported = ExportedPicture(0, {30, 45, 11, 10, 30});
    // The window's own picture is compared while the mark is on the screen, which shows that the
    // mark is laid over the picture and not drawn into it.
    EXPECT_EQ(Picture(), exported);
    Form->CopyPictureExecute(nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), exported);
    QTemporaryDir folder;
    ChooseSaveFile = [&folder](QWidget*, const QString&) {
        return TSaveChoice{folder.filePath("saved.png"), PngPictureFilter};
    };
    Form->SavePictureAsExecute(nullptr);
    EXPECT_EQ(QImage(folder.filePath("saved.png")).convertToFormat(QImage::Format_RGB32), exported);
    EXPECT_TRUE(Errors.Messages.empty());
}

// What the screen shows is the picture that an export with the segment marked writes.
TEST_F(LineThroughPipeline, TheMarkOnTheScreenIsTheOneAMarkedExportDraws)
{
    Press(Qt::Key_BracketRight, 5);
    const TSegmentTrace traced = TraceOf(0, {30, 45, 11, 10, 30}).Segments[4];
    ASSERT_TRUE(traced.Line);
    QImage expected = ExportedPicture(0, {30, 45, 11, 10, 30});
    {
        TImageCanvas canvas(expected);
        DrawSegmentMark(canvas, *traced.Line, 1);
    }
    EXPECT_EQ(Image().grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
}

} // namespace
} // namespace vexilo
