/*
 * Drives the main window's form with synthetic keys, clicks and wheel turns, and checks the F4
 * view by its picture. The expected picture comes from calling the scene's renderer directly with
 * the same values, projection and options, then comparing images for equality. The renderer is
 * handed the view's own camera, so a wrong camera would pass the picture check; the tests
 * therefore compare camera values separately. Changes made in the main window must reach the view
 * while it is open, whereas turning the view's camera must leave the main window's five values
 * alone.
 */
#include "DividedWindow.h"

#include "ImageCanvas.h"
#include "RedrawTrace.h"
#include "SilentCanvas.h"
#include "TraceStage.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <algorithm>

namespace vexilo {
namespace {

using namespace window_testing;

class DividedView : public WindowTest {
protected:
    DividedView() { ShowActive(); }

    DividedWindow& Open() { return OpenedBy<DividedWindow>(Qt::Key_F4); }

    static PictureWidget& PictureOf(DividedWindow& divided)
    {
        // Found by object name and dereferenced at once, so the window must keep a child of this
        // name and type.
        return *divided.findChild<PictureWidget*>("DividedPicture");
    }

    static QSlider& SliderOf(DividedWindow& divided)
    {
        return *divided.findChild<QSlider*>("DivisionSlider");
    }

    // What the view's picture must hold: the scene drawn afresh at its size.
    static QImage Expected(DividedWindow& divided, int figureIndex, const TSceneValues& values,
                           TViewProjection projection, const TDividedOptions& options = {})
    {
        // The copy takes over the picture's size, format and pixel ratio, so the comparison can't
        // fail on those, and drawing into it leaves the view's own picture untouched.
        QImage image = PictureOf(divided).Picture().copy();
        TImageCanvas canvas(image);
        RenderDividedScene(canvas, image.width(), image.height(), figureIndex, values, projection,
                           divided.Camera(), options);
        return image;
    }
};

TEST_F(DividedView, F4OpensItAndItFollowsEveryRedrawWhileItIsOpen)
{
    DividedWindow& divided = Open();
    EXPECT_TRUE(divided.isVisible());
    EXPECT_EQ(divided.windowTitle(), "After the Division");
    EXPECT_EQ(divided.Camera(), DividedCameraStart());
    EXPECT_EQ(divided.Share(), 1.0);
    const TSceneValues cube = *FigurePreset(0);
    EXPECT_EQ(PictureOf(divided).Picture(), Expected(divided, 0, cube, viewPerspective));

    // One step down takes the cube's preset distance from 11 to 10.
    QTest::keyClick(&Spin("SpinEditDistance"), Qt::Key_Down);
    const TSceneValues nearer{30, 45, 10, 10, 30};
    EXPECT_EQ(PictureOf(divided).Picture(), Expected(divided, 0, nearer, viewPerspective));

    divided.resize(700, 500);
    QApplication::processEvents();
    // The picture's size is divided by its pixel ratio before the comparison, as a widget's size
    // is in device-independent pixels.
    EXPECT_EQ(PictureOf(divided).Picture().deviceIndependentSize().toSize(),
              PictureOf(divided).size());
    EXPECT_EQ(PictureOf(divided).Picture(), Expected(divided, 0, nearer, viewPerspective));

    // The window is still used after closing, so closing must not delete it; its picture must then
    // stay as it was through a main redraw.
    divided.close();
    const QImage closed = PictureOf(divided).Picture().copy();
    QTest::keyClick(&Spin("SpinEditAzimuth"), Qt::Key_Up);
    EXPECT_EQ(PictureOf(divided).Picture(), closed);
}

TEST_F(DividedView, ItsCameraTurnsByDraggingAndTheKeysZoomsByTheWheelAndHomePutsItBack)
{
    DividedWindow& divided = Open();
    const TObserverEye start = divided.Camera();
    const Values5 main = ShownValues();
    PictureWidget& picture = PictureOf(divided);

    QTest::mousePress(&picture, Qt::LeftButton, {}, {100, 100});
    QTest::mouseMove(&picture, {140, 80});
    QTest::mouseRelease(&picture, Qt::LeftButton, {}, {140, 80});
    // The drag goes 40 pixels right and 20 up, at half a degree a pixel: azimuth +20, wrapped at
    // 360, and elevation +10.
    EXPECT_EQ(divided.Camera().Azimuth, (start.Azimuth + 20) % 360);
    EXPECT_EQ(divided.Camera().Elevation, start.Elevation + 10);

    // Press and release at one point must not turn the camera: the Left key after it gives +19,
    // one degree back from +20.
    QTest::mouseClick(&picture, Qt::LeftButton, {}, {100, 100}); // gives it the keyboard
    QTest::keyClick(&picture, Qt::Key_Left);
    EXPECT_EQ(divided.Camera().Azimuth, (start.Azimuth + 19) % 360);

    // An angle delta of 120 is one notch of a common wheel, positive when turned away from the
    // user.
    QWheelEvent away({100, 100}, picture.mapToGlobal(QPointF(100, 100)), {}, {0, 120},
                     Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&picture, &away);
    EXPECT_LT(divided.Camera().Distance, start.Distance);
    EXPECT_EQ(ShownValues(), main);
    EXPECT_EQ(picture.Picture(), Expected(divided, 0, *FigurePreset(0), viewPerspective));

    divided.PlaceCamera({0, 0, 99999});
    EXPECT_EQ(divided.Camera().Distance, ObserverDistanceRange.Max);

    QApplication::setActiveWindow(&divided);
    QTest::keyClick(&picture, Qt::Key_Home);
    EXPECT_EQ(divided.Camera(), start);
    EXPECT_EQ(ShownValues(), main) << "Home in this window resets its camera alone";
    EXPECT_EQ(picture.Picture(), Expected(divided, 0, *FigurePreset(0), viewPerspective));

    // Moves the camera off its start first, or the double click's reset would not show.
    divided.PlaceCamera({10, 10, 10});
    QTest::mouseDClick(&picture, Qt::LeftButton, {}, {100, 100});
    EXPECT_EQ(divided.Camera(), start);
}

TEST_F(DividedView, TheSliderCarriesTheSceneFromThePyramidsFrameAndPlaySweepsItToTheBox)
{
    DividedWindow& divided = Open();
    QSlider& slider = SliderOf(divided);
    const TSceneValues cube = *FigurePreset(0);
    slider.setValue(slider.minimum());
    EXPECT_EQ(divided.Share(), 0.0);
    EXPECT_EQ(PictureOf(divided).Picture(),
              Expected(divided, 0, cube, viewPerspective, {.Share = 0}));
    // The middle is exactly half only if the slider's ends add up to an even number.
    slider.setValue((slider.minimum() + slider.maximum()) / 2);
    EXPECT_EQ(PictureOf(divided).Picture(),
              Expected(divided, 0, cube, viewPerspective, {.Share = 0.5}));

    auto* play = divided.findChild<QPushButton*>("DivisionPlay");
    play->click();
    EXPECT_TRUE(divided.Sweeping());
    EXPECT_EQ(play->text(), "Pause");
    QTRY_VERIFY_WITH_TIMEOUT(!divided.Sweeping(), 5000);
    EXPECT_EQ(divided.Share(), 1.0);
    EXPECT_EQ(play->text(), "Play");
    EXPECT_FALSE(play->isChecked());

    // From the box a sweep starts again at the pyramid's frame; a second click stops it.
    play->click();
    // Below 0.1 rather than exactly 0, which leaves room for a sweep that has already moved a
    // little.
    EXPECT_LT(divided.Share(), 0.1);
    play->click();
    EXPECT_FALSE(divided.Sweeping());
    const double stopped = divided.Share();
    // Runs the event loop meanwhile, so a sweep still going would move the share.
    QTest::qWait(100);
    EXPECT_EQ(divided.Share(), stopped);
}

TEST_F(DividedView, TheChosenSegmentIsMarkedAtItsStageAndParallelIsFollowed)
{
    DividedWindow& divided = Open();
    TypeOver(Spin("SpinEditDistance"), "3");
    const TSceneValues values{30, 45, 3, 10, 30};
    const QImage plain = Expected(divided, 0, values, viewPerspective);
    // The unmarked picture has to match first, so that the later difference from it can only come
    // from the marks.
    ASSERT_EQ(PictureOf(divided).Picture(), plain);

    Form->SegmentStep(nullptr, 1); // the first segment, at its first stage
    const auto traceOf = [this](TViewProjection projection, const TSceneValues& v) {
        // Traced at the size of the main window's picture, not the view's, and the same width and
        // height go into the options beside the trace.
        TSilentCanvas silent(Picture().width(), Picture().height());
        return TraceRedraw(silent, Picture().width(), Picture().height(), FigureAt(0), v,
                           projection, 1)
            .Segments.at(0);
    };
    // Kept in a named variable because the options hold only a pointer to it, which must outlive
    // the drawing.
    const TSegmentTrace perspective = traceOf(viewPerspective, values);
    EXPECT_EQ(PictureOf(divided).Picture(),
              Expected(divided, 0, values, viewPerspective,
                       {.Trace = {&perspective, 0, Picture().width(), Picture().height()}}));
    EXPECT_NE(PictureOf(divided).Picture(), plain);

    Form->StageStep(nullptr, 1);
    EXPECT_EQ(PictureOf(divided).Picture(),
              Expected(divided, 0, values, viewPerspective,
                       {.Trace = {&perspective, 1, Picture().width(), Picture().height()}}));

    // The stage stays as the projection changes.
    Form->findChild<QAction*>("ParallelProjection")->trigger();
    // The other projection needs a trace of its own, while the stage index remains 1.
    const TSegmentTrace parallel = traceOf(viewParallel, values);
    EXPECT_EQ(PictureOf(divided).Picture(),
              Expected(divided, 0, values, viewParallel,
                       {.Trace = {&parallel, 1, Picture().width(), Picture().height()}}));
}

} // namespace
} // namespace vexilo
