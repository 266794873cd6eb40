#include "HelpWindow.h"
#include "LineTraceSection.h"
#include "ImageCanvas.h"
#include "ObserverWindow.h"
#include "PictureFile.h"
#include "PictureWindow.h"
#include "PictureWindowTesting.h"
#include "PipelineWindow.h"
#include "RedrawTrace.h"
#include "SilentCanvas.h"
#include "TraceStage.h"
#include "WindowTestSupport.h"

#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace vexilo {
namespace {

using namespace window_testing;

// Run with QT_SCALE_FACTOR=2: a screen of two device pixels to each pixel of the layout.
class HighResolutionScreen : public WindowTest {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a run without the scale factor
    // ends with this message and not with a row of size mismatches.
    void SetUp() override { ASSERT_EQ(Form->devicePixelRatioF(), 2.0) << "QT_SCALE_FACTOR=2 is not set"; }

    // Encodes the picture as a PNG in memory and decodes it again, so no file is needed. The
    // conversion to RGB32 matters because QImage's comparison treats images of different formats
    // as unequal, even when their pixels agree.
    static QImage Exported(int size, int figureIndex, const Values5& values)
    {
        const TPicture picture = MakePicture(TPictureKind::Png, size, figureIndex, FromArray(values));
        return QImage::fromData(picture.Data).convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(HighResolutionScreen, ThePictureHasTheScreensPixelsItsLinesOneDevicePixelWideAndTheSameView)
{
    // The picture covers 394 layout pixels a side, and 394 x 2 = 788 device pixels. The
    // device-independent size divides the ratio out again.
    EXPECT_EQ(Picture().size(), QSize(788, 788));
    EXPECT_EQ(Picture().devicePixelRatio(), 2.0);
    EXPECT_EQ(Picture().deviceIndependentSize(), QSizeF(394, 394));
    // The export draws its lines one pixel wide at any size, with the same view.
    EXPECT_EQ(Picture(), Exported(788, 0, {30, 45, 11, 10, 30}));
    // Enlarging the 394-pixel export gives the right size but lines two pixels wide, so this tells
    // a picture drawn at 788 from one that was merely scaled up.
    EXPECT_NE(Picture(), Exported(394, 0, {30, 45, 11, 10, 30}).scaled(788, 788));

    Figures().setEditText("Football Field");
    Form->ComboBoxFigureChange(&Figures());
    EXPECT_EQ(Picture(), Exported(788, 4, {90, 30, 225, 5, 2}));
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(HighResolutionScreen, CopyAndSaveStillGiveThePictureOfTheLayoutsSize)
{
    // A value away from the cube's preset of 30 shows that the copy and the saved file follow the
    // current eye and not the picture drawn at the start.
    Spin("SpinEditAzimuth").SetValue(75);
    Form->CopyPictureExecute(nullptr);
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(copied, Exported(394, 0, {75, 45, 11, 10, 30}));

    QTemporaryDir folder;
    // This hook answers in place of a file dialog. It refers to the local folder, so it may be
    // called only while this test body runs.
    ChooseSaveFile = [&folder](QWidget*, const QString&) {
        return TSaveChoice{folder.filePath("saved.png"), PngPictureFilter};
    };
    Form->SavePictureAsExecute(nullptr);
    EXPECT_EQ(QImage(folder.filePath("saved.png")).convertToFormat(QImage::Format_RGB32),
              Exported(394, 0, {75, 45, 11, 10, 30}));
    EXPECT_TRUE(Errors.Messages.empty());
}

// A point typed in and a traced segment's end count the pixels of one picture, the one on the
// screen: typed in, the segment's world start lands on the pixel the trace gives it.
TEST_F(HighResolutionScreen, TheViewingPipelineCountsAPointAndATraceOnThePictureOnTheScreen)
{
    Form->SegmentStep(nullptr, 1);
    auto* pipeline = Form->findChild<PipelineWindow*>();
    ASSERT_NE(pipeline, nullptr);
    TSilentCanvas canvas(788, 788);
    const TRedrawTrace traced =
        TraceRedraw(canvas, 788, 788, FigureAt(0), {30, 45, 11, 10, 30}, viewPerspective, 1);
    ASSERT_EQ(traced.Segments.size(), 1u);
    const TSegmentTrace& trace = traced.Segments.front();
    const TTraceNumbers numbers = TraceNumbersOf(trace, traced.Scene);
    ASSERT_TRUE(numbers.Screen.has_value());
    const char* fields[3] = {"PointX", "PointY", "PointZ"};
    for (int axis = 0; axis < 3; ++axis)
        pipeline->findChild<QDoubleSpinBox*>(fields[axis])->setValue(trace.WorldFrom.Elements[axis]);

    const auto* pixel = pipeline->findChild<QLabel*>("PixelValue");
    ASSERT_NE(pixel, nullptr);
    const TTraceScreenEnd& start = (*numbers.Screen)[0];
    EXPECT_EQ(pixel->text().toStdString(), "column " + std::to_string(start.Column) + ", row " +
                                               std::to_string(start.Row) +
                                               " of the 788 \u00d7 788 picture");
    EXPECT_TRUE(pipeline->findChild<QLabel*>("TraceOutcomeValue")->text().contains("788 \u00d7 788"));
}

TEST_F(HighResolutionScreen, ThePictureWindowDrawsItsPictureInTheScreensPixels)
{
    Form->PictureWindowExecute(nullptr);
    auto* window = Form->findChild<PictureWindow*>();
    ASSERT_NE(window, nullptr);
    window->resize(300, 200);
    // The new size takes effect through events, so the wait below handles them until the picture
    // has followed: 300 x 200 layout pixels become 600 x 400 device pixels.
    const QImage& shown = window->Picture().Picture();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == QSize(600, 400); }));
    EXPECT_EQ(shown.devicePixelRatio(), 2.0);
    // The ratio is reset on a copy, leaving the window's own picture as it is. Changing the ratio
    // alters no pixel, only how large the image counts in layout units.
    QImage drawn = shown.copy();
    drawn.setDevicePixelRatio(1);
    EXPECT_EQ(drawn, ExpectedLargePicture({600, 400}, 0, {30, 45, 11, 10, 30}));
}

// Its picture is drawn in the screen's pixels, so a click is read in them too, in its square.
TEST_F(HighResolutionScreen, AClickInThePictureWindowChoosesTheSegmentUnderItInItsOwnPixels)
{
    const int doubleClick = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(40); // a click is told sooner
    const auto restore = qScopeGuard(
        [doubleClick] { QGuiApplication::styleHints()->setMouseDoubleClickInterval(doubleClick); });
    Form->PictureWindowExecute(nullptr);
    auto* window = Form->findChild<PictureWindow*>();
    ASSERT_NE(window, nullptr);
    window->resize(300, 200);
    PictureWidget& picture = window->Picture();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture.Picture().size() == QSize(600, 400); }));
    TSilentCanvas canvas(400, 400);
    const TRedrawTrace traced = TraceRedraw(canvas, 400, 400, FigureAt(0), {30, 45, 11, 10, 30},
                                            viewPerspective, 7);
    const TDrawnLine& line = *traced.Segments.front().Line;
    QSignalSpy clicked(&picture, &PictureWidget::Clicked);
    // The square's 400 device pixels begin 100 from the left: 50 of the layout's.
    QTest::mouseClick(&picture, Qt::LeftButton, {},
                      {50 + (line.X0 + line.X1) / 4 + 1, (line.Y0 + line.Y1) / 4});
    ASSERT_TRUE(clicked.wait(2000));
    const auto* main = Form->findChild<PictureWidget*>("Image");
    TSilentCanvas mainCanvas(788, 788);
    const TRedrawTrace onMain = TraceRedraw(mainCanvas, 788, 788, FigureAt(0), {30, 45, 11, 10, 30},
                                            viewPerspective, 7);
    const TDrawnLine& mainLine = *onMain.Segments.front().Line;
    EXPECT_EQ(main->MarkedLine(), QLine(mainLine.X0, mainLine.Y0, mainLine.X1, mainLine.Y1));
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(HighResolutionScreen, AClickChoosesTheSegmentUnderItAndItsTraceCountsTheScreensPixels)
{
    // The silent canvas has the size of the shown picture, so the ends of the traced lines are
    // pixels of that picture and can be compared with the marked line below.
    TSilentCanvas canvas(788, 788);
    const TRedrawTrace all = TraceRedraw(canvas, 788, 788, FigureAt(0), {30, 45, 11, 10, 30},
                                         viewPerspective, TSegmentRecorder::EverySegment);
    ASSERT_EQ(all.SegmentCount, 12);
    // The ends' sum over two is the middle of the line in image pixels, and over two again its
    // middle in layout pixels, hence the division by 4. With ends at 400 and 600 the click falls
    // at 1000 / 4 + 3 = 253, which is 506 in the image, six beside the middle at 500.
    const TDrawnLine& line = *all.Segments[4].Line;
    // The layout's pixels are two of the image's: three beside the line are six of the image's,
    // within the limit of four of the layout's.
    Form->ImageClick(nullptr, QPoint((line.X0 + line.X1) / 4 + 3, (line.Y0 + line.Y1) / 4));
    const auto* section = Form->findChild<LineTraceSection*>();
    ASSERT_NE(section, nullptr);
    // Segments are indexed from 0 but shown from 1, so index 4 reads as segment 5.
    EXPECT_EQ(section->findChild<QLabel*>("TraceSegmentValue")->text(), "Segment 5 of 12, Cube");
    EXPECT_TRUE(section->findChild<QLabel*>("TraceOutcomeValue")->text().contains("788 \u00d7 788"));
    EXPECT_EQ(Form->findChild<PictureWidget*>("Image")->MarkedLine(),
              QLine(line.X0, line.Y0, line.X1, line.Y1));
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(HighResolutionScreen, AWindowTooLargeForTheScreenOpensAtItsTopLeft)
{
    // The test needs a screen narrower than the layout's 760 pixels. On a larger one the window
    // would have room, and its corner would say nothing about this case.
    const QRect room = Form->screen()->availableGeometry();
    ASSERT_LT(room.width(), 760) << "the offscreen screen is large enough for the window";
    EXPECT_EQ(Form->frameGeometry().topLeft(), room.topLeft());
}

// The main picture has the screen's pixels, and so has a trace of it: the Observer View reads the
// pixel ends as pixels of that picture, twice as many each way as the layout's.
// At a scale of 2 the offscreen screen is 400 layout pixels high, shorter than the list of keys.
TEST_F(HighResolutionScreen, KeysAndMouseOpensWithinAScreenShorterThanItsListAndScrollsToItsEnd)
{
    ShowActive(); // framed, as the new window will be
    Form->KeysAndMouseExecute(nullptr);
    auto* help = Form->findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    const QRect room = help->screen()->availableGeometry();
    ASSERT_GT(help->sizeHint().height(), room.height()) << "the screen is tall enough for the list";
    EXPECT_TRUE(room.contains(help->frameGeometry())) << help->frameGeometry().height();
    auto* rows = help->findChild<QScrollArea*>();
    ASSERT_NE(rows, nullptr);
    EXPECT_TRUE(rows->verticalScrollBar()->isVisible());
    // Scrolled to the end both ways, the last row's text is in sight whole.
    for (QScrollBar* bar : {rows->verticalScrollBar(), rows->horizontalScrollBar()})
        bar->setValue(bar->maximum());
    const QLabel* last = help->findChildren<QLabel*>().last();
    const QPoint end = last->mapTo(rows->viewport(), QPoint(last->width(), last->height()));
    EXPECT_LE(end.x(), rows->viewport()->width());
    EXPECT_LE(end.y(), rows->viewport()->height());
}

// The offscreen screen, 400 layout pixels each way, is smaller than the Viewing Pipeline.
TEST_F(HighResolutionScreen, TheViewingPipelineOpensWithinAScreenTooSmallForItAndScrollsThere)
{
    ShowActive();
    Form->SegmentStep(nullptr, 1);
    auto* pipeline = Form->findChild<PipelineWindow*>();
    ASSERT_NE(pipeline, nullptr);
    QApplication::processEvents();
    const QRect room = pipeline->screen()->availableGeometry();
    ASSERT_GT(pipeline->sizeHint().height(), room.height()) << "the screen is tall enough";
    EXPECT_TRUE(room.contains(pipeline->frameGeometry())) << pipeline->frameGeometry().height();
    // The window's own scroll bars, not those of the trace's table within it.
    const auto* rows = pipeline->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(rows, nullptr);
    EXPECT_TRUE(rows->verticalScrollBar()->isVisible());
    const QSize opened = pipeline->size();
    for (int k = 2; k <= 12; ++k) {
        Form->SegmentStep(nullptr, 1);
        QApplication::processEvents();
        EXPECT_EQ(pipeline->size(), opened) << k;
    }
}

// The main picture has the screen's pixels, and so has a trace of it: the Observer View reads the
// pixel ends as pixels of that picture, twice as many each way as the layout's.
TEST_F(HighResolutionScreen, TheObserverViewPlacesATracesPixelEndsInThePicturesOwnPixels)
{
    Form->ObserverViewExecute(nullptr);
    auto* observer = Form->findChild<ObserverWindow*>();
    ASSERT_NE(observer, nullptr);
    const TSceneValues cube = *FigurePreset(0);
    TSilentCanvas silent(Picture().width(), Picture().height());
    // The last argument picks a single segment, where the click test asks for all of them, so
    // exactly one trace comes back.
    const TRedrawTrace traced = TraceRedraw(silent, Picture().width(), Picture().height(),
                                            FigureAt(0), cube, viewPerspective, 1);
    ASSERT_EQ(traced.Segments.size(), 1u);
    const TSegmentTrace& trace = traced.Segments.front();
    // Stages count from 0, so the last one is the count less one.
    const int pixels = TraceStageCount(trace) - 1;
    observer->ShowTrace(&trace, pixels);

    const QImage& shown = observer->findChild<PictureWidget*>("ObserverPicture")->Picture();
    // Repeats the observer's drawing with the same eye, trace and stage, leaving the side of the
    // traced picture as the one thing that varies. Drawing on a copy of the shown image gives the
    // canvas the same size and format.
    const auto drawn = [&](int pictureSide) {
        QImage image = shown.copy();
        TImageCanvas canvas(image);
        TObserverOptions options;
        options.Trace = {&trace, pixels, pictureSide, pictureSide};
        RenderObserverScene(canvas, image.width(), image.height(), 0, cube, viewPerspective,
                            observer->Eye(), options);
        return image;
    };
    // The two checks belong together: the match at 788 proves something only because 394 gives a
    // different image.
    EXPECT_EQ(shown, drawn(788));
    EXPECT_NE(shown, drawn(394));
}

} // namespace
} // namespace vexilo
