/*
 * Sends made mouse and wheel events to the picture in a shown window and checks what they do to
 * the eye's azimuth, elevation and distance. A test acts through DragThrough, Wheel or single
 * events, then reads the result in two places: the spin edits hold the present values, and Renders
 * holds a record of each drawing, so one redraw can be told from several or none. Tests clear
 * Renders after their set-up, so that it holds just the draws they count. Where a test sets no
 * other start, the numbers begin at the cube's 30, 45, 11, 10, 30, and two pixels of drag make one
 * degree.
 */
#include "PictureChecks.h"
#include "WindowTestSupport.h"

#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vexilo {
namespace {

using namespace window_testing;

// Turns milliseconds into counts of the counter that the animation test sets by hand: Ms(10) is
// 35,790.
constexpr std::int64_t Ms(std::int64_t milliseconds)
{
    return milliseconds * 3'579;
}

// The eye turned and moved by the mouse on the picture, in the shown window.
class EyeByMouse : public WindowTest {
protected:
    EyeByMouse() { ShowActive(); }

    PictureWidget& Image() { return *Form->findChild<PictureWidget*>("Image"); }
    SpinEdit& Azimuth() { return Spin("SpinEditAzimuth"); }
    SpinEdit& Elevation() { return Spin("SpinEditElevation"); }
    SpinEdit& Distance() { return Spin("SpinEditDistance"); }

    // Presses the left button at the start and moves through the points, by offsets from it.
    void DragThrough(QPoint start, const std::vector<QPoint>& offsets, bool release = true)
    {
        // Offsets are measured from the start, not from the point before. With release set there
        // must be at least one offset, because back() is read; without it the button stays down
        // and the test can carry on the same drag.
        QTest::mousePress(&Image(), Qt::LeftButton, {}, start);
        for (const QPoint& offset : offsets)
            QTest::mouseMove(&Image(), start + offset);
        if (release)
            QTest::mouseRelease(&Image(), Qt::LeftButton, {}, start + offsets.back());
    }

    // Offsets of a straight drag made in equal steps.
    static std::vector<QPoint> Steps(QPoint step, int count)
    {
        // Steps({2, 0}, 5) gives (2,0), (4,0) and so on to (10,0), which are the running totals
        // DragThrough expects; the start itself is left out.
        std::vector<QPoint> offsets;
        for (int i = 1; i <= count; ++i)
            offsets.push_back(step * i);
        return offsets;
    }

    void Wheel(int eighthsOfADegree)
    {
        // Qt gives wheel turns in eighths of a degree and a usual notch is 15 degrees, so 120 is
        // one notch. sendEvent delivers the event before it returns, so the result can be read
        // straight after.
        const QPointF centre(Image().rect().center());
        QWheelEvent wheel(centre, Image().mapToGlobal(centre), QPoint(), QPoint(0, eighthsOfADegree),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&Image(), &wheel);
    }

    std::vector<int> Rendered(int valueIndex) const
    {
        // The index follows Values5: 0 is the azimuth, 1 the elevation, 2 the distance. The list
        // keeps the order of drawing.
        std::vector<int> values;
        for (const RenderRecord& render : Renders)
            values.push_back(render.Values[static_cast<std::size_t>(valueIndex)]);
        return values;
    }

    const QPoint Middle{197, 197};
};

TEST_F(EyeByMouse, ADragOfTwentyPixelsToTheRightTurnsTheAzimuthByTenAndRedraws)
{
    Renders.clear();
    DragThrough(Middle, {{1, 0}}, false);
    EXPECT_TRUE(Renders.empty()); // less than the two pixels of a degree
    // The same drag now stands 20 pixels from its start, which is 10 degrees, so 30 becomes 40 in
    // a single draw. The release at the same point must add no second one.
    QTest::mouseMove(&Image(), Middle + QPoint(20, 0));
    QTest::mouseRelease(&Image(), Qt::LeftButton, {}, Middle + QPoint(20, 0));

    EXPECT_EQ(Azimuth().Value(), 40);
    ASSERT_EQ(Renders.size(), 1U);
    EXPECT_EQ(Renders[0].Values, (Values5{40, 45, 11, 10, 30}));
    EXPECT_EQ(Picture(), ExportedPicture(0, {40, 45, 11, 10, 30}));

    DragThrough(Middle, Steps({-5, 0}, 4)); // and back again
    EXPECT_EQ(Azimuth().Value(), 30);
    EXPECT_EQ(Elevation().Value(), 45);
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(EyeByMouse, TheAzimuthWrapsRoundAsTheDragGoesOnBothWays)
{
    Azimuth().SetValue(357);
    Renders.clear();
    // Each step of 2 pixels is one degree. After 359 comes 0 and not 360.
    DragThrough(Middle, Steps({2, 0}, 5));
    EXPECT_EQ(Rendered(0), (std::vector<int>{358, 359, 0, 1, 2}));

    Renders.clear();
    // Each step of 4 pixels takes off 2 degrees, from 2 down to 0 and then through the wrap to
    // 358.
    DragThrough(Middle, Steps({-4, 0}, 3));
    EXPECT_EQ(Rendered(0), (std::vector<int>{0, 358, 356}));

    Azimuth().SetValue(360); // the buttons' limit, which the animation also turns on from
    DragThrough(Middle, {{2, 0}});
    EXPECT_EQ(Azimuth().Value(), 1);
}

TEST_F(EyeByMouse, ADragUpRaisesTheElevationAndStopsAtTheTopThenComesDownAtOnce)
{
    Renders.clear();
    // Five degrees a step from 45 reach 90 at the ninth step. The last three of the twelve change
    // nothing and so draw nothing.
    DragThrough(Middle, Steps({0, -10}, 12), false);
    EXPECT_EQ(Rendered(1), (std::vector<int>{50, 55, 60, 65, 70, 75, 80, 85, 90}));
    EXPECT_EQ(Elevation().Value(), 90);

    Renders.clear();
    // The 30 pixels dragged beyond the top are not owed back: 4 pixels down give 88 at once, where
    // a total counted from the start would still be above 90.
    QTest::mouseMove(&Image(), Middle + QPoint(0, -116)); // 4 pixels back down
    QTest::mouseRelease(&Image(), Qt::LeftButton, {}, Middle + QPoint(0, -116));
    EXPECT_EQ(Rendered(1), (std::vector<int>{88}));

    // 400 pixels down would be 200 degrees from 88, so the drag is held at -90.
    DragThrough(Middle, Steps({0, 40}, 10));
    EXPECT_EQ(Elevation().Value(), -90);
    EXPECT_EQ(Azimuth().Value(), 30);
}

TEST_F(EyeByMouse, ADiagonalDragTurnsBothAxesAndDrawsOnceWithBothNewValues)
{
    Renders.clear();
    // 10 pixels right add 5 to the azimuth, and 6 pixels up add 3 to the elevation. One record
    // shows that there is no draw in between with just one axis turned.
    DragThrough(Middle, {{10, -6}});
    EXPECT_EQ(ShownValues(), (Values5{35, 48, 11, 10, 30}));
    ASSERT_EQ(Renders.size(), 1U);
    EXPECT_EQ(Renders[0].Values, (Values5{35, 48, 11, 10, 30}));
    EXPECT_EQ(Picture(), ExportedPicture(0, {35, 48, 11, 10, 30}));
}

TEST_F(EyeByMouse, OnlyTheLeftButtonTurnsTheEye)
{
    Renders.clear();
    QTest::mousePress(&Image(), Qt::MiddleButton, {}, Middle);
    QTest::mouseMove(&Image(), Middle + QPoint(30, 30));
    QTest::mouseRelease(&Image(), Qt::MiddleButton, {}, Middle + QPoint(30, 30));
    EXPECT_TRUE(Renders.empty());
    EXPECT_EQ(ShownValues(), (Values5{30, 45, 11, 10, 30}));
}

TEST_F(EyeByMouse, TheCursorShowsAnOpenHandThatClosesWhileItDrags)
{
    EXPECT_EQ(Image().cursor().shape(), Qt::OpenHandCursor);
    QTest::mousePress(&Image(), Qt::LeftButton, {}, Middle);
    EXPECT_EQ(Image().cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseRelease(&Image(), Qt::LeftButton, {}, Middle);
    EXPECT_EQ(Image().cursor().shape(), Qt::OpenHandCursor);
}

TEST_F(EyeByMouse, TheWheelMovesTheEyeOneStepPerNotchAndStopsAtTheLimits)
{
    Renders.clear();
    Wheel(120); // rolled away from the user: closer
    EXPECT_EQ(Distance().Value(), 10);
    Wheel(-240);
    EXPECT_EQ(Distance().Value(), 12);
    // Half a notch moves nothing and draws nothing but is kept, so the second half completes a
    // step. That is why four events leave three draws.
    Wheel(60); // half a notch of a fine wheel, then the other half
    EXPECT_EQ(Distance().Value(), 12);
    Wheel(60);
    EXPECT_EQ(Distance().Value(), 11);
    EXPECT_EQ(Rendered(2), (std::vector<int>{10, 12, 11}));

    Distance().SetValue(3);
    Renders.clear();
    // Three notches from 3 would pass the minimum of 2 and are held there. The next notch finds
    // the eye at its limit and draws nothing.
    Wheel(360);
    EXPECT_EQ(Distance().Value(), 2);
    Wheel(120);
    EXPECT_EQ(Rendered(2), (std::vector<int>{2}));

    Distance().SetValue(999);
    Renders.clear();
    Wheel(-240);
    Wheel(-120);
    EXPECT_EQ(Distance().Value(), 1000);
    EXPECT_EQ(Rendered(2), (std::vector<int>{1000}));
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(EyeByMouse, ANotchMovesTheEyeByATenthOfItsDistanceAtLeastByTheIncrement)
{
    struct Row {
        const char* Name;
        int From;
        int Eighths;
        int To;
    };
    // A step is a tenth of the present distance, rounded: 225 gives 22.5, taken as 23, hence 202
    // or 248. Two notches from 200 take 20 and then 18, which ends at 162. The half-notch row must
    // stay last, because the check after the loop sends its other half.
    const Row rows[] = {
        {"the football field's eye, closer", 225, 120, 202},
        {"and farther", 225, -120, 248},
        {"two notches at once, each from where the other left", 200, 240, 162},
        {"near the figure the increment is the least step", 14, 120, 13},
        {"from far away", 1000, 120, 900},
        {"beyond the maximum it stops at the limit", 990, -120, 1000},
        {"a fine wheel's half notches add up", 225, 60, 225},
    };
    for (const Row& row : rows) {
        Distance().SetValue(row.From);
        Wheel(row.Eighths);
        EXPECT_EQ(Distance().Value(), row.To) << row.Name;
    }
    Wheel(60); // the other half of the last row's notch
    EXPECT_EQ(Distance().Value(), 202);
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(EyeByMouse, ADoubleClickGoesBackToTheFiguresPresetsWithOneRedraw)
{
    Figures().setEditText("Football Field");
    Form->ComboBoxFigureChange(&Figures());
    // Moves azimuth, elevation and distance off the presets; without that the double click would
    // have nothing to undo, which the ASSERT_NE guards against.
    DragThrough(Middle, Steps({6, -4}, 5));
    Wheel(360);
    ASSERT_NE(ShownValues(), (Values5{90, 30, 225, 5, 2}));

    Renders.clear();
    // A double click also brings ordinary presses and releases, and the single record shows that
    // those draw nothing of their own.
    QTest::mouseDClick(&Image(), Qt::LeftButton, {}, Middle);
    EXPECT_EQ(ShownValues(), (Values5{90, 30, 225, 5, 2}));
    ASSERT_EQ(Renders.size(), 1U);
    EXPECT_EQ(Renders[0].Values, (Values5{90, 30, 225, 5, 2}));
    EXPECT_EQ(Picture(), ExportedPicture(4, {90, 30, 225, 5, 2}));
}

TEST_F(EyeByMouse, ADragDuringTheAnimationTurnsTheEyeAndTheAnimationGoesOnFromThere)
{
    Spin("AzSpeed").SetValue(10);
    Spin("Elspeed").SetValue(10);
    std::int64_t now = CounterStart;
    // Speed 10 is ten steps per tenth of a second, so 10 ms are one step on each axis. The extra
    // count puts the counter just past that point.
    Counter.Set(now += Ms(10) + 1);
    Tick();
    EXPECT_EQ(ShownValues(), (Values5{31, 46, 11, 10, 30}));

    QTest::mousePress(&Image(), Qt::LeftButton, {}, Middle);
    // 20 pixels each way add 10 to 31 and 46, and the tick then adds 1, giving 42 and 57.
    QTest::mouseMove(&Image(), Middle + QPoint(20, -20));
    Counter.Set(now += Ms(10) + 1);
    Tick(); // a tick in the middle of the drag
    EXPECT_EQ(ShownValues(), (Values5{42, 57, 11, 10, 30}));
    // Just the 10 new pixels count, 5 degrees on top of 42. Reckoning from the azimuth at the
    // press would lose the tick's step.
    QTest::mouseMove(&Image(), Middle + QPoint(30, -20));
    QTest::mouseRelease(&Image(), Qt::LeftButton, {}, Middle + QPoint(30, -20));
    EXPECT_EQ(ShownValues(), (Values5{47, 57, 11, 10, 30}));

    Counter.Set(now += Ms(10) + 1);
    Tick();
    EXPECT_EQ(ShownValues(), (Values5{48, 58, 11, 10, 30}));
    EXPECT_EQ(Renders.back().Values, (Values5{48, 58, 11, 10, 30}));
}

TEST_F(EyeByMouse, ADragOrWheelOnAnEyeThatCannotBeDrawnIsReportedOnce)
{
    TypeOver(Spin("SpinEditScreenWidthHeight"), "0");
    ASSERT_EQ(Errors.Messages, (std::vector<std::string>{"Floating point division by zero"}));

    const int before = RenderCount();
    // Ten moves of 2 degrees and two wheel notches make the twelve attempts; the values change
    // although no attempt succeeds.
    DragThrough(Middle, Steps({4, 0}, 10));
    Wheel(120);
    Wheel(120);
    EXPECT_EQ(RenderCount(), before + 12); // each change still tries to draw
    EXPECT_EQ(ShownValues(), (Values5{50, 45, 9, 0, 30}));
    EXPECT_EQ(Errors.Messages.size(), 1U);

    // The first failure met during a drag is reported, once, however long the drag goes on.
    NoteRedrawSucceeded();
    DragThrough(Middle, Steps({0, -2}, 10));
    EXPECT_EQ(Elevation().Value(), 55);
    EXPECT_EQ(Errors.Messages.size(), 2U);
    EXPECT_EQ(Errors.Messages.back(), "Floating point division by zero");

    // A drawable size draws again with the azimuth, elevation and distance reached during the
    // failures, and adds no message.
    TypeOver(Spin("SpinEditScreenWidthHeight"), "10");
    EXPECT_EQ(Renders.back().Values, (Values5{50, 55, 9, 10, 30}));
    EXPECT_EQ(Errors.Messages.size(), 2U);
}

} // namespace
} // namespace vexilo
