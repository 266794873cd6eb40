/*
 * Checks that a chosen segment stays chosen while the drawing changes under it: by a segment typed
 * in, another figure, an animation step or a failed redraw. It also checks that the mark is on the
 * screen only. The expected traces and pictures are made without the window, by the engine's
 * functions, and compared with the texts and pixels shown. Picture() is the picture without the
 * mark, while a grab of Image() includes it.
 */
#include "LineTraceTesting.h"

#include "ImageCanvas.h"
#include "ObserverWindow.h"
#include "OwnSegment.h"
#include "PictureFile.h"
#include "SegmentMark.h"

#include <QClipboard>
#include <QDoubleSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vexilo {
namespace {

using namespace window_testing;

// Gives the picture that an export writes, decoded from the PNG data in memory. The conversion is
// needed because images of different formats never compare equal, even when they look the same.
QImage ExportedPicture(int figureIndex, const Values5& values)
{
    const TPicture picture = MakePicture(TPictureKind::Png, 394, figureIndex, FromArray(values));
    return QImage::fromData(picture.Data).convertToFormat(QImage::Format_RGB32);
}

// Turns milliseconds into the units that the test's counter advances by, 3,579 to the millisecond:
// Ms(1000) is 3,579,000.
constexpr std::int64_t Ms(std::int64_t milliseconds)
{
    return milliseconds * 3'579;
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
    // The first three fields take the start and the others the end, with k % 3 as the coordinate:
    // k = 4 types To.Elements[1], 4.9, into OwnBY. Selecting everything first makes the typed
    // number replace the old one.
    for (int k = 0; k < 6; ++k) {
        QDoubleSpinBox* typed = field(names[k]);
        typed->selectAll();
        QTest::keyClicks(typed, QString::number((k < 3 ? own.From : own.To).Elements[k % 3]));
    }
    // Cleared after the typing, so that the count covers the Return key alone.
    Renders.clear();
    QTest::keyClick(field("OwnBZ"), Qt::Key_Return); // the field's text is read first
    EXPECT_EQ(Renders.size(), 1u);

    const TSceneValues values{30, 45, 11, 10, 30};
    const TFigure with = WithOwnSegment(FigureAt(0), own);
    TSilentCanvas silent(394, 394);
    // The cube has 12 segments, so the added one is number 13. The trace is asked for that number
    // only, so it holds a single entry, found at the front and not at index 12.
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
    // Makes sure that the typed segment changes the picture; if it did not, the comparison above
    // would prove little.
    EXPECT_NE(Picture(), ExportedPicture(0, {30, 45, 11, 10, 30}));
    // The copy supplies the size and format, and drawing into it leaves the window's own picture
    // as it is.
    QImage seen = observer->findChild<PictureWidget*>("ObserverPicture")->Picture().copy();
    {
        TImageCanvas canvas(seen);
        TOutlineMemo outlines;
        TObserverOptions options;
        // The observer's picture itself contains the marks of the chosen segment, unlike
        // Picture(), so the expected one has to be drawn with the trace.
        options.Trace = {&trace, 0, 394, 394};
        RenderObserverScene(canvas, seen.width(), seen.height(), &with, outlines, values,
                            viewPerspective, observer->Eye(), options);
    }
    EXPECT_EQ(observer->findChild<PictureWidget*>("ObserverPicture")->Picture(), seen);
    // Save writes the segment as the picture shows it, without the mark.
    QTemporaryDir folder;
    // Takes the place of the file dialog, so that Save runs without waiting for a user.
    ChooseSaveFile = [&folder](QWidget*, const QString&) {
        return TSaveChoice{folder.filePath("own.png"), PngPictureFilter};
    };
    Form->SavePictureAsExecute(nullptr);
    EXPECT_EQ(QImage(folder.filePath("own.png")).convertToFormat(QImage::Format_RGB32), drawn);

    // Another figure draws it too, as its own last segment; ] stays there, [ leaves it.
    ChooseFigure("Sphere");
    // TraceOf counts the figure's own segments only, so the typed one comes at this count plus
    // one. Both %1 places in the text below are filled by the one argument.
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
    // With the typed segment gone the cube ends at 12 again, and [ from no choice goes there.
    EXPECT_EQ(Shown("TraceSegmentValue"), "Segment 12 of 12, Cube");
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(LineThroughPipeline, AFigureChangeKeepsTheSegmentWhereTheNewFigureHasItElseSaysItIsOutOfRange)
{
    Press(Qt::Key_BracketLeft); // the cube's last, 12
    ChooseFigure("Sphere");
    const TRedrawTrace sphere = TraceOf(1, {30, 45, 11, 10, 30});
    // Segment 12 must exist in the sphere, and there must be numbers above it for the out-of-range
    // part below.
    ASSERT_GT(sphere.SegmentCount, 12);
    EXPECT_EQ(Shown("TraceSegmentValue"),
              QStringLiteral("Segment 12 of %1, Sphere").arg(sphere.SegmentCount));
    // Row 2 holds the points in the pyramid's frame and column 2 the segment's end. Index 11 is
    // segment 12.
    EXPECT_EQ(Cell(2, 2).trimmed(),
              QString::fromStdString(TracePointText(sphere.Segments[11].EyeTo, 4)));
    EXPECT_EQ(Image().MarkedLine(), LineOf(sphere.Segments[11]));

    // A click on the last line that the sphere draws, far beyond the cube's count.
    const auto last = std::find_if(sphere.Segments.rbegin(), sphere.Segments.rend(),
                                   [](const TSegmentTrace& segment) { return segment.Drawn(); });
    ASSERT_NE(last, sphere.Segments.rend());
    Click(Middle(*last->Line));
    const QString chosen = Shown("TraceSegmentValue");
    // The number is read from the text, since the click may choose an earlier segment that passes
    // through the same point. In "Segment 57 of 80, Sphere" the second word is 57.
    const int k = chosen.section(' ', 1, 1).toInt();
    ASSERT_GT(k, 12) << chosen.toStdString();
    ChooseFigure("Cube");
    EXPECT_EQ(Shown("TraceSegmentValue"),
              QStringLiteral("Segment %1 is out of range: Cube has 12 segments.").arg(k));
    EXPECT_FALSE(Table().isVisible());
    EXPECT_FALSE(Section().findChild<QLabel*>("TraceOutcomeValue")->isVisible());
    EXPECT_FALSE(Button("NextStage").isEnabled());
    EXPECT_FALSE(Image().MarkedLine().has_value());
    // The number out of range is still kept as the choice, and [ moves from it to the cube's last
    // segment, not to k - 1.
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
    // One second at speed 10 takes the azimuth from 30 to 31, as the values after the tick
    // confirm.
    Counter.Advance(Ms(1000));
    Tick();
    ASSERT_EQ(ShownValues(), (Values5{31, 45, 11, 10, 30}));
    const TSegmentTrace stepped = TraceOf(0, {31, 45, 11, 10, 30}).Segments[2];
    EXPECT_EQ(Shown("TraceSegmentValue"), "Segment 3 of 12, Cube");
    // Row 2 belongs to the current stage, so its cells may carry the arrow, which is no part of
    // the number text.
    EXPECT_EQ(Cell(2, 1).trimmed().remove(QStringLiteral("\u25b6 ")),
              QString::fromStdString(TracePointText(stepped.EyeFrom, 4)));
    // The step must change the digits shown, or a table left over from before it would pass as
    // well.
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
    // A screen of size 0 makes the redraw fail, and the section shows the reported message in
    // place of the trace.
    TypeOver(Spin("SpinEditScreenWidthHeight"), "0");
    ASSERT_EQ(Errors.Messages.size(), 1U);
    EXPECT_EQ(Shown("TraceSegmentValue"),
              QStringLiteral("Segment 1: the redraw failed: ") + QString::fromStdString(Errors.Messages[0]));
    EXPECT_FALSE(Table().isVisible());
    EXPECT_FALSE(Image().MarkedLine().has_value());

    // The choice outlasts the failure: a valid size brings segment 1 back without a new key or
    // click.
    TypeOver(Spin("SpinEditScreenWidthHeight"), "10");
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
    // Without a visible mark here, the comparisons below would hold even if Copy and Save did
    // include it.
    EXPECT_GT(marked, 20) << "the mark should be on the screen";

    const QImage exported = ExportedPicture(0, {30, 45, 11, 10, 30});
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
    // Five presses from no choice lead to segment 5, at index 4.
    const TSegmentTrace traced = TraceOf(0, {30, 45, 11, 10, 30}).Segments[4];
    ASSERT_TRUE(traced.Line);
    QImage expected = ExportedPicture(0, {30, 45, 11, 10, 30});
    {
        TImageCanvas canvas(expected);
        DrawSegmentMark(canvas, *traced.Line, 1);
    }
    // The whole grab is compared, so the mark must match in place and colour and nothing else may
    // differ.
    EXPECT_EQ(Image().grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
}

} // namespace
} // namespace vexilo
