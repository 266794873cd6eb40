/*
 * Checks the main window as it is built: its start values, pictures, layout, captions, fonts,
 * links and keyboard order. Each test gets a fresh window that is not shown until it calls
 * ShowActive, which the tests on focus and on the picture in the shown window do first. Most tests
 * hold a table of expected rows and find each widget by its object name, so renaming a widget
 * breaks them. Pictures are compared pixel by pixel with what the export draws for the same figure
 * and values.
 */
#include "PictureChecks.h"
#include "SceneValueRanges.h"
#include "WindowTestSupport.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <utility>
#include <vector>

namespace vexilo {
namespace {

using namespace window_testing;

using FormVexilo = WindowTest;

TEST_F(FormVexilo, StartsWithTheCubeItsPresetsBothSpeedsAtZeroAndOnePictureBeforeItShows)
{
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Figures().ItemIndex(), 0);
    EXPECT_EQ(Figures().currentText(), "Cube");
    EXPECT_EQ(ShownValues(), CubePresets);
    EXPECT_EQ(Spin("AzSpeed").Value(), 0);
    EXPECT_EQ(Spin("Elspeed").Value(), 0);
    // The picture is there although RenderCount() is still 0 below, so that count leaves out the
    // draw made during construction.
    EXPECT_FALSE(AllWhite(Picture())); // drawn while the window was built
    ShowActive();
    EXPECT_EQ(RenderCount(), 0);       // and showing it draws nothing more
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(FormVexilo, TheFirstPictureIsTheCubeAsTheExportDrawsIt)
{
    EXPECT_EQ(Picture().size(), QSize(394, 394));
    const QImage exported = ExportedPicture(0, CubePresets);
    // Compares the image the window holds, without showing the window; the next test compares what
    // the widget paints.
    EXPECT_EQ(PixelsDiffering(Picture(), exported), 0);
    EXPECT_FALSE(AllWhite(Picture()));
}

TEST_F(FormVexilo, ThePictureInTheShownWindowIsTheExportedPictureForTheSameValues)
{
    ShowActive();
    struct Row {
        const char* Name;
        int Figure;
        Values5 Values;
    };
    const Row rows[] = {
        {"the cube at start", 0, CubePresets},
        {"the sphere in the cube, turned", 2, {65, -20, 9, 12, 25}},
        {"the football field", 4, {90, 30, 225, 5, 2}},
    };
    auto* image = Form->findChild<PictureWidget*>("Image");
    for (const Row& row : rows) {
        // The cube is already chosen, so its row changes no figure and tests the window as it
        // started.
        if (row.Figure != Figures().ItemIndex()) {
            // The figure comes before the values, because choosing a figure puts its presets into
            // the spin edits and would overwrite values set earlier.
            Figures().setEditText(QString::fromStdString(FigureAt(row.Figure)->Name));
            Form->ComboBoxFigureChange(&Figures());
        }
        // The names must stand in the order of Values5, since the loop pairs them by index.
        const char* names[] = {"SpinEditAzimuth", "SpinEditElevation", "SpinEditDistance",
                               "SpinEditScreenWidthHeight", "SpinEditScreenToCamera"};
        for (int i = 0; i < 5; ++i)
            Spin(names[i]).SetValue(row.Values[static_cast<std::size_t>(i)]);
        ASSERT_EQ(ShownValues(), row.Values) << row.Name;
        // grab() paints the widget as the screen would show it. The export is compared in RGB32,
        // so the shot is brought to that format first. The keyboard is at the azimuth here, so no
        // focus frame lies over the picture.
        const QImage shot = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(PixelsDiffering(shot, ExportedPicture(row.Figure, row.Values)), 0) << row.Name;
    }
}

TEST_F(FormVexilo, IsAFixedWindowCalledVexiloWithOnlyMinimizeAndCloseCentredOnTheScreen)
{
    // The layout's area of 760 x 680 lies whole below the menu bar, which adds its own height.
    const auto* bar = Form->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    const int barHeight = bar->height();
    EXPECT_GT(barHeight, 0);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 760, barHeight));
    // The layout's area is a child widget inside the form, under the name FormVexilo. Its top is
    // the bar's height, so a bar of 22 pixels would put it at 22 and make the window 702 high.
    const auto* area = Form->findChild<QWidget*>("FormVexilo");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->parentWidget(), Form.get());
    EXPECT_EQ(area->geometry(), QRect(0, barHeight, 760, 680));

    EXPECT_EQ(Form->windowTitle(), "Vexilo");
    EXPECT_EQ(Form->size(), QSize(760, 680 + barHeight));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(Form->minimumSize(), QSize(760, 680 + barHeight));
    EXPECT_EQ(Form->maximumSize(), QSize(760, 680 + barHeight));
    const Qt::WindowFlags flags = Form->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // The centre is that of the whole screen, not of the part that task bars leave free.
    EXPECT_EQ(Form->geometry().center(), Form->screen()->geometry().center());
}

// Within the area below the menu bar, whose place the test above checks.
TEST_F(FormVexilo, PlacesEveryControlWhereTheLayoutPutsIt)
{
    // Geometry is relative to the parent, so the parent is checked along with it. SpinEditAzimuth
    // at (168, 25) inside a group at (16, 67) stands at (184, 92) in the area. Moving a group
    // shifts its contents without changing their rows.
    struct Row {
        const char* Name;
        const char* Parent;
        QRect Geometry;
    };
    const Row rows[] = {
        {"LabelFigureSelect", "FormVexilo", {10, 7, 142, 16}},
        {"ComboBoxFigure", "FormVexilo", {10, 30, 237, 24}},
        {"GroupBoxEyePosition", "FormVexilo", {16, 67, 237, 149}},
        {"LabelAzimuth", "GroupBoxEyePosition", {18, 30, 141, 20}},
        {"LabelElevation", "GroupBoxEyePosition", {18, 69, 150, 20}},
        {"LabelDistance", "GroupBoxEyePosition", {18, 108, 72, 20}},
        {"SpinEditAzimuth", "GroupBoxEyePosition", {168, 25, 60, 36}},
        {"SpinEditElevation", "GroupBoxEyePosition", {168, 64, 60, 36}},
        {"SpinEditDistance", "GroupBoxEyePosition", {157, 103, 72, 36}}, // wide enough for 1000
        {"GroupBox1", "FormVexilo", {16, 232, 244, 137}}, // wide enough for its spin edits
        {"Label2", "GroupBox1", {8, 48, 165, 20}},
        {"Label4", "GroupBox1", {16, 88, 158, 20}},
        {"AzSpeed", "GroupBox1", {184, 48, 60, 36}},
        {"Elspeed", "GroupBox1", {184, 88, 60, 36}},
        {"GroupBoxScreen", "FormVexilo", {16, 394, 237, 115}},
        {"Label1", "GroupBoxScreen", {26, 30, 115, 20}},
        {"Label3", "GroupBoxScreen", {42, 69, 88, 20}},
        {"SpinEditScreenWidthHeight", "GroupBoxScreen", {145, 25, 60, 36}},
        {"SpinEditScreenToCamera", "GroupBoxScreen", {145, 69, 60, 36}},
        {"PanelVexilo", "FormVexilo", {276, 30, 418, 418}},
        {"Image", "PanelVexilo", {12, 12, 394, 394}},
        {"Memo1", "FormVexilo", {16, 512, 697, 113}},
        {"StaticText2", "FormVexilo", {0, 634, 760, 23}},
        {"StaticText1", "FormVexilo", {0, 657, 760, 23}},
    };
    for (const Row& row : rows) {
        const auto* widget = Form->findChild<QWidget*>(QString::fromLatin1(row.Name));
        // Stops at a missing widget, which the next checks would otherwise dereference.
        ASSERT_NE(widget, nullptr) << row.Name;
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(row.Parent)) << row.Name;
        EXPECT_EQ(widget->geometry(), row.Geometry) << row.Name;
    }
}

TEST_F(FormVexilo, LabelsGroupsAndTheListCarryTheirCaptionsAndItems)
{
    // One row type serves labels and group boxes alike; the group's caption is its title. Captions
    // are compared exactly, including the space at the end of Label4's.
    struct Row {
        const char* Name;
        const char* Caption;
    };
    const Row labels[] = {
        {"LabelFigureSelect", "Select Figure to Display"},
        {"LabelAzimuth", "Azimuth[degrees]"},
        {"LabelElevation", "Elevation[degrees]"},
        {"LabelDistance", "Distance"},
        {"Label2", "Azimuth (Horizontal)"},
        {"Label4", "Elevation (Vertical) "},
        {"Label1", "Width / Height"},
        {"Label3", "To Camera"},
    };
    for (const Row& row : labels)
        EXPECT_EQ(Form->findChild<QLabel*>(row.Name)->text(), QString::fromLatin1(row.Caption))
            << row.Name;
    const Row groups[] = {
        {"GroupBoxEyePosition", "Eye Position"},
        {"GroupBox1", "Rotation Speed"},
        {"GroupBoxScreen", "Screen"},
    };
    for (const Row& row : groups)
        EXPECT_EQ(Form->findChild<QGroupBox*>(row.Name)->title(), QString::fromLatin1(row.Caption))
            << row.Name;

    // The order matters as much as the texts: an item's place is the figure index used elsewhere,
    // such as 2 for the sphere in the cube and 4 for the football field.
    QStringList items;
    for (int i = 0; i < Figures().count(); ++i)
        items << Figures().itemText(i);
    EXPECT_EQ(items, (QStringList{"Cube", "Sphere", "Sphere In Cube", "Surface", "Football Field"}));
    EXPECT_TRUE(Figures().isEditable());
    EXPECT_TRUE(Spin("SpinEditAzimuth").toolTip().isEmpty()); // hints are off
    EXPECT_EQ(Form->findChild<PictureWidget*>("Image")->toolTip(),
              "Drag to turn the eye; wheel to come closer");
    for (const char* speed : {"AzSpeed", "Elspeed"})
        EXPECT_EQ(Spin(speed).toolTip(), "Steps per tenth of a second") << speed;
}

TEST_F(FormVexilo, TheSpinEditsHaveTheirRangesIncrementsStartValuesAndTyping)
{
    struct Row {
        const char* Name;
        int Min, Max, Increment, Start;
        bool Typing;
    };
    // The first five start values are the cube's presets, so a change of those presets must be
    // made here too. Azimuth allows both 0 and 360, which are the same direction.
    const Row rows[] = {
        {"SpinEditAzimuth", 0, 360, 5, 30, true},
        {"SpinEditElevation", -90, 90, 2, 45, true},
        {"SpinEditDistance", 2, 1000, 1, 11, true},
        {"SpinEditScreenWidthHeight", 1, 100, 1, 10, true},
        {"SpinEditScreenToCamera", 1, 100, 2, 30, true},
        {"AzSpeed", 0, 10, 1, 0, true},
        {"Elspeed", 0, 10, 1, 0, true},
    };
    for (const Row& row : rows) {
        const SpinEdit& spin = Spin(row.Name);
        EXPECT_EQ(spin.MinValue(), row.Min) << row.Name;
        EXPECT_EQ(spin.MaxValue(), row.Max) << row.Name;
        EXPECT_EQ(spin.Increment(), row.Increment) << row.Name;
        EXPECT_EQ(spin.Value(), row.Start) << row.Name;
        EXPECT_EQ(spin.EditorEnabled(), row.Typing) << row.Name;
    }
}

// The command line reads the ranges from the scene, not from the layout: the two must agree.
TEST_F(FormVexilo, TheEyeAndScreenSpinEditsHoldTheScenesRanges)
{
    // Covers the five values that describe the eye and the screen; the two speeds have no row
    // here.
    const std::pair<const char*, TValueRange> rows[] = {
        {"SpinEditAzimuth", AzimuthRange},
        {"SpinEditElevation", ElevationRange},
        {"SpinEditDistance", DistanceRange},
        {"SpinEditScreenWidthHeight", ScreenWidthHeightRange},
        {"SpinEditScreenToCamera", ScreenToCameraRange},
    };
    for (const auto& [name, range] : rows) {
        EXPECT_EQ(Spin(name).MinValue(), range.Min) << name;
        EXPECT_EQ(Spin(name).MaxValue(), range.Max) << name;
    }
}

TEST_F(FormVexilo, FontsHaveTheLayoutsHeightsAndEveryCaptionFits)
{
    // Style settings such as fonts are applied when a widget is polished, which normally happens
    // on showing. This window stays hidden, so the test asks for it before reading any font.
    Form->ensurePolished();
    struct Row {
        const char* Name;
        const char* Family;
        int PixelSize;
        bool Bold;
        bool Underline;
    };
    // The layout's character heights, drawn in metric-compatible stand-ins for its fonts.
    const Row rows[] = {
        {"LabelFigureSelect", "MS Sans Serif", 13, false, false}, // 14 clips its caption
        {"ComboBoxFigure", "MS Sans Serif", 14, false, false},
        {"GroupBoxEyePosition", "MS Sans Serif", 20, false, false},
        {"GroupBox1", "MS Sans Serif", 20, false, false},
        {"GroupBoxScreen", "MS Sans Serif", 20, false, false},
        {"LabelAzimuth", "MS Sans Serif", 16, true, false}, // so do 17 here and for two more
        {"LabelElevation", "MS Sans Serif", 16, true, false},
        {"Label2", "MS Sans Serif", 16, true, false},
        {"LabelDistance", "MS Sans Serif", 17, true, false},
        {"Label4", "MS Sans Serif", 17, true, false},
        {"SpinEditAzimuth", "MS Sans Serif", 20, false, false},
        {"AzSpeed", "MS Sans Serif", 20, false, false},
        {"Memo1", "Arial", 17, false, false},
        {"StaticText1", "Arial", 17, false, true},
        {"StaticText2", "Arial", 17, false, true},
    };
    for (const Row& row : rows) {
        auto* widget = Form->findChild<QWidget*>(QString::fromLatin1(row.Name));
        widget->ensurePolished();
        // family() is the name asked for, not the font that was found, so this check passes even
        // where another font stands in. The widths measured below come from the font really used,
        // which the failure message names through fontInfo().
        const QFont font = widget->font();
        EXPECT_EQ(font.family(), QString::fromLatin1(row.Family)) << row.Name;
        EXPECT_EQ(font.pixelSize(), row.PixelSize) << row.Name;
        EXPECT_EQ(font.bold(), row.Bold) << row.Name;
        EXPECT_EQ(font.underline(), row.Underline) << row.Name;
    }

    // Goes through every label rather than the table's rows, so a new label is checked without
    // being added here. The text must fit inside the contents rectangle, which leaves out frame
    // and margins.
    for (QLabel* label : Form->findChildren<QLabel*>()) {
        label->ensurePolished();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                  label->contentsRect().width())
            << label->objectName().toStdString() << " in " << label->fontInfo().family().toStdString();
        EXPECT_LE(label->fontMetrics().height(), label->height()) << label->objectName().toStdString();
    }
    // The title must be narrower than its box; one exactly as wide fails too.
    for (QGroupBox* group : Form->findChildren<QGroupBox*>())
        EXPECT_LT(group->fontMetrics().horizontalAdvance(group->title()), group->width());
}

// A text too wide for its field is scrolled to keep the cursor in sight: "1000" showed as ".000".
// A field shows a value whole when it looks the same with the cursor at either end of the text.
TEST_F(FormVexilo, EveryFieldShowsEachLimitOfItsRangeWhole)
{
    ShowActive();
    // With the keyboard in a field, its cursor would be drawn at different places in the two shots
    // and make them differ for a reason that has nothing to do with width.
    Form->findChild<QPlainTextEdit*>("Memo1")->setFocus(); // no field draws a cursor
    for (SpinEdit* spin : Form->findChildren<SpinEdit*>()) {
        const std::string name = spin->objectName().toStdString();
        auto* field = spin->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr) << name;
        // Both ends are tried because either can be the longer text: for the elevation it is -90
        // at the minimum, for the distance 1000 at the maximum.
        for (const int limit : {spin->MinValue(), spin->MaxValue()}) {
            spin->SetValue(limit);
            field->setCursorPosition(static_cast<int>(field->text().size()));
            const QImage atEnd = field->grab().toImage();
            field->setCursorPosition(0);
            const QImage atStart = field->grab().toImage();
            EXPECT_EQ(atEnd, atStart) << name << " at " << limit;
        }
    }
}

TEST_F(FormVexilo, TheMemoHoldsSixLinesOnLightYellowEachOnOneLineOfItsOwn)
{
    auto* memo = Form->findChild<QPlainTextEdit*>("Memo1");
    const QStringList lines = memo->toPlainText().split('\n');
    // split() keeps empty parts, so a line break after the fifth line makes a sixth, empty one.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "Here's a demo drawing 3D objects at various orientations (or viewing "
                        "from various eye");
    EXPECT_TRUE(lines[1].startsWith("positions) and projecting them onto a flat screen."));
    EXPECT_TRUE(lines[5].isEmpty());
    EXPECT_FALSE(memo->isReadOnly());
    EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(255, 255, 221));

    memo->ensurePolished();
    // The room for text is the viewport less the document's margin on both sides. A line wider
    // than that would wrap and take a second row.
    const int room = memo->viewport()->width() - 2 * static_cast<int>(memo->document()->documentMargin());
    for (const QString& line : lines)
        EXPECT_LE(memo->fontMetrics().horizontalAdvance(line), room) << line.toStdString();
}

TEST_F(FormVexilo, EachLinkLineOpensThePageOfTheMethodItCredits)
{
    struct Row {
        const char* Name;
        const char* Credit;
        const char* Address;
    };
    // The dash in the first credit is one character, and its address holds the same character as
    // three percent-encoded UTF-8 bytes.
    const Row rows[] = {
        {"StaticText2", "Cohen\u2013Sutherland", "https://en.wikipedia.org/wiki/Cohen%E2%80%93Sutherland_algorithm"},
        {"StaticText1", "Perspective projection", "https://en.wikipedia.org/wiki/3D_projection#Perspective_projection"},
    };
    for (const Row& row : rows) {
        auto* line = Form->findChild<QLabel*>(row.Name);
        EXPECT_TRUE(line->text().contains(QString::fromUtf8(row.Credit))) << row.Name;
        // The mask picks out the horizontal centring, so the label's vertical alignment does not
        // matter.
        EXPECT_EQ(line->alignment() & Qt::AlignHCenter, Qt::AlignHCenter) << row.Name;
        EXPECT_EQ(line->cursor().shape(), Qt::PointingHandCursor) << row.Name;
        line->ensurePolished();
        EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(Qt::blue)) << row.Name;

        // Cleared for each row, so that one recorded link belongs to this click and not to the row
        // before.
        OpenedLinks.clear();
        QTest::mouseClick(line, Qt::LeftButton);
        ASSERT_EQ(OpenedLinks.size(), 1U) << row.Name;
        EXPECT_EQ(OpenedLinks[0], QUrl(QString::fromLatin1(row.Address))) << row.Name;
    }
    // The list still holds the last row's link, so a size of 1 means the right button opened
    // nothing.
    QTest::mouseClick(Form->findChild<QLabel*>("StaticText1"), Qt::RightButton);
    EXPECT_EQ(OpenedLinks.size(), 1U);
    EXPECT_EQ(RenderCount(), 0);
}

// The control that has the keyboard, rather than the part of it that Qt gave the focus.
QString FocusedControl()
{
    // Qt can give the focus to an inner part, such as the edit line of a spin box, whose object
    // name begins with qt_. Climbing to the first parent without that prefix gives the name the
    // layout uses. The result is empty when nothing has the focus.
    QWidget* control = QApplication::focusWidget();
    while (control != nullptr && control->objectName().startsWith("qt_"))
        control = control->parentWidget();
    return control != nullptr ? control->objectName() : QString();
}

// Top to bottom down the column of controls, then the picture beside them and the text below.
TEST_F(FormVexilo, TheKeyboardStartsAtTheAzimuthAndTabFollowsTheLayoutDownToThePicture)
{
    ShowActive();
    EXPECT_EQ(FocusedControl(), "SpinEditAzimuth");
    // The keyboard starts at the second entry, not the first. Memo1 ends the list and has to pass
    // Tab on instead of writing it into its text, or the round would stop there.
    const QStringList order{"ComboBoxFigure", "SpinEditAzimuth", "SpinEditElevation",
                            "SpinEditDistance", "AzSpeed", "Elspeed", "SpinEditScreenWidthHeight",
                            "SpinEditScreenToCamera", "Image", "Memo1"};
    struct Row {
        const char* Name;
        Qt::Key Key;
        int Step;
    };
    for (const Row& row : {Row{"Tab", Qt::Key_Tab, 1}, Row{"Shift+Tab", Qt::Key_Backtab, -1}}) {
        // Both rounds start from the list's first entry, which the expected positions are counted
        // from.
        Figures().setFocus(Qt::TabFocusReason);
        QStringList visited{FocusedControl()};
        // Ten presses for ten controls give eleven names, the last being the first again, so the
        // way round the end is tested as well.
        for (qsizetype i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), row.Key);
            visited << FocusedControl();
        }
        QStringList expected;
        // In C++ the remainder of a negative number is negative, so the size is added before a
        // second remainder. The first step of Shift+Tab gives (-1 + 10) % 10 = 9, which is Memo1.
        for (qsizetype i = 0; i <= order.size(); ++i)
            expected << order[((row.Step * i) % order.size() + order.size()) % order.size()];
        EXPECT_EQ(visited, expected) << row.Name;
    }
}

// The picture's keys work once Tab has brought the keyboard there, and a frame says it is there.
TEST_F(FormVexilo, ThePictureReachedByTabTakesItsKeysAndShowsAFrameThatAClickDoesNotNeed)
{
    ShowActive();
    auto* image = Form->findChild<PictureWidget*>("Image");
    const QRgb highlight = image->palette().color(QPalette::Highlight).rgb();
    // Looks at two points, the middle of the left edge and the middle of the top edge. Both must
    // have the highlight colour, so a stray pixel at one of them does not pass for a frame.
    const auto framed = [image, highlight] {
        const QImage shown = image->grab().toImage();
        return shown.pixel(0, shown.height() / 2) == highlight &&
               shown.pixel(shown.width() / 2, 0) == highlight;
    };
    EXPECT_FALSE(framed());
    // Puts the keyboard on the control just before the picture, so that one real Tab key brings it
    // there.
    Spin("SpinEditScreenToCamera").setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(FocusedControl(), "Image");
    EXPECT_TRUE(framed());
    // The right arrow adds 5, the azimuth's increment, to the cube's 30.
    QTest::keyClick(image, Qt::Key_Right);
    EXPECT_EQ(Spin("SpinEditAzimuth").Value(), 35);

    QTest::keyClick(image, Qt::Key_Tab);
    EXPECT_FALSE(framed());
    // The click takes the keyboard as Tab does, yet shows no frame, so what counts is how the
    // focus came and not just that it is there.
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(FocusedControl(), "Image");
    EXPECT_FALSE(framed());
}

} // namespace
} // namespace vexilo
