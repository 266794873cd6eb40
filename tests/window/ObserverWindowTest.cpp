/*
 * Drives the observer window through the main form and compares its picture, pixel for pixel, with
 * a scene rendered afresh. The fixture shows the form, opens the observer with F3 and rebuilds the
 * expected image from the observer's current eye, a figure index, the scene values and a
 * projection. The tests then change an input, such as a spin edit, a drag, the menu or a traced
 * segment, and compare again. The observer is a child of the form and survives being closed, so a
 * reference from the first opening serves the whole test.
 */
#include "ImageCanvas.h"
#include "ObserverWindow.h"
#include "PipelineWindow.h"
#include "RedrawTrace.h"
#include "SilentCanvas.h"
#include "TraceStage.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QLabel>

#include <algorithm>

#include <gtest/gtest.h>

#include <algorithm>

namespace vexilo {
namespace {

using namespace window_testing;

class ObserverView : public WindowTest {
protected:
    ObserverView() { ShowActive(); }

    ObserverWindow& Open()
    {
        // The form is activated before the key is sent, because a window's shortcuts work only
        // while it is active.
        QApplication::setActiveWindow(Form.get());
        QTest::keyClick(Form.get(), Qt::Key_F3);
        auto* observer = Form->findChild<ObserverWindow*>();
        EXPECT_NE(observer, nullptr);
        return *observer;
    }

    static PictureWidget& PictureOf(ObserverWindow& observer)
    {
        return *observer.findChild<PictureWidget*>("ObserverPicture");
    }

    // What the observer's picture must hold: the scene drawn afresh at its size.
    static QImage Expected(ObserverWindow& observer, int figureIndex, const TSceneValues& values,
                           TViewProjection projection, const TObserverOptions& options = {})
    {
        // The deep copy brings the shown picture's size and format and keeps the drawing below out
        // of the widget's own image. The eye is read from the observer at the time of the call, so
        // a match proves the drawing but not where the eye stands; tests that care about the eye
        // check it separately.
        QImage image = PictureOf(observer).Picture().copy();
        TImageCanvas canvas(image);
        RenderObserverScene(canvas, image.width(), image.height(), figureIndex, values, projection,
                            observer.Eye(), options);
        return image;
    }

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

    QTest::keyClick(&Spin("SpinEditAzimuth"), Qt::Key_Up);
    EXPECT_EQ(PictureOf(observer).Picture(),
              Expected(observer, 0, {35, 45, 11, 10, 30}, viewPerspective));

    // A drag on the main picture, as the animation, redraws through the same road.
    auto* image = Form->findChild<PictureWidget*>("Image");
    // The pointer goes 40 pixels up at half a degree a pixel, so the elevation rises by 20, from
    // 45 to 65. The azimuth stays at 35.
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
    const Values5 main = ShownValues();
    PictureWidget& picture = PictureOf(observer);

    // 40 pixels right and 20 up turn the eye by 20 and 10 degrees. The expected azimuth is taken
    // modulo 360 because a start of 340 or more would pass the full turn.
    QTest::mousePress(&picture, Qt::LeftButton, {}, {100, 100});
    QTest::mouseMove(&picture, {140, 80});
    QTest::mouseRelease(&picture, Qt::LeftButton, {}, {140, 80});
    EXPECT_EQ(observer.Eye().Azimuth, (start.Azimuth + 20) % 360);
    EXPECT_EQ(observer.Eye().Elevation, start.Elevation + 10);

    // An angle delta of 120 is one notch of an ordinary wheel, and a positive one brings the eye
    // nearer.
    QWheelEvent away({100, 100}, picture.mapToGlobal(QPointF(100, 100)), {}, {0, 120},
                     Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&picture, &away);
    EXPECT_LT(observer.Eye().Distance, start.Distance);
    EXPECT_EQ(ShownValues(), main);
    EXPECT_EQ(picture.Picture(), Expected(observer, 0, *FigurePreset(0), viewPerspective));

    // Far beyond every limit, the distance stops at the range's ends.
    QWheelEvent far({100, 100}, picture.mapToGlobal(QPointF(100, 100)), {}, {0, -120 * 400},
                    Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&picture, &far);
    EXPECT_EQ(observer.Eye().Distance, ObserverDistanceRange.Max);
    observer.PlaceEye({0, 0, -50});
    EXPECT_EQ(observer.Eye().Distance, ObserverDistanceRange.Min);

    // The double-click has to undo the drag, the wheel and PlaceEye together, so the whole eye is
    // compared with the one saved at the start.
    QTest::mouseDClick(&picture, Qt::LeftButton, {}, {100, 100});
    EXPECT_EQ(observer.Eye(), start);
}

TEST_F(ObserverView, ResizedItDrawsAtItsNewSize)
{
    ObserverWindow& observer = Open();
    observer.resize(700, 300);
    // The resize reaches the picture through events, so they are let run before it is read. The
    // image's size counts device pixels and the widget's device-independent ones, hence the
    // conversion before the comparison.
    QApplication::processEvents();
    const QImage& shown = PictureOf(observer).Picture();
    EXPECT_EQ(shown.deviceIndependentSize().toSize(), PictureOf(observer).size());
    EXPECT_EQ(shown, Expected(observer, 0, *FigurePreset(0), viewPerspective));
}

TEST_F(ObserverView, AFailedMainRedrawLeavesTheFigureAloneWithANoteAndNoBoxOfItsOwn)
{
    ObserverWindow& observer = Open();
    // A screen size of 0 makes the main redraw divide by zero. The observer still draws the
    // figure, with that 0 among the values, and gives the reason in its note instead of adding a
    // second message to Errors.
    TypeOver(Spin("SpinEditScreenWidthHeight"), "0");
    ASSERT_EQ(Errors.Messages.size(), 1u); // the main picture's report, and only that
    EXPECT_NE(observer.Note().indexOf("division by zero"), -1) << observer.Note().toStdString();
    EXPECT_EQ(PictureOf(observer).Picture(),
              Expected(observer, 0, {30, 45, 11, 0, 30}, viewPerspective));

    // The text goes from 1 to 10 as it is typed and passes through no second zero, so the count of
    // messages can stay at one until the end.
    TypeOver(Spin("SpinEditScreenWidthHeight"), "10");
    EXPECT_EQ(observer.Note(), "");

    observer.PlaceEye({30, 45, 11}); // on the main eye, looking at the origin
    EXPECT_NE(observer.Note().indexOf("on the main eye"), -1);
    EXPECT_EQ(Errors.Messages.size(), 1u);
}

TEST_F(ObserverView, LabelsInItsMenuTakeTheWordsOffThePictureAndPutThemBack)
{
    ObserverWindow& observer = Open();
    const QList<QAction*> menu = PictureOf(observer).actions();
    const auto labels = std::find_if(menu.begin(), menu.end(), [](QAction* action) {
        return action->text() == "Labels";
    });
    ASSERT_NE(labels, menu.end());
    EXPECT_TRUE((*labels)->isCheckable());
    EXPECT_TRUE((*labels)->isChecked());
    const TSceneValues cube = *FigurePreset(0);
    // Kept as a copy, since both triggers below redraw the picture. Comparing with it shows first
    // that the words had drawn something and then that they come back unchanged.
    const QImage labelled = PictureOf(observer).Picture().copy();
    EXPECT_EQ(labelled, Expected(observer, 0, cube, viewPerspective));

    (*labels)->trigger();
    EXPECT_FALSE((*labels)->isChecked());
    EXPECT_EQ(PictureOf(observer).Picture(),
              Expected(observer, 0, cube, viewPerspective, {.Labels = false}));
    EXPECT_NE(PictureOf(observer).Picture(), labelled);

    (*labels)->trigger();
    EXPECT_EQ(PictureOf(observer).Picture(), labelled);
}

TEST_F(ObserverView, AClosedObserverIsNotRedrawn)
{
    ObserverWindow& observer = Open();
    observer.close();
    // Closing leaves the last picture readable. The azimuth then moves to 35 without the observer
    // drawing it, and reopening has to show that value at once, with no further redraw of the main
    // picture.
    const QImage before = PictureOf(observer).Picture().copy();
    QTest::keyClick(&Spin("SpinEditAzimuth"), Qt::Key_Up);
    EXPECT_EQ(PictureOf(observer).Picture(), before);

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

    // The same scene is run again at the main picture's size with every segment recorded, to get a
    // trace to show. The result is a local that outlives the loop, because ShowTrace and the
    // options receive the address of a segment inside it.
    TSilentCanvas silent(Picture().width(), Picture().height());
    const TRedrawTrace traced =
        TraceRedraw(silent, Picture().width(), Picture().height(), FigureAt(0), values,
                    viewPerspective, TSegmentRecorder::EverySegment);
    const auto clipped = std::find_if(traced.Segments.begin(), traced.Segments.end(),
                                      [](const TSegmentTrace& t) { return !t.Rounds.empty(); });
    ASSERT_NE(clipped, traced.Segments.end());
    const TSegmentTrace& trace = *clipped;
    for (const int stage : {0, 2, TraceStageCount(trace) - 1}) {
        observer.ShowTrace(&trace, stage);
        QImage expected = PictureOf(observer).Picture().copy();
        TImageCanvas canvas(expected);
        TObserverOptions options;
        options.Trace = {&trace, stage, PictureSize, PictureSize};
        RenderObserverScene(canvas, expected.width(), expected.height(), 0, values,
                            viewPerspective, observer.Eye(), options);
        EXPECT_EQ(PictureOf(observer).Picture(), expected) << stage;
        // Both images come from the same renderer and would also agree if it ignored the trace.
        // Differing from the plain picture rules that out.
        EXPECT_NE(expected, plain) << stage;
    }
    observer.ShowTrace(nullptr, 0);
    EXPECT_EQ(PictureOf(observer).Picture(), plain);
}

TEST_F(ObserverView, PTogglesTheParallelProjectionInTheMainPictureTheObserverAndThePipeline)
{
    ObserverWindow& observer = Open();
    QApplication::setActiveWindow(Form.get());
    QTest::keyClick(Form.get(), Qt::Key_F2);
    auto* parallel = Form->findChild<QAction*>("ParallelProjection");
    ASSERT_NE(parallel, nullptr);
    EXPECT_FALSE(parallel->isChecked());

    PressOnPicture(Qt::Key_P);
    EXPECT_TRUE(parallel->isChecked());
    const TSceneValues cube = *FigurePreset(0);
    // Comparing two QImages takes in their formats as well as their pixels, so the expected image
    // needs the main picture's format.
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
    EXPECT_EQ(pipeline->findChild<QLabel*>("FieldOfViewValue")->text(),
              QString::fromUtf8("18.9246\u00b0"));
    EXPECT_EQ(PictureOf(observer).Picture(), Expected(observer, 0, cube, viewPerspective));

    // P typed into the list of figures is a letter of a name, not the command.
    Figures().setFocus();
    QTest::keyClick(&Figures(), Qt::Key_P);
    EXPECT_FALSE(parallel->isChecked());
}

} // namespace
} // namespace vexilo
