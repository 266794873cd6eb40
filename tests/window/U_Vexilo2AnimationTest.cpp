/*
 * Runs the rotation animation at chosen moments of a counter that stands still until a test moves
 * it, and checks the steps, the drawings and the reported errors. Setting a speed arms its axis at
 * the counter's present value, and a tick steps the axis once the counter is strictly past the
 * interval, then arms it again from that tick. Many tests therefore tick twice: at the exact due
 * moment, where nothing may move, and one count later, where the step must come. Drawings are
 * collected in a list that tests empty after their set-up.
 */
#include "PictureFile.h"
#include "WindowTestSupport.h"

#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vexilo {
namespace {

using namespace window_testing;

// The counter's ticks for a number of milliseconds, at the truncated ticks per millisecond.
constexpr std::int64_t Ms(std::int64_t milliseconds)
{
    // Ms(33) is 118107, so an axis at speed 3 stays put 118107 counts after it was armed and steps
    // at 118108.
    return milliseconds * 3'579;
}

class RotationAnimation : public WindowTest {
protected:
    SpinEdit& Azimuth() { return Spin("SpinEditAzimuth"); }
    SpinEdit& Elevation() { return Spin("SpinEditElevation"); }
    SpinEdit& AzSpeed() { return Spin("AzSpeed"); }
    SpinEdit& Elspeed() { return Spin("Elspeed"); }

    // Moves the counter to a moment and lets the timer tick there.
    void TickAt(std::int64_t moment)
    {
        // The counter moves first, so that the tick already finds the new moment.
        Counter.Set(moment);
        Tick();
    }
};

struct SpeedRow {
    const char* Name;
    int Speed;
    // 100 divided by the speed, in whole milliseconds: speed 3 gives 33, speed 6 gives 16 and
    // speed 7 gives 14.
    std::int64_t MsPerStep;
};

class RotationAnimationSpeed : public RotationAnimation,
                               public ::testing::WithParamInterface<SpeedRow> {};

TEST_P(RotationAnimationSpeed, StepsOnceTheCounterHasPassedTheSpeedsInterval)
{
    const SpeedRow& row = GetParam();
    // Both speeds are set while the counter stands here, so both axes are armed at the same moment
    // and come due together.
    const std::int64_t armed = Counter.Value();
    AzSpeed().SetValue(row.Speed);
    Elspeed().SetValue(row.Speed);
    // Leaves only drawings made by the ticks below.
    Renders.clear();

    TickAt(armed + Ms(row.MsPerStep)); // due only once the counter is strictly past it
    EXPECT_TRUE(Renders.empty());
    EXPECT_EQ(Azimuth().Value(), 30);

    // One count later both axes step, 30 to 31 and 45 to 46, and share a single drawing.
    TickAt(armed + Ms(row.MsPerStep) + 1);
    EXPECT_EQ(Azimuth().Value(), 31);
    EXPECT_EQ(Elevation().Value(), 46);
    EXPECT_EQ(Renders.size(), 1U);
}

// One test for each speed. The generator's names become part of the test names, where GoogleTest
// accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryStepOfSpeed, RotationAnimationSpeed,
    ::testing::Values(SpeedRow{"Speed1", 1, 100}, SpeedRow{"Speed2", 2, 50},
                      SpeedRow{"Speed3", 3, 33}, SpeedRow{"Speed4", 4, 25},
                      SpeedRow{"Speed5", 5, 20}, SpeedRow{"Speed6", 6, 16},
                      SpeedRow{"Speed7", 7, 14}, SpeedRow{"Speed8", 8, 12},
                      SpeedRow{"Speed9", 9, 11}, SpeedRow{"Speed10", 10, 10}),
    [](const ::testing::TestParamInfo<SpeedRow>& testCase) { return std::string(testCase.param.Name); });

TEST_F(RotationAnimation, NothingMovesWithBothSpeedsAtZeroWhateverTheCounterSays)
{
    // The moments lie a second apart, ten times the longest interval of 100 ms, so an axis armed
    // at any speed would have stepped at each of them.
    for (int i = 1; i <= 50; ++i)
        TickAt(CounterStart + i * Ms(1000));
    QTest::qWait(30); // nor by the real timer
    EXPECT_EQ(RenderCount(), 0);
    EXPECT_EQ(ShownValues(), (Values5{30, 45, 11, 10, 30}));
}

TEST_F(RotationAnimation, TheTimerTicksOnlyWhileASpeedIsAboveZero)
{
    const QTimer& timer = *Form->findChild<QTimer*>("Timer1");
    EXPECT_FALSE(timer.isActive()) << "at the start";
    struct Row {
        const char* Name;
        const char* Speed;
        int Value;
        bool Ticking;
    };
    // The rows build on each other, so their order matters: in the third the timer runs on because
    // the elevation still has its 2 from the second, and in the fourth the last speed goes to 0.
    const Row rows[] = {
        {"the azimuth turns", "AzSpeed", 3, true},
        {"the elevation swings too", "Elspeed", 2, true},
        {"the azimuth stops, the elevation goes on", "AzSpeed", 0, true},
        {"both stopped", "Elspeed", 0, false},
        {"the elevation alone", "Elspeed", 10, true},
        {"a new speed", "Elspeed", 1, true},
        {"stopped again", "Elspeed", 0, false},
    };
    for (const Row& row : rows) {
        Spin(row.Speed).SetValue(row.Value);
        EXPECT_EQ(timer.isActive(), row.Ticking) << row.Name;
    }
}

TEST_F(RotationAnimation, TheRunningTimerStepsTheAxisByItself)
{
    ClickUp(AzSpeed());
    // One press gives speed 1, due after 100 ms. With the counter past that moment, the next tick
    // of the real timer has to make the step.
    Counter.Advance(Ms(100) + 1);
    // Polls in short waits that let the timer run and stops at the step, so a quick machine does
    // not wait the full second.
    for (int waited = 0; waited < 1000 && Azimuth().Value() == 30; waited += 5)
        QTest::qWait(5);
    EXPECT_EQ(Azimuth().Value(), 31);
    QTest::qWait(30); // and only once: the counter stands still
    EXPECT_EQ(Azimuth().Value(), 31);
}

TEST_F(RotationAnimation, BothAxesSteppingInOneTickDrawOnceWithBothNewValues)
{
    AzSpeed().SetValue(10);
    Elspeed().SetValue(10);
    Renders.clear();
    // The first moment at which both axes are due. A drawing for each axis would show the pair 31
    // and 45 in between.
    TickAt(CounterStart + Ms(10) + 1);
    ASSERT_EQ(Renders.size(), 1U);
    EXPECT_EQ(Renders[0].Values, (Values5{31, 46, 11, 10, 30}));
    EXPECT_EQ(ShownValues(), (Values5{31, 46, 11, 10, 30}));
    // The same values are exported as PNG and decoded again. Both images are brought to one pixel
    // format, so the comparison is pixel by pixel.
    const TPicture exported = MakePicture(TPictureKind::Png, PictureSize, 0,
                                          FromArray({31, 46, 11, 10, 30}));
    EXPECT_EQ(Picture(), QImage::fromData(exported.Data).convertToFormat(QImage::Format_RGB32));

    // Both axes were armed again at 10 ms and one count, so at 15 ms they are halfway to their
    // next step.
    TickAt(CounterStart + Ms(15) + 1); // neither axis is due: no drawing
    EXPECT_EQ(Renders.size(), 1U);
}

// Counts the paint events that reach a widget.
class PaintCounter : public QObject {
public:
    // Counts from its construction on, so a test handles the pending paints before it makes one.
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        Paints += event->type() == QEvent::Paint ? 1 : 0;
        // The event is passed on, so the widget still paints as usual.
        return false;
    }
};

TEST_F(RotationAnimation, AStepRepaintsThePictureAndTheChangedFieldsButNotTheGroupBehindThem)
{
    ShowActive();
    AzSpeed().SetValue(10);
    Elspeed().SetValue(10);
    // Handles the paints that the showing and the speed changes left queued, so that they are not
    // counted below.
    QCoreApplication::processEvents();
    PaintCounter group(*Form->findChild<QWidget*>("GroupBoxEyePosition"));
    // The digits are painted by the line edit inside the spin edit, so that is the widget to
    // watch.
    PaintCounter azimuth(*Azimuth().findChild<QLineEdit*>());
    PaintCounter picture(*Form->findChild<PictureWidget*>("Image"));

    TickAt(CounterStart + Ms(10) + 1);
    // A changed widget is repainted from the event loop and not inside the tick, so without this
    // the counters could still be at 0.
    QCoreApplication::processEvents();
    EXPECT_EQ(azimuth.Paints, 1);
    EXPECT_EQ(picture.Paints, 1);
    EXPECT_EQ(group.Paints, 0);
}

// Nothing paints under a field when its value changes, so a pixel the field left alone would
// still show the digits of the value before.
TEST_F(RotationAnimation, TheSteppedFieldsPaintEveryPixelOfTheirOwn)
{
    ShowActive();
    Elevation().SetValue(-5); // one more character than before, and a sign
    for (SpinEdit* field : {&Azimuth(), &Elevation()}) {
        QLineEdit& text = *field->findChild<QLineEdit*>();
        QImage painted(text.size(), QImage::Format_RGB32);
        // Must be a colour that the field does not paint itself, or its own pixels would count as
        // left alone.
        const QRgb marker = qRgb(255, 0, 255);
        painted.fill(marker);
        // The empty flags replace Qt's default ones, which would fill the background first and
        // cover the marker.
        text.render(&painted, QPoint(), QRegion(), QWidget::RenderFlags()); // no background
        int untouched = 0;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                untouched += painted.pixel(x, y) == marker ? 1 : 0;
        EXPECT_EQ(untouched, 0) << field->objectName().toStdString();
    }
}

TEST_F(RotationAnimation, TheSpeedButtonsArmTheAxisFromTheMomentOfThePress)
{
    Counter.Set(CounterStart + Ms(7));
    // Arms the axis with the 100 ms of speed 1. The key press below replaces that with the 50 ms
    // of speed 2, counted from the same moment because the counter has not moved.
    ClickUp(AzSpeed());
    QTest::keyClick(&AzSpeed(), Qt::Key_Up); // speed 2: 50 ms from this moment
    EXPECT_EQ(AzSpeed().Value(), 2);
    TickAt(CounterStart + Ms(7) + Ms(50));
    EXPECT_EQ(Azimuth().Value(), 30);
    TickAt(CounterStart + Ms(7) + Ms(50) + 1);
    EXPECT_EQ(Azimuth().Value(), 31);
}

// The speed fields take typed digits, each arming its axis as a press of the buttons does.
TEST_F(RotationAnimation, ASpeedTypedIntoItsFieldArmsTheAxisFromTheMomentOfTheKey)
{
    ShowActive();
    AzSpeed().setFocus(Qt::TabFocusReason);
    Counter.Set(CounterStart + Ms(3));
    TypeOver(AzSpeed(), "7"); // 14 ms a step
    EXPECT_EQ(AzSpeed().Value(), 7);
    EXPECT_TRUE(Form->findChild<QTimer*>("Timer1")->isActive());
    TickAt(CounterStart + Ms(3) + Ms(14));
    EXPECT_EQ(Azimuth().Value(), 30);
    TickAt(CounterStart + Ms(3) + Ms(14) + 1);
    EXPECT_EQ(Azimuth().Value(), 31);

    // Deletes the single digit. The elevation has no speed either, so the timer stops with the
    // axis.
    QTest::keyClick(&AzSpeed(), Qt::Key_Backspace); // an empty field reads as 0: the axis stops
    EXPECT_FALSE(Form->findChild<QTimer*>("Timer1")->isActive());
    // Far past the 14 ms of the old speed, so an axis still armed would step here.
    TickAt(CounterStart + Ms(100));
    EXPECT_EQ(Azimuth().Value(), 31);
}

TEST_F(RotationAnimation, TheAzimuthWrapsFrom359To0AndFrom360To1)
{
    AzSpeed().SetValue(10);
    std::int64_t now = CounterStart;
    // Goes just past one interval from the last tick, so each call makes exactly one step at speed
    // 10.
    const auto step = [&] { TickAt(now += Ms(10) + 1); };

    // The first step gives 359, the second 0: the full turn is shown as 0 and not as 360.
    Azimuth().SetValue(358);
    step();
    step();
    EXPECT_EQ(Azimuth().Value(), 0);
    step();
    EXPECT_EQ(Azimuth().Value(), 1);

    // 360 is the same direction as 0, so the next step goes to 1. A step to 0 would leave the eye
    // standing for one interval.
    Azimuth().SetValue(360); // reachable with the buttons
    step();
    EXPECT_EQ(Azimuth().Value(), 1);
}

TEST_F(RotationAnimation, TheElevationShowsEachPoleForOneStepAndTurnsThere)
{
    Elspeed().SetValue(10);
    std::int64_t now = CounterStart;
    std::vector<int> shown;
    const auto step = [&] {
        TickAt(now += Ms(10) + 1);
        shown.push_back(Elevation().Value());
    };

    // Rising from 88: the pole is shown once, and the step after it already goes down.
    Elevation().SetValue(88);
    for (int i = 0; i < 4; ++i)
        step();
    EXPECT_EQ(shown, (std::vector<int>{89, 90, 89, 88}));

    shown.clear();
    // The last run ended falling, so the steps go on to -89 and -90 and rise from there.
    Elevation().SetValue(-88); // the user's value leaves the direction alone: still falling
    for (int i = 0; i < 4; ++i)
        step();
    EXPECT_EQ(shown, (std::vector<int>{-89, -90, -89, -88}));
}

TEST_F(RotationAnimation, AnElevationTypedBeyondThePoleTurnsAtTheNextStepAndIsClamped)
{
    Elspeed().SetValue(10);
    TypeOver(Elevation(), "95");
    // Typed text is drawn unclamped, so the picture follows 95 until the next step.
    EXPECT_EQ(Renders.back().Values[1], 95);

    TickAt(CounterStart + Ms(10) + 1); // 95 - 1, clamped to the pole
    EXPECT_EQ(Elevation().Value(), 90);
    // The axis was armed again at the tick before, so its second step is due one more interval and
    // count later.
    TickAt(CounterStart + 2 * (Ms(10) + 1));
    EXPECT_EQ(Elevation().Value(), 89);
}

TEST_F(RotationAnimation, TheAxisBeingTypedIntoWaitsAndGoesOnFromTheTypedValue)
{
    struct Row {
        const char* Name;
        const char* Field;
        const char* Typed;
        Qt::Key Commit;
        int Committed;
        int NextStep;
    };
    // All rows run in one animation and share its counter. Each typed text has three characters,
    // which the count of three steps for the other axis relies on.
    const Row rows[] = {
        {"the azimuth, Tab", "SpinEditAzimuth", "120", Qt::Key_Tab, 120, 121},
        {"the azimuth, Enter", "SpinEditAzimuth", "200", Qt::Key_Return, 200, 201},
        {"beyond the range, clamped on Enter", "SpinEditAzimuth", "400", Qt::Key_Return, 360, 1},
        {"the elevation, Tab", "SpinEditElevation", "-12", Qt::Key_Tab, -12, -11},
    };
    ShowActive();
    AzSpeed().SetValue(10);
    Elspeed().SetValue(10);
    std::int64_t now = CounterStart;
    for (const Row& row : rows) {
        SpinEdit& field = Spin(row.Field);
        SpinEdit& other = &field == &Azimuth() ? Elevation() : Azimuth();
        field.setFocus(Qt::TabFocusReason);
        // Lets the first character replace the old number instead of joining it.
        field.selectAll();
        const int otherBefore = other.Value();
        for (const QChar typed : QString::fromLatin1(row.Typed)) {
            QTest::keyClicks(&field, QString(typed));
            TickAt(now += Ms(10) + 1); // a step is due at every character
        }
        // A step written into this field between two characters would have replaced what was typed
        // so far.
        EXPECT_EQ(field.text(), QString::fromLatin1(row.Typed)) << row.Name;
        // Holds because the other axis does not turn or wrap on the way: the elevation starts at
        // 45 and gains at most four a row, well short of 90.
        EXPECT_EQ(other.Value(), otherBefore + 3) << row.Name << ": the other axis went on";

        QTest::keyClick(&field, row.Commit);
        EXPECT_EQ(field.Value(), row.Committed) << row.Name;
        // The step counts from the committed value. A typed 400 was clamped to 360, and from there
        // the azimuth wraps to 1.
        TickAt(now += Ms(10) + 1);
        EXPECT_EQ(field.Value(), row.NextStep) << row.Name;
        EXPECT_EQ(Renders.back().Values[&field == &Azimuth() ? 0 : 1], row.NextStep) << row.Name;
    }
    // Half-typed texts such as the lone minus were drawn as well, without an error.
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(RotationAnimation, ChangingTheSpeedReArmsTheAxisFromThatMoment)
{
    AzSpeed().SetValue(3); // 33 ms
    TickAt(CounterStart + Ms(33) + 1);
    ASSERT_EQ(Azimuth().Value(), 31);

    // 7 ms after the last step. Counted from that step, 20 ms would end at about 53 ms; counted
    // from the change, they end at 60 ms.
    const std::int64_t changed = CounterStart + Ms(40);
    Counter.Set(changed);
    AzSpeed().SetValue(5); // 20 ms from now, however recent the last step
    TickAt(changed + Ms(20));
    EXPECT_EQ(Azimuth().Value(), 31);
    TickAt(changed + Ms(20) + 1);
    EXPECT_EQ(Azimuth().Value(), 32);
}

TEST_F(RotationAnimation, ALateStepIsNeverMadeUp)
{
    AzSpeed().SetValue(10);
    // A hundred intervals of 10 ms have gone by, yet the tick makes one step, from 30 to 31.
    const std::int64_t late = CounterStart + Ms(1000);
    TickAt(late);
    EXPECT_EQ(Azimuth().Value(), 31);
    TickAt(late + Ms(10)); // counted from the late tick, not from the missed due times
    EXPECT_EQ(Azimuth().Value(), 31);
    TickAt(late + Ms(10) + 1);
    EXPECT_EQ(Azimuth().Value(), 32);
}

TEST_F(RotationAnimation, ASpeedOfZeroStopsItsAxisAtOnceAndTheOtherGoesOn)
{
    AzSpeed().SetValue(10);
    Elspeed().SetValue(10);
    TickAt(CounterStart + Ms(10) + 1);
    AzSpeed().SetValue(0);
    Renders.clear();
    // About 90 ms after the last step the elevation still makes a single step, to 47, and the
    // stopped azimuth stays at 31.
    TickAt(CounterStart + Ms(100));
    EXPECT_EQ(Azimuth().Value(), 31);
    EXPECT_EQ(Elevation().Value(), 47);
    EXPECT_EQ(Renders.size(), 1U);

    const std::int64_t raised = CounterStart + Ms(500);
    Counter.Set(raised);
    AzSpeed().SetValue(4); // armed afresh from this moment: 25 ms
    // Long past every earlier due time of the azimuth, so a moment kept from before the stop would
    // make it step here.
    TickAt(raised + Ms(25));
    EXPECT_EQ(Azimuth().Value(), 31);
    TickAt(raised + Ms(25) + 1);
    EXPECT_EQ(Azimuth().Value(), 32);
}

TEST_F(RotationAnimation, AFigureChangeWritesThePresetsAndTheAnimationGoesOnFromThemUnchanged)
{
    AzSpeed().SetValue(10);
    Elspeed().SetValue(10);
    // One below the pole, so two steps are enough to turn the elevation round and leave it
    // falling.
    Elevation().SetValue(89);
    std::int64_t now = CounterStart;
    for (int i = 0; i < 2; ++i)
        TickAt(now += Ms(10) + 1); // 90, then 89: falling
    ASSERT_EQ(Elevation().Value(), 89);

    QLineEdit* text = Figures().lineEdit();
    text->selectAll();
    QTest::keyClicks(text, "Football Field");
    ASSERT_EQ(ShownValues(), (Values5{90, 30, 225, 5, 2}));

    // Exactly one interval after the last tick, so the presets must still be shown unstepped.
    TickAt(now + Ms(10)); // the timing was not re-armed by the change
    EXPECT_EQ(Elevation().Value(), 30);
    TickAt(now + Ms(10) + 1);
    EXPECT_EQ(Azimuth().Value(), 91);
    EXPECT_EQ(Elevation().Value(), 29); // still falling
    EXPECT_EQ(AzSpeed().Value(), 10);
    EXPECT_EQ(Renders.back().FigureIndex, 4);
}

TEST_F(RotationAnimation, AnAnimationThatFailsAtEveryStepIsReportedOnceAndCanBeMended)
{
    AzSpeed().SetValue(10);
    // A screen size of 0 makes the drawing divide by zero. This first failure is the one that is
    // reported.
    TypeOver(Spin("SpinEditScreenWidthHeight"), "0");
    ASSERT_EQ(Errors.Messages.size(), 1U);

    std::int64_t now = CounterStart;
    const int before = RenderCount();
    for (int i = 0; i < 20; ++i)
        TickAt(now += Ms(10) + 1);
    // Each failing step still asks for its drawing, and the azimuth goes from 30 to 50 in twenty
    // steps.
    EXPECT_EQ(RenderCount(), before + 20); // the eye goes on turning
    EXPECT_EQ(Azimuth().Value(), 50);
    EXPECT_EQ(Errors.Messages, (std::vector<std::string>{"Floating point division by zero"}));
    // Every byte is 0xFF, so the failed drawing leaves a plain white picture and not the last good
    // one.
    EXPECT_TRUE(std::all_of(Picture().constBits(), Picture().constBits() + Picture().sizeInBytes(),
                            [](uchar byte) { return byte == 0xFF; }));

    // With a usable size the next step draws again. The elevation is still 45, as only the azimuth
    // has a speed.
    TypeOver(Spin("SpinEditScreenWidthHeight"), "7");
    TickAt(now += Ms(10) + 1);
    EXPECT_EQ(Errors.Messages.size(), 1U);
    EXPECT_EQ(Renders.back().Values, (Values5{51, 45, 11, 7, 30}));
}

TEST_F(RotationAnimation, ATickInsideAnOpenReportIsNotReportedAgainAndFindsItsAxisReArmed)
{
    AzSpeed().SetValue(10);
    std::int64_t now = CounterStart;
    int nestedTicks = 0;
    // Runs inside the call that types the 0, while its report is still open. Each nested tick
    // draws with that 0 and fails too, but must not add a message.
    Errors.OnReport = [&] {
        // What the box's own event loop does while the user reads it.
        for (; nestedTicks < 3; ++nestedTicks)
            TickAt(now += Ms(10) + 1);
    };
    TypeOver(Spin("SpinEditScreenWidthHeight"), "0");
    EXPECT_EQ(nestedTicks, 3);
    // The axis is armed again before a nested tick can find it due a second time, so three ticks
    // take it from 30 to 33.
    EXPECT_EQ(Azimuth().Value(), 33); // one step per nested tick, none repeated
    EXPECT_EQ(Errors.Messages, (std::vector<std::string>{"Floating point division by zero"}));
}

} // namespace
} // namespace vexilo
