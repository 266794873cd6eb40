/*
 * Checks the numbers of the Viewing Pipeline window against matrices, eye positions and pixels
 * worked out here. A test opens the window, usually with F2, changes the view through the main
 * form or the point through the window's own fields, and reads the labels by object name. While
 * the window is closed its labels keep their last numbers, and opening it brings them up to date.
 * The last three tests cover text size, opening size and repainting, and two of them replace the
 * form, which then has to be shown and activated anew.
 */
#include "GraphicsMathLibrary.h"
#include "PipelineWindow.h"
#include "WindowTestSupport.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace vexilo {
namespace {

using namespace window_testing;

class ViewingPipeline : public WindowTest {
protected:
    ViewingPipeline() { ShowActive(); }

    PipelineWindow& Open()
    {
        // The main form is activated first because F2 belongs to it, and a window shortcut in Qt
        // works only while its window is active.
        QApplication::setActiveWindow(Form.get());
        QTest::keyClick(Form.get(), Qt::Key_F2);
        EXPECT_NE(Form->findChild<PipelineWindow*>(), nullptr);
        return *Form->findChild<PipelineWindow*>();
    }

    // The window must have been opened once before. It may be closed by now, as its labels can
    // still be found and read. A missing label is reported and read as empty, so the remaining
    // checks still run.
    QString Shown(const QString& name)
    {
        const auto* label = Form->findChild<PipelineWindow*>()->findChild<QLabel*>(name);
        EXPECT_NE(label, nullptr) << name.toStdString();
        return label != nullptr ? label->text() : QString();
    }

    QDoubleSpinBox& Field(const char* name)
    {
        return *Form->findChild<PipelineWindow*>()->findChild<QDoubleSpinBox*>(QString::fromLatin1(name));
    }

    // Every entry shown with four decimals and equal to the matrix to within their rounding.
    void ExpectMatrixShown(const THMatrix& expected, const char* what)
    {
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) {
                // The object names carry row and column from 0, so Matrix12 is the second row's
                // third entry.
                const QString text = Shown(QStringLiteral("Matrix%1%2").arg(row).arg(column));
                bool isNumber = false;
                const double value = text.toDouble(&isNumber);
                // A blanked entry is a dash and not a number. The ASSERT leaves this helper only,
                // and the calling test goes on.
                ASSERT_TRUE(isNumber) << what << ": " << text.toStdString();
                // Counts the characters after the point: "-0.6124" has 7 with the point at index
                // 2, and 7 - 2 - 1 is 4.
                EXPECT_EQ(text.size() - text.indexOf('.') - 1, 4) << what << ": " << text.toStdString();
                // Rounding to four decimals moves a value by half of 0.0001 at most; the tiny
                // extra allows for floating-point error at exactly half.
                EXPECT_NEAR(value, expected.Elements[row][column], 0.5e-4 + 1e-12)
                    << what << " at " << row << ", " << column;
            }
    }

    // The three numbers of "(x, y, z)".
    static std::array<double, 3> Triple(const QString& text)
    {
        // Works on a copy, since remove changes the string in place. With fewer than three parts
        // the missing numbers stay 0.
        const QStringList parts = QString(text).remove('(').remove(')').split(", ");
        EXPECT_EQ(parts.size(), 3) << text.toStdString();
        std::array<double, 3> values{};
        for (int i = 0; i < 3 && i < parts.size(); ++i)
            values[static_cast<std::size_t>(i)] = parts[i].toDouble();
        return values;
    }
};

// Takes the angles in degrees, as the spin edits show them. The screen size is passed twice, as
// width and height, because the form has one edit for both.
THMatrix Viewing(int azimuth, int elevation, int distance, int screen, int toCamera)
{
    return ViewingMatrix(coordSpherical, DegToRad(azimuth), DegToRad(elevation), distance, screen,
                         screen, toCamera);
}

TEST_F(ViewingPipeline, F2OpensItWithTheMatrixOfTheCurrentRedrawAndItFollowsTheNextOnes)
{
    PipelineWindow& pipeline = Open();
    EXPECT_TRUE(pipeline.isVisible());
    EXPECT_EQ(pipeline.windowTitle(), "Viewing Pipeline");
    ExpectMatrixShown(Viewing(30, 45, 11, 10, 30), "at start");

    QTest::keyClick(&Spin("SpinEditAzimuth"), Qt::Key_Up);
    // One press of the up key steps the azimuth by 5 degrees.
    ExpectMatrixShown(Viewing(35, 45, 11, 10, 30), "after the azimuth's up key");

    auto* image = Form->findChild<PictureWidget*>("Image");
    QTest::mousePress(image, Qt::LeftButton, {}, {100, 100});
    QTest::mouseMove(image, {100, 60});
    QTest::mouseRelease(image, Qt::LeftButton, {}, {100, 60});
    // The drag goes 40 pixels up at half a degree per pixel, so the elevation rises from 45 to 65;
    // with no sideways movement the azimuth stays at 35.
    ExpectMatrixShown(Viewing(35, 65, 11, 10, 30), "after a drag up");
    EXPECT_EQ(Shown("RedrawValue").toStdString(),
              "Cube: azimuth 35\u00b0, elevation 65\u00b0, distance 11;\nscreen 10 \u00d7 10 at 30");
}

TEST_F(ViewingPipeline, ShowsTheEyeTheFieldOfViewAndTheOriginCarriedThroughThePipeline)
{
    Open();
    // The eye of azimuth 30, elevation 45 and distance 11, worked out by hand.
    const std::array<double, 3> eye = Triple(Shown("EyePositionValue"));
    // At 45 degrees sine and cosine are equal, so c serves as both. The eye is at 11 (cos 45 sin
    // 30, -cos 45 cos 30, sin 45), about (3.8891, -6.7361, 7.7782).
    const double c = std::cos(std::numbers::pi / 4);
    EXPECT_NEAR(eye[0], 11 * c * 0.5, 0.5e-4);
    EXPECT_NEAR(eye[1], -11 * c * std::sqrt(3.0) / 2, 0.5e-4);
    EXPECT_NEAR(eye[2], 11 * c, 0.5e-4);
    // Half the screen is 5 and the camera is 30 from it, which gives the 1/6.
    EXPECT_EQ(Shown("FieldOfViewValue"), QString::fromUtf8("18.9246\u00b0")); // 2 atan(1/6)

    // The point followed at first is the origin, which lies straight ahead of the eye at the
    // distance of 11.
    EXPECT_EQ(Shown("EyeCoordinatesValue"), "(0.0000, 0.0000, 11.0000)");
    EXPECT_EQ(Shown("InsideValue"), "yes");
    // The middle of the pixels 0 to 393 is 196.5, between two pixels; the column comes out as 196
    // and the row, counted from the top, as 197.
    EXPECT_EQ(Shown("PixelValue"),
              QString::fromUtf8("column 196, row 197 of the 394 \u00d7 394 picture"));
}

TEST_F(ViewingPipeline, ATypedPointIsFollowedToTheEyeAndItsPixel)
{
    // Screen 10 and camera distance 30 remain from the presets, so the factor 6 below is 30 / (10
    // / 2).
    Spin("SpinEditAzimuth").SetValue(0);
    Spin("SpinEditElevation").SetValue(0);
    Spin("SpinEditDistance").SetValue(10);
    Open();
    // From the front, a world point (x, y, z) reaches the eye at (6x, 6z, y + 10).
    QDoubleSpinBox& x = Field("PointX");
    x.selectAll();
    // The selected text is replaced by typing, and the window must follow without Enter or a
    // change of focus.
    QTest::keyClicks(&x, "1");
    EXPECT_EQ(Shown("EyeCoordinatesValue"), "(6.0000, 0.0000, 10.0000)");
    EXPECT_EQ(Shown("InsideValue"), "yes");
    // 6 / 10 is 0.6 of the half width, so the column is 196.5 + 0.6 * 196.5 = 314.4, shown as 314.
    EXPECT_EQ(Shown("PixelValue"),
              QString::fromUtf8("column 314, row 197 of the 394 \u00d7 394 picture"));

    Field("PointZ").setValue(2);
    EXPECT_EQ(Shown("EyeCoordinatesValue"), "(6.0000, 12.0000, 10.0000)");
    // 12 / 10 is 1.2, beyond the top edge at 1. The row is 196.5 - 1.2 * 196.5 = -39.3, shown as
    // -39 although it is off the picture.
    EXPECT_EQ(Shown("InsideValue"), "no: outside above");
    EXPECT_EQ(Shown("PixelValue"),
              QString::fromUtf8("column 314, row -39 of the 394 \u00d7 394 picture (off the picture)"));

    Field("PointY").setValue(-20);
    // The depth is now -20 + 10 = -10. Nothing at a negative depth can be projected, so no pixel
    // is given.
    EXPECT_EQ(Shown("InsideValue"), "no: behind the eye");
    EXPECT_EQ(Shown("PixelValue"), "none: behind the eye");

    QTest::keyClick(&Spin("SpinEditDistance"), Qt::Key_Up); // the point stays, the eye moves
    // The eye stepped back from 10 to 11, so the depth is -20 + 11 = -9 while the other two
    // coordinates keep their values.
    EXPECT_EQ(Shown("EyeCoordinatesValue"), "(6.0000, 12.0000, -9.0000)");
}

TEST_F(ViewingPipeline, ForTheFootballFieldItShowsTheViewTimesTheFieldsTranslation)
{
    Figures().setEditText("Football Field");
    Form->ComboBoxFigureChange(&Figures());
    Open();
    const THMatrix T = TranslationMatrix(MakeVector3D(-80, -180, 0));
    // The translation is the left factor and acts before the view. Choosing the figure also loaded
    // its presets, which are the values passed here.
    ExpectMatrixShown(MultiplyMatrices(T, Viewing(90, 30, 225, 5, 2)), "the football field");

    const std::array<double, 3> eye = Triple(Shown("EyePositionValue"));
    // The translation moves the field by (-80, -180, 0), so in the field's own coordinates the eye
    // is displaced by (80, 180, 0). At azimuth 90 its y part is otherwise zero, which leaves about
    // (274.8557, 180, 112.5).
    EXPECT_NEAR(eye[0], 80 + 225 * std::cos(std::numbers::pi / 6), 0.5e-4);
    EXPECT_NEAR(eye[1], 180, 0.5e-4);
    EXPECT_NEAR(eye[2], 225 * 0.5, 0.5e-4);
}

TEST_F(ViewingPipeline, AFailedRedrawBlanksTheNumbersAndSaysWhyUntilOneSucceeds)
{
    Open();
    TypeOver(Spin("SpinEditScreenWidthHeight"), "0");
    ASSERT_EQ(Errors.Messages.size(), 1U);
    EXPECT_EQ(Shown("StatusValue"), "The redraw failed: Floating point division by zero");
    EXPECT_EQ(Shown("Matrix00"), QString::fromUtf8("\u2014"));
    EXPECT_EQ(Shown("PixelValue"), QString::fromUtf8("\u2014"));

    // 5 and not the earlier 10, so the matrix below can only come from the new redraw and not from
    // numbers kept from before the failure.
    TypeOver(Spin("SpinEditScreenWidthHeight"), "5");
    EXPECT_TRUE(Shown("StatusValue").isEmpty());
    ExpectMatrixShown(Viewing(30, 45, 11, 5, 30), "mended");
}

TEST_F(ViewingPipeline, EscapeClosesItWhenItHasTheKeyboardAndNotWhenTheMainWindowHas)
{
    PipelineWindow& pipeline = Open();
    QApplication::setActiveWindow(&pipeline);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pipeline));
    // Sent to a field inside the window, because the field with the keyboard gets the key first
    // and Escape must still close the window from there.
    QTest::keyClick(&Field("PointY"), Qt::Key_Escape);
    EXPECT_FALSE(pipeline.isVisible());

    Open();
    QApplication::setActiveWindow(Form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(pipeline.isVisible());
}

TEST_F(ViewingPipeline, ClosedItIsLeftAloneByTheRedrawsAndShowsTheCurrentOneWhenOpenedAgain)
{
    PipelineWindow& pipeline = Open();
    pipeline.close();
    EXPECT_FALSE(pipeline.isVisible());
    QTest::keyClick(&Spin("SpinEditAzimuth"), Qt::Key_Up);
    // The azimuth is already 35 on the main form, but the closed window must still hold the
    // numbers of 30.
    ExpectMatrixShown(Viewing(30, 45, 11, 10, 30), "while closed");

    // The same window object is shown again, not a second one.
    EXPECT_EQ(&Open(), &pipeline);
    EXPECT_TRUE(pipeline.isVisible());
    ExpectMatrixShown(Viewing(35, 45, 11, 10, 30), "opened again");
}

// For a room that reads it on a projector: every word and number of the window grows and shrinks
// alike, the window with them, and the size is remembered for the next time it opens.
TEST_F(ViewingPipeline, CtrlPlusAndCtrlMinusMakeItsTextLargerAndSmallerAndTheSizeIsRemembered)
{
    std::vector<int> remembered;
    TWindowServices services = Services();
    services.RecallPipelineTextSize = [] { return 100; };
    services.RememberPipelineTextSize = [&remembered](int percent) { remembered.push_back(percent); };
    // The fixture's form was built without these services, so a new one replaces it. It has not
    // been shown yet, hence the second ShowActive.
    Form = std::make_unique<TFormVexilo>(nullptr, services);
    ShowActive();
    Form->SegmentStep(nullptr, 1); // the trace's table, its fixed-pitch numbers and its buttons
    PipelineWindow& pipeline = Open();
    QApplication::setActiveWindow(&pipeline);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pipeline));
    QApplication::processEvents();
    // One sample of each kind of text. The pointers are kept over all size changes, so the window
    // must change its fonts without rebuilding these widgets.
    const std::vector<const QWidget*> parts{
        pipeline.findChild<QGroupBox*>(),         pipeline.findChild<QLabel*>("RedrawValue"),
        pipeline.findChild<QLabel*>("Matrix00"),  pipeline.findChild<QDoubleSpinBox*>("PointX"),
        pipeline.findChild<QLabel*>("TraceCell_0_0"), pipeline.findChild<QLabel*>("TraceCell_1_2"),
        pipeline.findChild<QPushButton*>("NextSegment")};
    const auto sizes = [&] {
        std::vector<double> points;
        for (const QWidget* part : parts)
            points.push_back(part->font().pointSizeF());
        return points;
    };
    const std::vector<double> normal = sizes();
    const QSize opened = pipeline.size();
    const QRect room = pipeline.screen()->availableGeometry();

    QTest::keyClick(&pipeline, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(pipeline.TextSize(), 110);
    for (std::size_t k = 0; k < parts.size(); ++k)
        EXPECT_DOUBLE_EQ(sizes()[k], normal[k] * 1.1) << parts[k]->objectName().toStdString();
    // The size hint is compared, as the window itself may be held back by the screen.
    EXPECT_GT(pipeline.sizeHint().width(), opened.width());
    EXPECT_TRUE(room.contains(pipeline.frameGeometry()));
    QTest::keyClick(&pipeline, Qt::Key_Equal, Qt::ControlModifier); // the + key without Shift
    EXPECT_EQ(pipeline.TextSize(), 125);
    // Five of the ten presses take it through 150, 175, 200, 250 and 300; the other five change
    // nothing.
    for (int k = 0; k < 10; ++k)
        QTest::keyClick(&pipeline, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(pipeline.TextSize(), 300); // and no larger
    EXPECT_TRUE(room.contains(pipeline.frameGeometry())) << "cut to the screen";

    QTest::keyClick(&pipeline, Qt::Key_0, Qt::ControlModifier);
    // Compared exactly, so the way back to 100 must not leave rounding errors from the steps
    // before.
    EXPECT_EQ(sizes(), normal);
    EXPECT_EQ(pipeline.size(), opened) << "back to the room it had";
    QTest::keyClick(&pipeline, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(&pipeline, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(&pipeline, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(pipeline.TextSize(), 80); // and no smaller
    // One entry per change: presses at either limit are not remembered again, and the third
    // Ctrl+Minus adds nothing after 80.
    EXPECT_EQ(remembered, (std::vector<int>{110, 125, 150, 175, 200, 250, 300, 100, 90, 80}));

    services.RecallPipelineTextSize = [] { return 200; };
    Form = std::make_unique<TFormVexilo>(nullptr, services);
    Form->ViewingPipelineExecute(nullptr);
    auto* reopened = Form->findChild<PipelineWindow*>();
    EXPECT_EQ(reopened->TextSize(), 200);
    // Index 2 is Matrix00 in the list of parts, and 200 percent is twice its normal size.
    EXPECT_DOUBLE_EQ(reopened->findChild<QLabel*>("Matrix00")->font().pointSizeF(), normal[2] * 2);
    EXPECT_TRUE(Errors.Messages.empty());
}

// Made and given its text size before it is first laid out, it still opens at the size of that
// text: whole, where the screen has room for it.
TEST_F(ViewingPipeline, ItOpensWholeAtTheSizeOfItsRememberedText)
{
    TWindowServices services = Services();
    services.RecallPipelineTextSize = [] { return 80; };
    Form = std::make_unique<TFormVexilo>(nullptr, services);
    ShowActive();
    // The step opens the window by itself, without F2, with the trace already in it.
    Form->SegmentStep(nullptr, 1);
    auto* pipeline = Form->findChild<PipelineWindow*>();
    ASSERT_NE(pipeline, nullptr);
    QApplication::processEvents();
    const QRect room = pipeline->screen()->availableGeometry();
    // A condition of the test and not of the window: on a smaller screen it could not open whole,
    // and the message says so.
    ASSERT_TRUE(room.contains(QRect(room.topLeft(), pipeline->sizeHint())))
        << "the screen has no room for it: " << pipeline->sizeHint().width() << " x "
        << pipeline->sizeHint().height();
    EXPECT_EQ(pipeline->size(), pipeline->sizeHint());
    for (const QScrollBar* bar : pipeline->findChildren<QScrollBar*>())
        EXPECT_FALSE(bar->isVisible());
}

// Each frame of an animation shows new numbers: the window repaints those alone, not the boxes
// and the window beneath them, and lays nothing out again.
TEST_F(ViewingPipeline, AnAnimationStepRepaintsTheNumbersThatChangedAndLaysOutNothing)
{
    struct Row {
        const char* Name;
        bool FollowingASegment;
    };
    // Nothing clears the segment between the rows, so the row without one has to come first.
    for (const Row row : {Row{"the readout", false}, Row{"following a segment", true}}) {
        PipelineWindow& pipeline = Open();
        if (row.FollowingASegment)
            Form->SegmentStep(nullptr, 1);
        Spin("AzSpeed").SetValue(10);
        Counter.Advance(1000 * TicksPerMs);
        Tick(); // a first step, and the window's opening, settle what it shows
        QTest::qWait(20);

        // Counting starts after the first step has been painted, so only the second step's events
        // are seen.
        WindowEvents events(pipeline);
        Counter.Advance(1000 * TicksPerMs);
        Tick();
        // Paints and layout requests are queued, so they have to be delivered before they are
        // counted.
        QApplication::processEvents();
        EXPECT_TRUE(Shown("RedrawValue").startsWith(
            QString::fromUtf8("Cube: azimuth 32\u00b0, elevation 45\u00b0")))
            << row.Name;
        EXPECT_EQ(events.LayoutRequests, 0) << row.Name;
        EXPECT_EQ(events.Paints["RedrawValue"], 1) << row.Name;
        EXPECT_EQ(events.Paints["Matrix00"], 1) << row.Name;
        // The field of view depends on the screen size and its distance from the camera, not on
        // the azimuth, so its text stays the same and needs no paint.
        EXPECT_EQ(events.Paints["FieldOfViewValue"], 0) << row.Name; // the same as before
        EXPECT_EQ(events.Paints["QGroupBox"], 0) << row.Name;
        EXPECT_EQ(events.Paints["LineTraceSection"], 0) << row.Name;
        EXPECT_EQ(events.Paints["TraceTable"], 0) << row.Name;
        EXPECT_EQ(events.Paints["PipelineWindow"], 0) << row.Name;
        // The start's eye coordinates, for the segment followed.
        EXPECT_EQ(events.Paints["TraceCell_1_1"], row.FollowingASegment ? 1 : 0) << row.Name;
        // Both rows share one form and expect azimuth 32 after two steps from 30, so the start is
        // restored and the animation stopped.
        Spin("AzSpeed").SetValue(0);
        Spin("SpinEditAzimuth").SetValue(30);
    }
    EXPECT_TRUE(Errors.Messages.empty());
}

} // namespace
} // namespace vexilo
