/*
 * Checks how a segment of the figure is chosen, by a click, by ] and [ or by the section's
 * buttons, and how the choice is given up again. The tests drive the form with mouse and keys,
 * then read the choice back from the section's texts and from the line marked in the picture,
 * which must agree. The expected lines come from TraceOf, which traces the same figure and values
 * apart from the window. Segments count from 1 in the texts but from 0 in the trace, hence the k -
 * 1. Renders is cleared before a step to count the redraws that the step causes.
 */
#include "LineTraceTesting.h"

#include "ObserverWindow.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace vexilo {
namespace {

using namespace window_testing;

TEST_F(LineThroughPipeline, BeforeAChoiceTheSectionSaysHowToChooseAndNothingIsMarked)
{
    // F2 opens the Pipeline window without a choice, which a click or a bracket key would make at
    // once.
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
    ASSERT_EQ(all.SegmentCount, 12);
    // Only a drawn segment has a line, and the points below are taken from the lines of these
    // three.
    ASSERT_TRUE(all.Segments[0].Drawn() && all.Segments[1].Drawn() && all.Segments[4].Drawn());
    // Segment 1 runs across the top of the front face; segment 5 down its right side; segment 2
    // from the face's top left corner out to the picture's corner.
    const QPoint top = Middle(*all.Segments[0].Line);
    const QPoint right = Middle(*all.Segments[4].Line);
    const QPoint diagonal = Middle(*all.Segments[1].Line);
    // The rows move straight down from the top edge and sideways from the right one. Those offsets
    // are true distances only if the one edge is level and the other upright, which these two
    // lines make sure of.
    ASSERT_EQ(top.y(), all.Segments[0].Line->Y0);
    ASSERT_EQ(right.x(), all.Segments[4].Line->X0);
    struct Row {
        const char* Name;
        QPoint At;
        int Chosen; // 0: the choice stays as it was
    };
    // The rows run in order, and the choice carries over from one to the next: the miss five
    // pixels below the edge must leave segment 1 chosen. The last diagonal row lies 3 / sqrt(2),
    // about 2.1 pixels, from a line at 45 degrees, so it still hits.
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
    int chosen = 0;
    for (const Row& row : rows) {
        Renders.clear();
        Click(row.At);
        if (row.Chosen != 0)
            chosen = row.Chosen;
        // A hit costs one redraw and a miss none, also when a segment is already chosen.
        EXPECT_EQ(Renders.size(), row.Chosen != 0 ? 1U : 0U) << row.Name;
        // Until the first hit there must be no Pipeline window at all, so there are no texts to
        // read yet.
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
    // The last row chose segment 1, so one step leads to segment 2.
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
    // The move out by 6 pixels and the move back each turn the view, which makes two redraws. The
    // second undoes the first, so the values are FrontClose again and only the movement tells this
    // drag from a click.
    EXPECT_EQ(Renders.size(), 2U);
    EXPECT_EQ(ShownValues(), FrontClose);

    // A double-click resets the view and chooses nothing, whether its second press comes to
    // the widget before the double-click or not at all.
    const auto doubleClick = [this, top](bool secondPress) {
        QTest::mousePress(&Image(), Qt::LeftButton, {}, top);
        QTest::mouseRelease(&Image(), Qt::LeftButton, {}, top);
        if (secondPress)
            QTest::mousePress(&Image(), Qt::LeftButton, {}, top);
        // The event is built and sent by hand, so that the test decides whether a second press
        // comes before it.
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
        // The reset is the one redraw; a choice would add another.
        EXPECT_EQ(Renders.size(), 1U) << secondPress;
        // The wait runs the event loop, so a click that the widget raises only after a delay, up
        // to 200 milliseconds, is caught as well.
        EXPECT_FALSE(clicked.wait(200)) << secondPress;
    }
    EXPECT_EQ(Pipeline(), nullptr);
    EXPECT_FALSE(Image().MarkedLine().has_value());
}

TEST_F(LineThroughPipeline, BracketsStepThroughEverySegmentTheDroppedOnesIncludedAndStopAtTheEnds)
{
    SetValues(FrontClose);
    const TRedrawTrace all = TraceOf(0, FrontClose);
    // The point is in the middle of the front face, too far from any line to choose one.
    QTest::mouseClick(&Image(), Qt::LeftButton, {}, {197, 197}); // the keyboard, no segment
    Press(Qt::Key_BracketRight);
    ASSERT_NE(Pipeline(), nullptr);
    EXPECT_TRUE(Pipeline()->isVisible());
    // The window that ] has just opened must not take the focus, or the next bracket keys would
    // not reach the picture.
    EXPECT_TRUE(Image().hasFocus());
    int dropped = 0;
    // The loop presses ] twelve times from segment 1. The twelfth press comes when segment 12 is
    // already shown and must change nothing, which is checked after the loop.
    for (int k = 1; k <= 12; ++k) {
        const TSegmentTrace& expected = all.Segments[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(Shown("TraceSegmentValue"), QStringLiteral("Segment %1 of 12, Cube").arg(k));
        const QString outcome = QString::fromUtf8(OutcomeText(expected.Outcome).data(),
                                                  static_cast<qsizetype>(OutcomeText(expected.Outcome).size()));
        EXPECT_TRUE(Shown("TraceOutcomeValue").startsWith(QStringLiteral("Outcome: ") + outcome)) << k;
        // A dropped segment is chosen and described like the others, but it marks no line.
        EXPECT_EQ(Image().MarkedLine(), LineOf(expected)) << k;
        if (!expected.Drawn()) {
            ++dropped;
            EXPECT_TRUE(Shown("TraceOutcomeValue").contains("no line of it to mark")) << k;
        }
        Press(Qt::Key_BracketRight);
    }
    // Makes sure that the branch for dropped segments has run: this view drops four of the cube's
    // twelve.
    EXPECT_EQ(dropped, 4);
    EXPECT_EQ(Shown("TraceSegmentValue"), "Segment 12 of 12, Cube"); // the last stays
    Press(Qt::Key_BracketLeft, 11);
    EXPECT_EQ(Shown("TraceSegmentValue"), "Segment 1 of 12, Cube");
    Press(Qt::Key_BracketLeft);
    EXPECT_EQ(Shown("TraceSegmentValue"), "Segment 1 of 12, Cube"); // and the first

    // Only a form in which nothing has been chosen yet can show where the first [ starts.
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

// A choice that can be undone: Escape on the picture, or Clear Segment, and no picture marks a
// segment any more, until one is chosen again.
TEST_F(LineThroughPipeline, EscapeOrClearSegmentFollowsNoSegmentAndTheMarksGoFromEveryPicture)
{
    SetValues(FrontClose);
    QApplication::setActiveWindow(Form.get());
    QTest::keyClick(Form.get(), Qt::Key_F3);
    auto* observer = Form->findChild<ObserverWindow*>();
    ASSERT_NE(observer, nullptr);
    // This is a reference, so the comparisons below see the observer's picture as it is at that
    // moment. The copy after it keeps the state before any segment was marked.
    const QImage& observed = observer->findChild<PictureWidget*>("ObserverPicture")->Picture();
    const QImage unmarked = observed.copy();
    // Opening the Observer View may have made it the active window, so the form is made active
    // again before it gets the next key.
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
        // From no choice, two presses lead to segment 2. This holds in the second round too,
        // because each round ends with Escape.
        Press(Qt::Key_BracketRight, 2);
        ASSERT_EQ(Shown("TraceSegmentValue"), "Segment 2 of 12, Cube") << row.Name;
        // Moves off the first stage, so that the check at the end of the round can tell whether
        // clearing resets the stage too.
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
        // Going back to azimuth 0 restores the view that the unmarked copy shows; at any other
        // angle the two pictures would differ even without a mark.
        Spin("SpinEditAzimuth").SetValue(0);
        EXPECT_FALSE(Image().MarkedLine().has_value()) << row.Name;
        EXPECT_EQ(observed, unmarked) << row.Name;
        Press(Qt::Key_BracketRight);
        EXPECT_EQ(Shown("TraceSegmentValue"), "Segment 1 of 12, Cube") << row.Name;
        // The new choice starts at the world row, although the cleared one stood at its second
        // stage.
        EXPECT_EQ(MarkedRows(), (std::vector<int>{0})) << row.Name;
        Press(Qt::Key_Escape);
    }
    Renders.clear();
    Press(Qt::Key_Escape); // with none chosen, nothing to do
    EXPECT_TRUE(Renders.empty());
    EXPECT_TRUE(Errors.Messages.empty());
}

} // namespace
} // namespace vexilo
