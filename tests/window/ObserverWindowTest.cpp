/*
 * These tests drive the observer window and the main window with synthetic keys, mouse and wheel
 * events, then check what the observer shows. The usual check is pixel equality: a picture is
 * rendered again straight from the scene functions, at the same size and for the eye the window
 * reports, and must match the widget's image. Because that expectation takes the eye from the
 * window, the eye's own position is checked separately against ObserverStart, ZoomedToward, Panned
 * or FigureFramed. Each test opens the observer first and then changes the main window's values or
 * the observer's eye, since many expectations are relative to the start eye.
 */
#include "HelpWindow.h"
#include "ImageCanvas.h"
#include "ObserverFraming.h"
#include "ObserverPen.h"
#include "ObserverWindow.h"
#include "PipelineWindow.h"
#include "RedrawTrace.h"
#include "SilentCanvas.h"
#include "TraceStage.h"
#include "WindowTestSupport.h"

#include "VectorArithmetic.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vexilo {
namespace {

using namespace window_testing;

// The main window is shown and active before a test body runs, so that the keys which open further
// windows reach it. The helpers are static where they need nothing but the observer handed to
// them.
class ObserverView : public WindowTest {
protected:
    ObserverView() { ShowActive(); }

    ObserverWindow& Open() { return OpenedBy<ObserverWindow>(Qt::Key_F3); }

    static PictureWidget& PictureOf(ObserverWindow& observer)
    {
        return *observer.findChild<PictureWidget*>("ObserverPicture");
    }

    // What the observer's picture must hold: the scene drawn afresh at its size.
    static QImage Expected(ObserverWindow& observer, int figureIndex, const TSceneValues& values,
                           TViewProjection projection, const TObserverOptions& options = {})
    {
        // Copying the shown picture gives the expectation the same size, format and pixel ratio,
        // and drawing on the copy leaves the widget's own image untouched.
        QImage image = PictureOf(observer).Picture().copy();
        TImageCanvas canvas(image);
        // The eye is read from the window at the time of the call, so this has to be called after
        // the event under test, and a wrong eye would not show up here.
        RenderObserverScene(canvas, image.width(), image.height(), figureIndex, values, projection,
                            observer.Eye(), options);
        return image;
    }

    // A key of the window's own commands, pressed while the window is the active one.
    static void Press(ObserverWindow& observer, Qt::Key key)
    {
        // Qt matches a window's shortcuts against the active window, and after work in the main
        // window that need not be the observer.
        QApplication::setActiveWindow(&observer);
        QTest::keyClick(&observer, key);
    }

    // The click neither moves nor drags, so it changes the keyboard focus and leaves the scene's
    // values as they were.
    void PressOnPicture(Qt::Key key)
    {
        auto* image = Form->findChild<PictureWidget*>("Image");
        QTest::mouseClick(image, Qt::LeftButton, {}, {200, 200}); // gives it the keyboard
        QTest::keyClick(image, key);
    }
};

TEST_F(ObserverView, F3OpensItWhereTheSceneFitsAndItFollowsEveryRedrawOfTheMainPicture)
{
    ObserverWindow& observer = Open();
    EXPECT_TRUE(observer.isVisible());
    EXPECT_EQ(observer.windowTitle(), "Observer View");
    const TSceneValues cube = *FigurePreset(0);
    EXPECT_EQ(observer.Eye(), ObserverStart(0, cube, viewPerspective));
    EXPECT_EQ(PictureOf(observer).Picture(), Expected(observer, 0, cube, viewPerspective));

    // One step up adds 5 to the azimuth: the preset's 30 becomes 35 while the other four values
    // stay.
    QTest::keyClick(&Spin("SpinEditAzimuth"), Qt::Key_Up);
    EXPECT_EQ(PictureOf(observer).Picture(),
              Expected(observer, 0, {35, 45, 11, 10, 30}, viewPerspective));

    // A drag on the main picture, as the animation, redraws through the same road.
    auto* image = Form->findChild<PictureWidget*>("Image");
    // The pointer goes 40 pixels up and none sideways. At half a degree a pixel the elevation
    // rises by 20, from 45 to 65, and the azimuth stays 35.
    QTest::mousePress(image, Qt::LeftButton, {}, {100, 100});
    QTest::mouseMove(image, {100, 60});
    QTest::mouseRelease(image, Qt::LeftButton, {}, {100, 60});
    EXPECT_EQ(PictureOf(observer).Picture(),
              Expected(observer, 0, {35, 65, 11, 10, 30}, viewPerspective));
}

TEST_F(ObserverView, ItsOwnEyeTurnsByDraggingMovesByTheWheelAndLeavesTheMainEyeAlone)
{
    ObserverWindow& observer = Open();
    const TObserverEye start = observer.Eye();
    // Kept to show later that neither the drag nor the wheel on the observer's picture reached the
    // main window's values.
    const Values5 main = ShownValues();
    PictureWidget& picture = PictureOf(observer);

    // The same half degree a pixel holds here: 40 pixels to the right add 20 to the azimuth, and
    // 20 pixels up add 10 to the elevation.
    QTest::mousePress(&picture, Qt::LeftButton, {}, {100, 100});
    QTest::mouseMove(&picture, {140, 80});
    QTest::mouseRelease(&picture, Qt::LeftButton, {}, {140, 80});
    // The azimuth wraps at a full turn, so a start of 350 would have to give 10 and not 370.
    EXPECT_EQ(observer.Eye().Azimuth, (start.Azimuth + 20) % 360);
    EXPECT_EQ(observer.Eye().Elevation, start.Elevation + 10);

    // An angle delta of 120 is one notch of an ordinary wheel, and a positive one turns away from
    // the user, which must bring the eye nearer.
    QWheelEvent away({100, 100}, picture.mapToGlobal(QPointF(100, 100)), {}, {0, 120},
                     Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&picture, &away);
    EXPECT_LT(observer.Eye().Distance, start.Distance);
    EXPECT_EQ(ShownValues(), main);
    EXPECT_EQ(picture.Picture(), Expected(observer, 0, *FigurePreset(0), viewPerspective));

    // Far beyond every limit, the distance stops at the range's ends.
    QWheelEvent far({100, 100}, picture.mapToGlobal(QPointF(100, 100)), {}, {0, -120 * 400},
                    Qt::NoButton, {}, Qt::NoScrollPhase, false);
    // This is 400 notches in a single event, so the limit has to hold for one large step as well
    // as for many small ones.
    QApplication::sendEvent(&picture, &far);
    EXPECT_EQ(observer.Eye().Distance, ObserverDistanceRange.Max);
    // Placing the eye directly goes through the same limits: a negative distance ends at the
    // range's minimum.
    observer.PlaceEye({0, 0, -50});
    EXPECT_EQ(observer.Eye().Distance, ObserverDistanceRange.Min);

    // The double-click has to restore the angles too, since PlaceEye has just set both to 0.
    QTest::mouseDClick(&picture, Qt::LeftButton, {}, {100, 100});
    EXPECT_EQ(observer.Eye(), start);
}

TEST_F(ObserverView, ResizedItDrawsAtItsNewSize)
{
    ObserverWindow& observer = Open();
    observer.resize(700, 300);
    // Lets the pending resize events be delivered, so that the picture has been drawn at the new
    // size before it is read.
    QApplication::processEvents();
    const QImage& shown = PictureOf(observer).Picture();
    // The image counts device pixels and the widget logical ones; dividing by the pixel ratio
    // makes the two comparable on scaled displays.
    EXPECT_EQ(shown.deviceIndependentSize().toSize(), PictureOf(observer).size());
    EXPECT_EQ(shown, Expected(observer, 0, *FigurePreset(0), viewPerspective));
}

TEST_F(ObserverView, AFailedMainRedrawLeavesTheFigureAloneWithANoteAndNoBoxOfItsOwn)
{
    ObserverWindow& observer = Open();
    // A screen width of 0 makes the main redraw fail, yet the observer must still draw the scene,
    // with that 0 among its values.
    TypeOver(Spin("SpinEditScreenWidthHeight"), "0");
    ASSERT_EQ(Errors.Messages.size(), 1u); // the main picture's report, and only that
    EXPECT_NE(observer.Note().indexOf("division by zero"), -1) << observer.Note().toStdString();
    EXPECT_EQ(PictureOf(observer).Picture(),
              Expected(observer, 0, {30, 45, 11, 0, 30}, viewPerspective));

    // A redraw that succeeds has to clear the note, or it would go on describing an error that is
    // over.
    TypeOver(Spin("SpinEditScreenWidthHeight"), "10");
    EXPECT_EQ(observer.Note(), "");

    // Azimuth 30, elevation 45 and distance 11 are the cube preset's own values, so the two eyes
    // coincide. This too is told in the note, and the count of messages stays at 1.
    observer.PlaceEye({30, 45, 11}); // on the main eye, looking at the origin
    EXPECT_NE(observer.Note().indexOf("on the main eye"), -1);
    EXPECT_EQ(Errors.Messages.size(), 1u);
}

TEST_F(ObserverView, LabelsInItsMenuTakeTheWordsOffThePictureAndPutThemBack)
{
    ObserverWindow& observer = Open();
    const QList<QAction*> menu = PictureOf(observer).actions();
    // The command is looked up by its text because the position in the menu is not what this test
    // is about.
    const auto labels = std::find_if(menu.begin(), menu.end(), [](QAction* action) {
        return action->text() == "Labels";
    });
    ASSERT_NE(labels, menu.end());
    EXPECT_TRUE((*labels)->isCheckable());
    EXPECT_TRUE((*labels)->isChecked());
    const TSceneValues cube = *FigurePreset(0);
    // A deep copy, because Picture() refers to the widget's image, which changes with the next
    // redraw.
    const QImage labelled = PictureOf(observer).Picture().copy();
    EXPECT_EQ(labelled, Expected(observer, 0, cube, viewPerspective));

    (*labels)->trigger();
    EXPECT_FALSE((*labels)->isChecked());
    EXPECT_EQ(PictureOf(observer).Picture(),
              Expected(observer, 0, cube, viewPerspective, {.Labels = false}));
    // Without this check the test would also pass if the option had no effect on either the window
    // or the expected picture.
    EXPECT_NE(PictureOf(observer).Picture(), labelled);

    (*labels)->trigger();
    EXPECT_EQ(PictureOf(observer).Picture(), labelled);
}

TEST_F(ObserverView, AClosedObserverIsNotRedrawn)
{
    ObserverWindow& observer = Open();
    // The reference is used again below, so closing must hide the window and keep it alive.
    observer.close();
    // Taken after the close, so that anything drawn by the key press that follows would show as a
    // difference.
    const QImage before = PictureOf(observer).Picture().copy();
    QTest::keyClick(&Spin("SpinEditAzimuth"), Qt::Key_Up);
    EXPECT_EQ(PictureOf(observer).Picture(), before);

    // Opening it again has to catch up with the redraw it missed: the azimuth is now 35, not the
    // 30 it was closed with.
    Open();
    EXPECT_EQ(PictureOf(observer).Picture(),
              Expected(observer, 0, {35, 45, 11, 10, 30}, viewPerspective));
}

// The eye close to the cube, so that its view cuts the segment.
TEST_F(ObserverView, ShowTraceMarksTheSegmentAtItsStageUntilNoneIsShown)
{
    ObserverWindow& observer = Open();
    TypeOver(Spin("SpinEditDistance"), "3");
    const TSceneValues values{30, 45, 3, 10, 30};
    const QImage plain = Expected(observer, 0, values, viewPerspective);
    ASSERT_EQ(PictureOf(observer).Picture(), plain);

    // The trace is made at the main picture's size, since the pixels it records belong to that
    // picture and not to the observer's.
    TSilentCanvas silent(Picture().width(), Picture().height());
    const TRedrawTrace traced =
        TraceRedraw(silent, Picture().width(), Picture().height(), FigureAt(0), values,
                    viewPerspective, TSegmentRecorder::EverySegment);
    // A segment with at least one clipping round is wanted, so that there are stages between its
    // first and its last.
    const auto clipped = std::find_if(traced.Segments.begin(), traced.Segments.end(),
                                      [](const TSegmentTrace& t) { return !t.Rounds.empty(); });
    ASSERT_NE(clipped, traced.Segments.end());
    const TSegmentTrace& trace = *clipped;
    // Stages count from 0, so the last is one less than the count. First, one between and last
    // stand for the whole range.
    for (const int stage : {0, 2, TraceStageCount(trace) - 1}) {
        observer.ShowTrace(&trace, stage);
        QImage expected = PictureOf(observer).Picture().copy();
        TImageCanvas canvas(expected);
        TObserverOptions options;
        // The trace goes along with the size of the main picture it was made for, as the
        // observer's own size differs.
        options.Trace = {&trace, stage, PictureSize, PictureSize};
        RenderObserverScene(canvas, expected.width(), expected.height(), 0, values,
                            viewPerspective, observer.Eye(), options);
        EXPECT_EQ(PictureOf(observer).Picture(), expected) << stage;
        // Equality alone would also hold if no stage drew a mark; each one must change the
        // picture.
        EXPECT_NE(expected, plain) << stage;
    }
    // A null trace takes the marks off and must bring back exactly the picture from before the
    // first one.
    observer.ShowTrace(nullptr, 0);
    EXPECT_EQ(PictureOf(observer).Picture(), plain);
}

// The wheel comes closer toward what lies under the pointer, a drag with the right button or with
// Shift pans, and neither turns the observer; the picture is the scene drawn for where it stands.
TEST_F(ObserverView, ItsWheelZoomsTowardThePointerAndARightOrShiftedDragPans)
{
    ObserverWindow& observer = Open();
    PictureWidget& picture = PictureOf(observer);
    const TObserverEye start = observer.Eye();
    const QImage& image = picture.Picture();
    // Events use the widget's logical coordinates, while the zoom and pan functions work in image
    // pixels, so each position is multiplied by this.
    const qreal ratio = image.devicePixelRatio();

    // A delta of 240 is two notches, which is the 2 handed to ZoomedToward below.
    QWheelEvent away({60, 50}, picture.mapToGlobal(QPointF(60, 50)), {}, {0, 240}, Qt::NoButton,
                     {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&picture, &away);
    TOutlineMemo outlines;
    const std::vector<THVector> scene =
        ScenePoints(FigureAt(0), outlines, *FigurePreset(0), viewPerspective);
    const TObserverEye zoomed =
        ZoomedToward(start, image.width(), image.height(), 2, 60 * ratio, 50 * ratio, scene);
    EXPECT_EQ(observer.Eye(), zoomed);
    EXPECT_NE(observer.Eye().Target[0], start.Target[0]); // not toward the middle

    // Two moves in one drag show that each continues from the last position: first 200,200 to
    // 230,180, then 230,180 to 250,150. The expected eye applies Panned twice in that order.
    QTest::mousePress(&picture, Qt::RightButton, {}, {200, 200});
    QTest::mouseMove(&picture, {230, 180});
    QTest::mouseMove(&picture, {250, 150});
    QTest::mouseRelease(&picture, Qt::RightButton, {}, {250, 150});
    const auto at = [&](double x, double y) { return TPicturePoint{x * ratio, y * ratio}; };
    const TObserverEye panned =
        Panned(Panned(zoomed, image.width(), image.height(), at(200, 200), at(230, 180), scene),
               image.width(), image.height(), at(230, 180), at(250, 150), scene);
    // Panning moves just the point looked at; the angles stay at the start's and the distance at
    // what the wheel left.
    EXPECT_EQ(observer.Eye().Azimuth, start.Azimuth);
    EXPECT_EQ(observer.Eye().Elevation, start.Elevation);
    EXPECT_EQ(observer.Eye().Distance, zoomed.Distance);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(observer.Eye().Target[k], panned.Target[k], 1e-9);

    // Without Shift this drag of 20 pixels to the left would turn the azimuth by 10 degrees, so
    // the unchanged azimuth below proves that it panned.
    QTest::mousePress(&picture, Qt::LeftButton, Qt::ShiftModifier, {100, 100});
    QTest::mouseMove(&picture, {80, 120});
    QTest::mouseRelease(&picture, Qt::LeftButton, Qt::ShiftModifier, {80, 120});
    // Built on the previous pan, as the eye is not reset between the two drags.
    const TObserverEye shifted =
        Panned(panned, image.width(), image.height(), at(100, 100), at(80, 120), scene);
    EXPECT_EQ(observer.Eye().Azimuth, start.Azimuth);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(observer.Eye().Target[k], shifted.Target[k], 1e-9);
    EXPECT_EQ(picture.Picture(), Expected(observer, 0, *FigurePreset(0), viewPerspective));

    // + zooms toward the middle: the point looked at stays.
    QTest::mouseClick(&picture, Qt::LeftButton, {}, {10, 10});
    const TObserverEye before = observer.Eye();
    QTest::keyClick(&picture, Qt::Key_Plus);
    EXPECT_LT(observer.Eye().Distance, before.Distance);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(observer.Eye().Target[k], before.Target[k], 1e-9);

    // Home has to undo all of it at once: the zoom, both pans and the key's step.
    Press(observer, Qt::Key_Home);
    EXPECT_EQ(observer.Eye(), start);
}

// A right click that drags nothing opens the picture's menu, which holds the window's commands,
// as its View menu does.
TEST_F(ObserverView, ARightClickOpensTheMenuOfItsCommandsThatItsViewMenuHoldsToo)
{
    ObserverWindow& observer = Open();
    PictureWidget& picture = PictureOf(observer);
    QStringList shown;
    // The menu runs its own event loop inside the release event, so the timer is set before the
    // click and fires while the menu is open. Closing the menu is what lets the release return.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failure here leaves the lambda and not the test; the list then stays empty and the
        // comparison below fails as well.
        ASSERT_NE(menu, nullptr);
        for (const QAction* action : menu->actions())
            shown << action->text();
        menu->close();
    });
    const TObserverEye start = observer.Eye();
    QTest::mousePress(&picture, Qt::RightButton, {}, {120, 100});
    QTest::mouseRelease(&picture, Qt::RightButton, {}, {120, 100});
    // A right press without movement must not count as a pan.
    EXPECT_EQ(observer.Eye(), start);
    const QStringList commands{"Frame the Figure", "Reset Observer", "", "Picture on the Screen",
                               "Labels"};
    EXPECT_EQ(shown, commands);

    auto* bar = observer.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions().front()->text(), "&View");
    QStringList inView;
    QStringList keys;
    // Texts and shortcuts are gathered in one pass, so entry i of one list belongs to entry i of
    // the other.
    for (const QAction* action : bar->actions().front()->menu()->actions()) {
        inView << action->text();
        keys << action->shortcut().toString();
    }
    EXPECT_EQ(inView, commands);
    EXPECT_EQ(keys, (QStringList{"F", "Home", "", "", ""}));
}

// F fits the cube, seen from close by so that its view clips it, into the picture; with a
// clipped edge traced, its ends and each round's new end stand at least 20 pixels apart.
TEST_F(ObserverView, FFramesTheFigureSoThatATracedEdgesMarksStandApart)
{
    ObserverWindow& observer = Open();
    TypeOver(Spin("SpinEditDistance"), "3");
    const TSceneValues values{30, 45, 3, 10, 30};
    const QImage& image = PictureOf(observer).Picture();

    Press(observer, Qt::Key_F);
    TOutlineMemo outlines;
    const TObserverEye start = ObserverStart(FigureAt(0), outlines, values, viewPerspective);
    // Framing is expected to set out from the start eye, which is where the window stood when F
    // was pressed.
    EXPECT_EQ(observer.Eye(), FigureFramed(FigureAt(0), outlines, start, image.width(), image.height()));
    EXPECT_LT(observer.Eye().Distance, start.Distance / 4);

    TSilentCanvas silent(Picture().width(), Picture().height());
    const TRedrawTrace traced =
        TraceRedraw(silent, Picture().width(), Picture().height(), FigureAt(0), values,
                    viewPerspective, TSegmentRecorder::EverySegment);
    // Counts the segments that were really checked, so that a trace without clipped ones cannot
    // pass unnoticed.
    int clipped = 0;
    for (const TSegmentTrace& trace : traced.Segments) {
        if (trace.Rounds.empty())
            continue;
        ++clipped;
        observer.ShowTrace(&trace, TraceStageCount(trace) - 1);
        // Going Home first makes each framing begin at the same eye, rather than at the one framed
        // for the previous segment.
        Press(observer, Qt::Key_Home);
        Press(observer, Qt::Key_F);
        std::vector<THVector> marks{trace.WorldFrom, trace.WorldTo};
        // A round's point is in eye coordinates, but the observer draws world points. Its share
        // along the eye segment is therefore applied between the world ends: a point a quarter of
        // the way along one lies a quarter of the way along the other.
        for (const TClipRound& round : trace.Rounds)
            marks.push_back(Between(trace.WorldFrom, trace.WorldTo,
                                    ShareAlong(round.Point, trace.EyeFrom, trace.EyeTo, 0)));
        TColor pen = 0;
        // This pen serves to work out where a point lands in the observer's picture; its size is
        // the observer image's, although the canvas behind it is the silent one of the main
        // picture's size.
        TObserverPen landing(silent, ObserverViewOf(FigureAt(0), observer.Eye(), image.width(),
                                                    image.height()), pen);
        std::vector<TObserverPen::TLanding> at;
        for (const THVector& mark : marks) {
            const auto landed = landing.Landing(mark);
            // A mark that has no landing, or one outside the picture, already means that the
            // framing failed.
            ASSERT_TRUE(landed && landed->InView) << trace.Segment;
            at.push_back(*landed);
        }
        // With j below i each pair is compared once: three marks give the pairs 1-0, 2-0 and 2-1.
        // The distance is in image pixels.
        for (std::size_t i = 0; i < at.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_GE(std::hypot(double(at[i].X - at[j].X), double(at[i].Row - at[j].Row)), 20.0)
                    << "segment " << trace.Segment << ", marks " << j << " and " << i;
    }
    EXPECT_GE(clipped, 4);
}

TEST_F(ObserverView, KeysAndMouseListsTheObserversWaysAndKeys)
{
    QApplication::setActiveWindow(Form.get());
    QTest::keyClick(Form.get(), Qt::Key_F1);
    auto* help = Form->findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    QStringList shown;
    // The labels' texts are compared whole, so a changed wording in the help window fails here
    // even if the key still works.
    for (const QLabel* label : help->findChildren<QLabel*>())
        shown << label->text();
    for (const char* way : {"Drag in the Observer View", "Wheel in the Observer View",
                            "Right-drag, or Shift and drag, in the Observer View",
                            "F in the Observer View", "Home or double-click in the Observer View"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(way))) << way;
}

TEST_F(ObserverView, PTogglesTheParallelProjectionInTheMainPictureTheObserverAndThePipeline)
{
    ObserverWindow& observer = Open();
    QApplication::setActiveWindow(Form.get());
    // The pipeline window is opened before the projection changes, so that its labels have to
    // follow the change while they are shown.
    QTest::keyClick(Form.get(), Qt::Key_F2);
    auto* parallel = Form->findChild<QAction*>("ParallelProjection");
    ASSERT_NE(parallel, nullptr);
    EXPECT_FALSE(parallel->isChecked());

    PressOnPicture(Qt::Key_P);
    EXPECT_TRUE(parallel->isChecked());
    const TSceneValues cube = *FigurePreset(0);
    // Images compare equal only in the same format, hence RGB32. A new QImage is uninitialised, so
    // the match also requires the scene to paint every pixel.
    QImage expected(Picture().size(), QImage::Format_RGB32);
    expected.setDevicePixelRatio(Picture().devicePixelRatio());
    TImageCanvas canvas(expected);
    RenderScene(canvas, expected.width(), expected.height(), 0, cube, viewParallel);
    EXPECT_EQ(Picture(), expected);
    EXPECT_EQ(PictureOf(observer).Picture(), Expected(observer, 0, cube, viewParallel));

    auto* pipeline = Form->findChild<PipelineWindow*>();
    EXPECT_EQ(pipeline->findChild<QLabel*>("FieldOfViewValue")->text(), "none (parallel)");
    EXPECT_TRUE(pipeline->findChild<QLabel*>("ProjectionValue")->text().startsWith("parallel"));

    PressOnPicture(Qt::Key_P);
    EXPECT_FALSE(parallel->isChecked());
    // Back in perspective the angle is twice the arctangent of half the screen's width over its
    // distance: for the preset's 10 and 30 that is 2 * atan(5 / 30), or 18.9246 degrees.
    EXPECT_EQ(pipeline->findChild<QLabel*>("FieldOfViewValue")->text(),
              QString::fromUtf8("18.9246\u00b0"));
    EXPECT_EQ(PictureOf(observer).Picture(), Expected(observer, 0, cube, viewPerspective));

    // P typed into the list of figures is a letter of a name, not the command.
    Figures().setFocus();
    // The focus has just moved to the list, and the projection is perspective at this point, so a
    // P taken as the command would check the action.
    QTest::keyClick(&Figures(), Qt::Key_P);
    EXPECT_FALSE(parallel->isChecked());
}

} // namespace
} // namespace vexilo
