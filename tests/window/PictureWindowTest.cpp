/*
 * Drives the Picture Window, which F11 opens from the main form, with keys, mouse and wheel events
 * or through the main form's spin edits, and compares what it shows, pixel for pixel, with the
 * export centred on white. A test opens the window, waits until its picture has the wanted size,
 * changes something and compares again. Values carry over within a test, so the expected values of
 * a step build on the step before. The form, its clock, the reported errors and the recorded
 * renders are shared through the WindowTest fixture.
 */
#include "ImageCanvas.h"
#include "PictureWindow.h"
#include "PictureWindowTesting.h"
#include "PipelineWindow.h"
#include "RedrawTrace.h"
#include "SegmentMark.h"
#include "SilentCanvas.h"

#include <QAction>
#include <QPainter>
#include <QScopeGuard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QStyleHints>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace vexilo {
namespace {

using namespace window_testing;

// In the order of SetValues: azimuth, elevation, distance, screen size, screen to camera. The form
// starts with these values for figure 0, and Home returns to them.
constexpr Values5 CubePresets{30, 45, 11, 10, 30};

class LargePicture : public WindowTest {
protected:
    LargePicture() { ShowActive(); }

    PictureWindow& Open()
    {
        // Qt runs a window's shortcuts only while that window is active, so the main form is
        // activated before it gets F11, even if a Picture Window had the keyboard.
        QApplication::setActiveWindow(Form.get());
        QTest::keyClick(Form.get(), Qt::Key_F11);
        auto* window = Form->findChild<PictureWindow*>();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // For tests that send keys to the Picture Window itself. Activation may arrive later through
    // the event loop, hence the wait.
    PictureWindow& OpenActive()
    {
        PictureWindow& window = Open();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return window;
    }

    static PictureWidget& PictureOf(PictureWindow& window) { return window.Picture(); }
    // This is a reference to the live picture, so a test that wants to compare with an earlier
    // state must take a copy first.
    static const QImage& Shown(PictureWindow& window) { return window.Picture().Picture(); }

    static void ResizeTo(PictureWindow& window, QSize size)
    {
        window.resize(size);
        // Waits for the picture and not just the window to reach the size, since the new picture
        // may come with later events. Picture and window sizes are compared directly, which holds
        // at a device pixel ratio of 1.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(window).size() == size; }))
            << size.width() << " x " << size.height();
    }

    void SetValues(const Values5& values)
    {
        // The names stand in the order of Values5, so values[2] goes to the distance.
        const char* names[] = {"SpinEditAzimuth", "SpinEditElevation", "SpinEditDistance",
                               "SpinEditScreenWidthHeight", "SpinEditScreenToCamera"};
        for (std::size_t i = 0; i < 5; ++i)
            Spin(names[i]).SetValue(values[i]);
    }

    bool Parallel() { return Form->findChild<QAction*>("ParallelProjection")->isChecked(); }
};

TEST_F(LargePicture, ShowsTheExportOfItsSmallerSideCentredOnWhiteAtAnySize)
{
    PictureWindow& window = Open();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Picture Window");
    struct Row {
        const char* Name;
        QSize Size;
        int Figure;
        Values5 Values;
        bool Parallel;
    };
    // The smaller side sets the square and the rest is white margin: 520 x 310 gives a square of
    // 310 with 105 columns on either side, and 233 x 401 one of 233 with 84 rows above and below.
    const Row rows[] = {
        {"square, the cube in perspective", {300, 300}, 0, CubePresets, false},
        {"wide, the sphere in the cube in parallel", {520, 310}, 2, {65, -20, 9, 12, 25}, true},
        {"tall, the football field in perspective", {233, 401}, 4, {90, 30, 225, 5, 2}, false},
        {"one pixel", {1, 1}, 0, CubePresets, false},
        {"larger than a screen", {4000, 3000}, 3, {30, 30, 30, 16, 40}, false},
    };
    for (const Row& row : rows) {
        if (row.Figure != Figures().ItemIndex()) {
            Figures().setEditText(QString::fromStdString(FigureAt(row.Figure)->Name));
            Form->ComboBoxFigureChange(&Figures());
        }
        // The action toggles, so it is triggered only when the form differs from the row: once for
        // the parallel sphere, once more to return to perspective for the football field, and not
        // at all for the last two rows.
        if (row.Parallel != Parallel())
            Form->findChild<QAction*>("ParallelProjection")->trigger();
        // Set after the figure, because choosing a figure brings its own presets, such as 90, 30,
        // 225, 5, 2 for the football field, which would overwrite the row's values.
        SetValues(row.Values);
        ResizeTo(window, row.Size);
        EXPECT_EQ(Shown(window),
                  ExpectedLargePicture(row.Size, row.Figure, row.Values,
                                       row.Parallel ? viewParallel : viewPerspective))
            << row.Name;
    }
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(LargePicture, FollowsEveryRedrawAndTheAnimationWhileOpenAndShowsTheCurrentOneWhenReopened)
{
    PictureWindow& window = Open();
    ResizeTo(window, {360, 280});
    Spin("SpinEditAzimuth").SetValue(100);
    EXPECT_EQ(Shown(window), ExpectedLargePicture({360, 280}, 0, {100, 45, 11, 10, 30}));

    Spin("AzSpeed").SetValue(10);
    Counter.Advance(100 * TicksPerMs);
    Tick();
    // Without a real step the comparison below would pass on the old picture. The new azimuth is
    // read from the form, so the test does not depend on how far one step turns.
    ASSERT_NE(Spin("SpinEditAzimuth").Value(), 100);
    Values5 stepped = ShownValues();
    EXPECT_EQ(Shown(window), ExpectedLargePicture({360, 280}, 0, stepped));
    Spin("AzSpeed").SetValue(0);

    window.close();
    // A deep copy, since Shown refers to the live picture and would otherwise be compared with
    // itself after the elevation changes.
    const QImage whileOpen = Shown(window).copy();
    Spin("SpinEditElevation").SetValue(-10);
    EXPECT_EQ(Shown(window), whileOpen) << "a closed window is not drawn";
    Open();
    // The azimuth is still the one the animation left, and index 1 is the elevation set while the
    // window was closed, so reopening must catch up with a redraw it missed.
    stepped[1] = -10;
    EXPECT_EQ(Shown(window), ExpectedLargePicture({360, 280}, 0, stepped));
}

TEST_F(LargePicture, AFailedMainRedrawIsShownAsTheMainPictureShowsItWithNoReportOfItsOwn)
{
    PictureWindow& window = Open();
    ResizeTo(window, {300, 200});
    // A screen width of 0 makes the redraw fail with a division by zero.
    TypeOver(Spin("SpinEditScreenWidthHeight"), "0");
    ASSERT_EQ(Errors.Messages.size(), 1U); // the main picture's report, and only that
    const auto white = [](int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    };
    EXPECT_EQ(Picture(), white(394, 394));
    EXPECT_EQ(Shown(window), white(300, 200)) << "the cube from before stays in neither picture";

    // 10 is the preset, so the cube of CubePresets must return in the window, and the count of
    // reports must stay at 1.
    TypeOver(Spin("SpinEditScreenWidthHeight"), "10");
    EXPECT_EQ(Shown(window), ExpectedLargePicture({300, 200}, 0, CubePresets));
    EXPECT_EQ(Errors.Messages.size(), 1U);
}

TEST_F(LargePicture, ItsDragWheelArrowsHomeAndPWorkTheMainEyeAsOnTheMainPicture)
{
    PictureWindow& window = OpenActive();
    ResizeTo(window, {400, 400});
    PictureWidget& picture = PictureOf(window);
    // The delta is in eighths of a degree: 120 is 15 degrees, one notch of a usual wheel. The
    // pixel delta is left empty so that only the angle can count.
    const auto wheel = [&picture](int eighths) {
        const QPointF centre(picture.rect().center());
        QWheelEvent event(centre, picture.mapToGlobal(centre), QPoint(), QPoint(0, eighths),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&picture, &event);
    };
    struct Row {
        const char* Name;
        std::function<void()> Gesture;
        Values5 Values;
        bool Parallel;
    };
    // The rows run in order on one window, each starting from the values the last one left, so
    // they cannot be reordered alone. The drag turns half a degree per pixel, 20 pixels taking 30
    // to 40. Home restores the five values but leaves the parallel projection that P switched on.
    const Row rows[] = {
        {"a drag of 20 pixels to the right",
         [&picture] {
             QTest::mousePress(&picture, Qt::LeftButton, {}, {100, 100});
             QTest::mouseMove(&picture, {120, 100});
             QTest::mouseRelease(&picture, Qt::LeftButton, {}, {120, 100});
         },
         {40, 45, 11, 10, 30}, false},
        {"a notch of the wheel away", [&wheel] { wheel(120); }, {40, 45, 10, 10, 30}, false},
                // The arrows step as the spin edits' buttons do: 5 degrees across, 2 up.
        {"Left", [&picture] { QTest::keyClick(&picture, Qt::Key_Left); }, {35, 45, 10, 10, 30},
         false},
        {"Up", [&picture] { QTest::keyClick(&picture, Qt::Key_Up); }, {35, 47, 10, 10, 30}, false},
        {"Page Down", [&picture] { QTest::keyClick(&picture, Qt::Key_PageDown); },
         {35, 47, 11, 10, 30}, false},
        {"P", [&picture] { QTest::keyClick(&picture, Qt::Key_P); }, {35, 47, 11, 10, 30}, true},
        {"Home", [&picture] { QTest::keyClick(&picture, Qt::Key_Home); }, CubePresets, true},
    };
    for (const Row& row : rows) {
        // Cleared for each row, so the count below shows that one gesture costs exactly one
        // render, even a drag made of press, move and release.
        Renders.clear();
        row.Gesture();
        EXPECT_EQ(ShownValues(), row.Values) << row.Name;
        EXPECT_EQ(Parallel(), row.Parallel) << row.Name;
        ASSERT_EQ(Renders.size(), 1U) << row.Name;
        EXPECT_EQ(Shown(window), ExpectedLargePicture({400, 400}, 0, row.Values,
                                                      row.Parallel ? viewParallel : viewPerspective))
            << row.Name;
    }
    EXPECT_TRUE(window.isActiveWindow()) << "the keys stay in the Picture Window";
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(LargePicture, F11AndADoubleClickSwitchFullScreenAndEscapeLeavesItThenCloses)
{
    PictureWindow& window = OpenActive();
    // An azimuth other than the preset 30, so that a double-click that reset the view would show.
    Spin("SpinEditAzimuth").SetValue(100);
    Renders.clear();
    QTest::keyClick(&PictureOf(window), Qt::Key_F11);
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_TRUE(Form->findChild<QAction*>("FullScreen")->isChecked());
    const QSize screen = window.screen()->geometry().size();
    // The platform may resize the window some time after it turns full screen, so the picture is
    // awaited at the screen's size.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(window).size() == screen; }));
    EXPECT_EQ(Shown(window), ExpectedLargePicture(screen, 0, {100, 45, 11, 10, 30}));

    QTest::mouseDClick(&PictureOf(window), Qt::LeftButton, {}, {50, 50});
    EXPECT_FALSE(window.isFullScreen());
    QTest::mouseDClick(&PictureOf(window), Qt::LeftButton, {}, {50, 50});
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_EQ(Spin("SpinEditAzimuth").Value(), 100) << "a double-click here resets nothing";
    // Renders was cleared before F11, so neither the larger picture drawn for full screen nor the
    // double-clicks add an entry to it.
    EXPECT_TRUE(Renders.empty());

    // With no segment followed, the first Escape leaves full screen and the second closes the
    // window, while the main form stays open.
    QTest::keyClick(&PictureOf(window), Qt::Key_Escape);
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(Form->findChild<QAction*>("FullScreen")->isChecked());
    QTest::keyClick(&PictureOf(window), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(Form->isVisible());
}

// What the window must show with segment K marked: the marked export of its smaller side.
QImage ExpectedMarkedPicture(QSize size, int segment, const Values5& values)
{
    const int side = std::min(size.width(), size.height());
    TSilentCanvas silent(side, side);
    // The silent canvas has the side of the square, so the traced line is in the square's own
    // pixels. Figure 0 and perspective are fixed here, which limits this helper to the cube in
    // perspective.
    const TRedrawTrace traced =
        TraceRedraw(silent, side, side, FigureAt(0), FromArray(values), viewPerspective, segment);
    QImage expected = ExpectedLargePicture(size, 0, values);
    // With no segment recorded, or one without a drawn line, there is no mark and the plain
    // picture is expected.
    if (traced.Segments.empty() || !traced.Segments.front().Line)
        return expected;
    // The mark is drawn on a copy of the square alone, so its coordinates count from the square's
    // corner and it is cut at the square's edge. At 900 x 600 the square is 600 wide and starts at
    // column 150.
    QImage square = expected.copy((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    {
        TImageCanvas canvas(square);
        DrawSegmentMark(canvas, *traced.Segments.front().Line, MarkScaleOf(side));
    }
    QPainter painter(&expected);
    painter.drawImage((size.width() - side) / 2, (size.height() - side) / 2, square);
    return expected;
}

// On the projector, the segment the lecture follows is marked as the main picture marks it, in
// the window's own pixels, as boldly as an export of that size marks it, and only on the screen.
TEST_F(LargePicture, TheFollowedSegmentIsMarkedAsTheMarkedExportOfItsSideMarksIt)
{
    PictureWindow& window = Open();
    ResizeTo(window, {900, 600});
    // From no segment, the first step follows segment 1 and the next segment 2.
    Form->SegmentStep(nullptr, 1);
    Form->SegmentStep(nullptr, 1);
    const auto shownOnScreen = [&window] {
        // Grabbing the widget includes what it paints over its picture, so the mark is in it,
        // while Shown gives the picture without the mark.
        return window.Picture().grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_EQ(shownOnScreen(), ExpectedMarkedPicture({900, 600}, 2, CubePresets));
    // ExpectedMarkedPicture may return an unmarked picture, so this makes sure that the match
    // above really included a mark.
    EXPECT_NE(shownOnScreen(), ExpectedLargePicture({900, 600}, 0, CubePresets));
    EXPECT_EQ(Shown(window), ExpectedLargePicture({900, 600}, 0, CubePresets)) << "not in the picture";
    EXPECT_GT(MarkScaleOf(600), 1.0);

    // Every redraw traces it anew, at the window's size too.
    Spin("SpinEditAzimuth").SetValue(60);
    // Now the height is the larger side: the square of 500 starts at row 100 and column 0.
    ResizeTo(window, {500, 700});
    EXPECT_EQ(shownOnScreen(), ExpectedMarkedPicture({500, 700}, 2, {60, 45, 11, 10, 30}));
    Form->SegmentClear(nullptr);
    EXPECT_EQ(shownOnScreen(), ExpectedLargePicture({500, 700}, 0, {60, 45, 11, 10, 30}));
    EXPECT_TRUE(Errors.Messages.empty());
}

// A lecture stepped through on the projector: the keys and clicks of the main picture, with
// Escape following no segment before it leaves full screen. The Viewing Pipeline stays behind.
TEST_F(LargePicture, ItsBracketsClicksAndEscapeChooseAndClearTheSegmentAsOnTheMainPicture)
{
    // A click is told once no double-click can follow; the test need not wait long.
    const int doubleClick = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(40);
    // The interval belongs to the whole application, so it is put back even when a failed ASSERT
    // leaves the test early.
    const auto restore = qScopeGuard(
        [doubleClick] { QGuiApplication::styleHints()->setMouseDoubleClickInterval(doubleClick); });
    PictureWindow& window = OpenActive();
    ResizeTo(window, {600, 400});
    PictureWidget& picture = PictureOf(window);
    auto* main = Form->findChild<PictureWidget*>("Image");
    // Traces every segment at 394 x 394, the size of the main picture, to give the lines that the
    // main picture should mark.
    const auto markedOnMain = [] {
        TSilentCanvas silent(394, 394);
        return TraceRedraw(silent, 394, 394, FigureAt(0), FromArray(CubePresets), viewPerspective,
                           TSegmentRecorder::EverySegment);
    }();
    // Segments are numbered from 1, the trace's entries from 0. Returning an optional lets a
    // missing mark fail the comparison instead of being dereferenced.
    const auto mainLine = [&](int segment) {
        const TDrawnLine& line = *markedOnMain.Segments[static_cast<std::size_t>(segment - 1)].Line;
        return std::optional<QLine>(QLine(line.X0, line.Y0, line.X1, line.Y1));
    };

    QTest::keyClick(&picture, Qt::Key_BracketRight);
    QTest::keyClick(&picture, Qt::Key_BracketRight);
    EXPECT_EQ(main->MarkedLine(), mainLine(2));
    EXPECT_EQ(picture.grab().toImage().convertToFormat(QImage::Format_RGB32),
              ExpectedMarkedPicture({600, 400}, 2, CubePresets));
    QTest::keyClick(&picture, Qt::Key_BracketLeft);
    EXPECT_EQ(main->MarkedLine(), mainLine(1));
    // Stepping through the form's own SegmentStep does open the Viewing Pipeline, so the window's
    // keys must take a path that does not.
    EXPECT_EQ(Form->findChild<PipelineWindow*>(), nullptr) << "nothing opens over the lecture";

    // A click near segment 7's line in the window's own square of 400 pixels, 100 from its left.
    TSilentCanvas silent(400, 400);
    // Only segment 7 is traced, so it is the front entry here, unlike in the trace of every
    // segment above.
    const TRedrawTrace large = TraceRedraw(silent, 400, 400, FigureAt(0), FromArray(CubePresets),
                                           viewPerspective, 7);
    const TDrawnLine& seventh = *large.Segments.front().Line;
    // The spy is connected before the click, so the delayed signal cannot be missed.
    QSignalSpy clicked(&picture, &PictureWidget::Clicked);
    // The square starts at column (600 - 400) / 2 = 100 and row 0. The click is 2 pixels beside
    // the middle of the line, so it also tests that a near miss still finds the segment.
    QTest::mouseClick(&picture, Qt::LeftButton, {},
                      {100 + (seventh.X0 + seventh.X1) / 2 + 2, (seventh.Y0 + seventh.Y1) / 2});
    ASSERT_TRUE(clicked.wait(2000));
    EXPECT_EQ(main->MarkedLine(), mainLine(7));
    EXPECT_TRUE(window.isActiveWindow());

    QTest::keyClick(&picture, Qt::Key_F11);
    ASSERT_TRUE(window.isFullScreen());
    QTest::keyClick(&picture, Qt::Key_Escape);
    EXPECT_FALSE(main->MarkedLine().has_value());
    EXPECT_TRUE(window.isFullScreen()) << "the first Escape follows no segment";
    QTest::keyClick(&picture, Qt::Key_Escape);
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(LargePicture, F11InTheMainWindowOpensOneWindowAndBringsItBack)
{
    PictureWindow& window = Open();
    // Closing must hide the window and not delete it: the reference is used again below, and a
    // second window would make the count 2.
    window.close();
    Open();
    EXPECT_EQ(Form->findChildren<PictureWindow*>().size(), 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isFullScreen());
}

} // namespace
} // namespace vexilo
